// The world holds the families: an include down the layers, which passes.
#pragma once
#include "Boss.h"
