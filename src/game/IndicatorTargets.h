// The object pools as the item indicator searches them: each source visits
// the active objects of its pool in the pool's order. The carrier is visited
// while it is active; the pools of aircraft, helicopters, rogues, bosses,
// ground units and goodies have no objects yet, so they visit nothing.
#pragma once

#include "OverlayServices.h"

extern const IndicatorTargetSources indicatorTargetSources;
