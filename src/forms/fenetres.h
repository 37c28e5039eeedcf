#pragma once
// Opening windows on demand and the standard message boxes.

#include "base/messages.h"
#include "forms/formbase.h"
