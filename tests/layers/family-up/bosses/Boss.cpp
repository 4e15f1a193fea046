// A family reaching up to the world it lives in.
#include "Boss.h"
#include "World.h"
