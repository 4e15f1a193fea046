// The program's own generator, apart from any game's: the menus and their
// backgrounds, the briefing's animations, a new pilot's character, a fresh
// score table, the screens' fades, and the sounds and music played outside
// a world step draw from it. What these draw, and when, never moves a game's numbers, which
// come from the game's seed and controls alone. Seeded from the clock at
// start-up.
#pragma once

#include "RandomNumber.h"

using ProgramRandom = RandomGenerator;

extern ProgramRandom programRandom;
