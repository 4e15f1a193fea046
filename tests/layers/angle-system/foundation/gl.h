// A game header sharing its file name with a system header reached through
// a folder (<GL/gl.h>); it includes platform downward by angle brackets.
#pragma once
#include <Low.h>
