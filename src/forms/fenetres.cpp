#include "forms/fenetres.h"
