/*
 * Defines the single shared object; its members are static references, so it holds no state.
 */
#include "Transformation.h"

Transformation transformation;
