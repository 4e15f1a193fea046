// What the draw pass works out each frame and the world step needs as well:
// the view (where the controlled aircraft is shown and which world point is
// at the ship's display point), the aircraft's clamp limits, the limits past
// which it is turned back from the map edges, and the zoom. The world step
// calls UpdateWorldView after its updates, so the world runs the same with or
// without drawing; the draw pass only reads the values.
#pragma once

#include <cstdint>

// The zoom of the play field and the zoom it moves towards.
extern double screenScale;
extern double screenScaleTarget;
// The close view (the carrier's deck): zoomed in.
extern int32_t key7Down;
extern double shipDisplayInsetX, shipDisplayInsetY;
extern double minimumShipDisplayInsetX, minimumShipDisplayInsetY, maximumShipDisplayInsetX,
    maximumShipDisplayInsetY;
extern double minimumMapShipX, maximumMapShipX, minimumMapShipY, maximumMapShipY;
extern double minimumFreeShipX, maximumFreeShipX, minimumFreeShipY, maximumFreeShipY;
extern double edgeAvoidanceMinimumMapShipX, edgeAvoidanceMaximumMapShipX, edgeAvoidanceMinimumMapShipY,
    edgeAvoidanceMaximumMapShipY;
extern double backgroundXOffset, backgroundYOffset;
extern double backgroundAreaWidth, backgroundAreaHeight;
// The ship's display point of the current view.
extern double shipDisplayX, shipDisplayY;

// The display insets of the controlled aircraft (world units it keeps from
// the map edge as seen on screen); 64 without an aircraft image.
void ControlledAircraftInsets(double* insetX, double* insetY);
// The edge curves and limits for insets (ix, iy) at zoom `scale` over the
// collision field's map bounds.
void ComputeEdgeCurves(double insetX, double insetY, double scale);
// The view of the current world: edge curves, the ship's display point, the
// play-field statics and background offsets (frozen from the warp
// announcement to the level end), then one step of the zoom.
void UpdateWorldView();
// The zoom's target for the current mode and level state.
double ZoomTarget();

// The frame's drawing from the view UpdateWorldView left: the ground layers,
// the player's aircraft, projectiles, debris, particles and the overlays, in
// the order of the draw pass, under the zoom centred on the ship.
void DrawWorld();
