// What the draw pass works out each frame and the world step needs as well:
// the view (where the controlled aircraft is shown and which world point is
// at the ship's display point), the aircraft's clamp limits and the limits
// past which it is turned back from the map edges. The world step calls
// UpdateWorldView after its updates, so its limits never wait for a frame;
// each frame shown works the view out again and then moves the zoom
// (AdvanceWorldFrame, World.h) before the draw pass, which only reads them.
#pragma once

#include <cstdint>

#include "World.h"

// The zoom, the ship's display point and insets, the clamp and edge limits and
// the background offsets are the world's (World::View).

// The display insets of the controlled aircraft (world units it keeps from
// the map edge as seen on screen); 64 without an aircraft image.
void ControlledAircraftInsets(const World& w, double* insetX, double* insetY);
// The edge curves and limits of `w`'s view for insets (ix, iy) at zoom `scale` over
// the collision field's map bounds.
void ComputeEdgeCurves(World& w, double insetX, double insetY, double scale);
// The view of the current world: edge curves, the ship's display point, the
// play-field statics and background offsets (frozen from the warp
// announcement to the level end), at the zoom the last frame left.
void UpdateWorldView(World& w);
// One frame's move of the zoom towards its target (never past it, and never
// out beyond MapFillingZoom), then the controlled aircraft's bomb sight is
// told the new zoom.
void MoveZoom(World& w);
// The zoom's target for the close views (the ship selection's, the landing's) and the level state.
double ZoomTarget(const World& w);
// The widest zoom at which the collision field's map still fills the game
// area (0 without a map): the zoom never goes out beyond it, so a map smaller
// than the view the level state asks for shows no ground past its edges.
double MapFillingZoom(const World& w);

// One frame of the world as it stands, changing none of it: from the ground
// up, under the zoom centred on the ship, the ground layers, ground-level
// objects, low distortions, the player's aircraft below or above the air
// objects by its height, debris and particles; then in display coordinates
// the other distortions, the overlays, the information panel, the black hole
// and the faders. Without a drawing context nothing is drawn (the world's
// recorder, `sources.drawPass`, when installed, still hears the order).
void DrawWorld(const World& w);
// Clears the frame to transparent black for the next DrawWorld, which then
// lays its first ground layer on it without reading it back. Call it
// right before the world is drawn: anything drawn between the two would be
// overwritten where the ground's stacks lie.
void ClearWorldFrame();

// The zoom that shows the most of the map (the view's lowest scale).
constexpr double kWidestZoom = 0.5;

// Sizes the draw buffers of the world's ground layers for the widest view of
// its level: called at a level start, so that drawing allocates nothing
// during play.
void SizeGroundDrawBuffers(const World& w);
