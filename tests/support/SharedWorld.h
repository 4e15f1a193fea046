// The world a test program's suites share, as the game has its one world:
// built with the program's read-only table, made fresh by each test's new
// game or level as the game makes it (FreshWorld), and handed by the tests
// to what they run. Only tests and benchmarks name it; the game's code is
// handed the world it works on.
#pragma once

#include "World.h"

extern World world;
