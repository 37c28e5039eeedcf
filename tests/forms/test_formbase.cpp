#include <gtest/gtest.h>

#include "forms/formbase.h"
