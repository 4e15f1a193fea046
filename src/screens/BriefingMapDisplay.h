// The briefing's map display: the level's map picture (sprite 60000 + map
// index) on a 49 x 49 mesh that starts rolled up, unrolls over four seconds
// and then turns while two coloured scan lines glide over it, a ring spreads
// where they cross and height waves roll across it. Drawn in a perspective
// projection of its own, behind everything else of the briefing.
#pragma once

#include <cstdint>

struct ViewTransform;
struct WorldTables;

constexpr int kMapMeshSize = 49;

// What the set-up computed, for the drawing and for tests.
struct BriefingMapGeometry
{
    bool shown = false;
    double mapWidth = 0.0, mapHeight = 0.0;
    double minimumU = 0.0, maximumU = 1.0, minimumV = 0.0, maximumV = 1.0;
};

// The plane and texture ranges for a map of `width` x `height` (1 x 1 when it has no size).
BriefingMapGeometry BriefingMapPlane(double width, double height);
// Prepares the display for the map at `mapIndex` (none below 0) at time `now`,
// the map's record found through the table.
void BriefingMapDisplaySetUp(const WorldTables& tables, int32_t mapIndex, double now);
// One frame at time t with frame time dt, in the visible area of the view;
// draws nothing without a map picture.
void BriefingMapDisplayDraw(const ViewTransform& view, double t, double dt);
// The display's current phase (0 rolled up ... 4 a wave crossing) and geometry.
int32_t BriefingMapDisplayPhase();
const BriefingMapGeometry& BriefingMapDisplayGeometry();
