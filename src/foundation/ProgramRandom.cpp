/*
 * Defines the one generator object that the header declares for sharing.
 */
#include "ProgramRandom.h"

ProgramRandom programRandom;
