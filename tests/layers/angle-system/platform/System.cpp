// System headers only: none is the game's, though the last part of one path
// is the name of a game header of a higher layer (foundation/gl.h).
#include <cstdint>
#include <vector>
#include <SDL.h>
#include <sys/stat.h>
#include <GL/gl.h>
#include "Low.h"
