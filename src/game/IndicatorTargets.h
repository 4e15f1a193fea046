// The object pools as the item indicator searches them: each source visits
// the active objects of its pool in the pool's order. The ground bosses,
// rogues, snake bosses and air bosses are visited, and the carrier while it
// is active; the enemy aircraft, helicopters, ground units and goodies are
// not handed to the indicator: their sources visit nothing.
#pragma once

#include "OverlayServices.h"

extern const IndicatorTargetSources indicatorTargetSources;
