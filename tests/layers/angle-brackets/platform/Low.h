// A platform header reaching up into foundation by an angle-bracket include
// of the header's bare name: the check must refuse it as it does a quoted one.
#pragma once
#include <vector>
#include <SDL.h>
#include <High.h>
