// The object pools as the item indicator searches them: each source visits
// the active objects of its pool in the pool's order (the carrier while it is
// active), with what the indicator weighs of each: the radar-hidden flag of
// enemy aircraft and helicopters, the state of bosses and ground units, the
// component flag of goodies, and the names it may show.
#pragma once

#include "OverlayServices.h"

struct World;

// The sources over the pools of `w`; the world keeps its own
// (`World::indicatorTargets`), which its item indicator is handed.
IndicatorTargetSources WorldIndicatorTargets(const World& w);
