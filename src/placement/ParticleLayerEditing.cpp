// The map editor's operations on the particle layer: picking the emitter
// under the pointer, adding, changing and dragging emitters, filling, moving
// or copying the emitters inside a rectangle, and the indicators. Emitters
// draw nothing of their own: they are seen through their particles.
#include <GL/gl.h>

#include <cstdio>

#include "EditingShape.h"
#include "MResource.h"
#include "ParticleLayer.h"
#include "ParticleManager.h"
#include "PointEmitterEditing.h"
#include "TextRenderer.h"

using Emitter = ParticleLayer::ParticleLayerEmitter;
using EditingShape::Rectangle;

namespace {

// Tells the PointEmitterEditing templates how to reach an emitter's box and kind. The box is the
// one Resolve stored, so it follows x and y only once the emitter has been resolved again.
struct Traits
{
    using Item = Emitter;
    static Rectangle Box(const Item& e) { return {e.left, e.right, e.bottom, e.top}; }
    // Returns a reference, so that a template can change the kind in place.
    static uint32_t& Kind(Item& e) { return e.kindID; }
    static uint32_t Kind(const Item& e) { return e.kindID; }
};

} // namespace

// The position is relative to the view, and adding the view's origin gives map coordinates: x = 50
// with ox = 200 looks at 250. The drawing methods subtract the same origin.
bool ParticleLayer::ConvertPositionToEmitter(double x, double y, double ox, double oy, Emitter** emitter,
                                              Manipulator* manipulator)
{
    return PointEmitterEditing::PickInto<Traits>(emitters, initialized != 0, x + ox, y + oy, emitter, manipulator);
}

// Gives the picked emitter's own position rather than the pointer's; when nothing is picked, the
// second call is skipped.
bool ParticleLayer::ConvertPositionToEmitterPosition(double x, double y, double ox, double oy, double, double* ex,
                                                     double* ey)
{
    Emitter* picked = nullptr;
    return ConvertPositionToEmitter(x, y, ox, oy, &picked, nullptr) &&
           EditingShape::ViewPositionOf(picked, ox, oy, ex, ey);
}

bool ParticleLayer::GetManipulatorLocation(const Emitter* emitter, Manipulator manipulator, double* x,
                                           double* y) const
{
    return PointEmitterEditing::HandleLocation(emitter, manipulator, x, y);
}

// The pointer is checked against the list before it is used, but the trim runs either way. If this
// emitter is flagged as removed, the trim erases it and the pointer is dead on return.
void ParticleLayer::ProcessParticleLayerEmitter(Emitter* emitter)
{
    if (EditingShape::Holds(emitters, emitter))
        Resolve(*emitter);
    TrimEmitterList();
}

// Resolving after the drag brings the stored box and kind index back in line with the emitter.
bool ParticleLayer::SetNewEmitterPosition(Emitter* emitter, double x, double y, Manipulator manipulator)
{
    return PointEmitterEditing::Drag(emitters, initialized != 0, emitter, x, y, manipulator,
                                     [this](Emitter* e) { ProcessParticleLayerEmitter(e); });
}

// Passing kRemoved as the kind deletes the emitter, since the processing below ends with a trim;
// the caller must then drop its pointer. What the emitter already owes is kept, unlike in
// ProcessParticleLayer, which draws it anew.
bool ParticleLayer::SetEmitterProperties(Emitter* emitter, uint32_t kindID, float rate)
{
    if (initialized == 0 || !EditingShape::Holds(emitters, emitter))
        return false;
    emitter->kindID = kindID;
    emitter->rate = rate;
    ProcessParticleLayerEmitter(emitter);
    return true;
}

// kRemoved doubles as the answer for no emitter or a layer that is not ready.
uint32_t ParticleLayer::GetEmitterResourceID(const Emitter* emitter) const
{
    return initialized == 0 || emitter == nullptr ? kRemoved : emitter->kindID;
}

// New emitters start at 8 particles per second; SetEmitterProperties changes the rate later.
bool ParticleLayer::AddNewEmitter(uint32_t kindID, double x, double y, double ox, double oy)
{
    return AddNewEmitterWithProperties(static_cast<float>(x + ox), static_cast<float>(y + oy), 8.0f, kindID);
}

bool ParticleLayer::ConvertRectangleToEmitterLocations(double x1, double y1, double x2, double y2) const
{
    return PointEmitterEditing::AnyInside<Traits>(emitters, x1, y1, x2, y2);
}

// The whole layer is processed after the fill, as Resolve is what sets an emitter's kind index,
// active flag and box. This also redraws the starting debt of emitters outside the rectangle.
bool ParticleLayer::FillRectangularArea(uint32_t kindID, double x1, double y1, double x2, double y2)
{
    if (initialized == 0)
        return false;
    PointEmitterEditing::Fill<Traits>(emitters, kindID, x1, y1, x2, y2);
    ProcessParticleLayer();
    return true;
}

// A zero offset is refused: a move would change nothing and a copy would land on its original. As
// after a fill, the whole layer is processed, so the emitters are resolved at their new places and
// flagged ones are dropped.
bool ParticleLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx,
                                              double dy)
{
    if (initialized == 0 || (dx == 0.0 && dy == 0.0))
        return false;
    PointEmitterEditing::MoveOrCopy<Traits>(emitters, move, x1, y1, x2, y2, dx, dy);
    ProcessParticleLayer();
    return true;
}

// With the per-emitter call empty, the lasting effect is the OpenGL state: alpha blending,
// modulated texturing and 2D textures stay set for whatever is drawn next.
void ParticleLayer::DrawParticleLayer(double, double, double, double) const
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    for (const Emitter& e : emitters)
        DrawParticleLayerEmitter(&e, 0, 0);
}

void ParticleLayer::DrawParticleLayerEmitter(const Emitter*, double, double) const
{
}

// Edges and nodes share one routine, told apart by the last argument: false here, true for the
// nodes.
void ParticleLayer::DrawParticleLayerEmitterEdges(double left, double right, double bottom, double top) const
{
    PointEmitterEditing::DrawIndicators<Traits>(emitters, left, right, bottom, top, false);
}

void ParticleLayer::DrawParticleLayerEmitterNodes(double left, double right, double bottom, double top,
                                                  double) const
{
    PointEmitterEditing::DrawIndicators<Traits>(emitters, left, right, bottom, top, true);
}

bool ParticleLayer::DrawHighlightedEmitter(const Emitter* emitter, double ox, double oy, double) const
{
    PointEmitterEditing::DrawHandle(emitter, ox, oy);
    // Comes before the null test, so texturing is on at return with or without an emitter.
    glEnable(GL_TEXTURE_2D);
    if (emitter == nullptr)
        return true;
    const double x = emitter->x - ox, y = emitter->y - oy;
    const MResource* kind = particleManager != nullptr ? particleManager->GetResource(emitter->kindIndex) : nullptr;
    // The labels stand 64 to the right of the emitter, 16 apart: the kind's description at y + 80,
    // then the position and the rate below it. A kind without a resource loses only the first one.
    if (kind != nullptr)
        EditingShape::ShadowedLabel(textRenderer, kind->GetResourceDescription().Data(), x + 64, y + 80, 1, 1, 1);
    // The position line is the longest: even two floats of the largest size, at 39 digits before
    // the point, take under 100 characters.
    char line[300];
    std::snprintf(line, sizeof line, "(x,y) = (%0.1f,%0.1f)", emitter->x, emitter->y);
    EditingShape::ShadowedLabel(textRenderer, line, x + 64, y + 64, 1, 1, 0);
    std::snprintf(line, sizeof line, "Emission rate %0.1f", emitter->rate);
    EditingShape::ShadowedLabel(textRenderer, line, x + 64, y + 48, 1, 1, 0);
    return true;
}

// *emitter is written only when something was picked; on a miss it keeps the caller's value and
// nothing is drawn.
bool ParticleLayer::DrawHighlightedEmitter(double x, double y, double ox, double oy, Emitter** emitter, double scale)
{
    Emitter* picked = nullptr;
    if (!ConvertPositionToEmitter(x, y, ox, oy, &picked, nullptr))
        return false;
    if (emitter != nullptr)
        *emitter = picked;
    return DrawHighlightedEmitter(picked, ox, oy, scale);
}

bool ParticleLayer::DrawEmitterGrid(const Emitter* emitter, double ox, double oy, double) const
{
    PointEmitterEditing::DrawHandle(emitter, ox, oy);
    return true;
}

// Returns false without drawing when no emitter is under the position.
bool ParticleLayer::DrawEmitterGrid(double x, double y, double ox, double oy, double scale)
{
    Emitter* picked = nullptr;
    return ConvertPositionToEmitter(x, y, ox, oy, &picked, nullptr) && DrawEmitterGrid(picked, ox, oy, scale);
}

void ParticleLayer::DrawRectangleEmitter(const Emitter* emitter, double ox, double oy, double) const
{
    PointEmitterEditing::DrawBox(emitter, 0, 0, ox, oy, false);
}

// Outlines the emitters where they stand: the offset is zero and the last argument, true for the
// moved outlines, is false.
bool ParticleLayer::DrawRectangleOfEmitters(double x1, double y1, double x2, double y2, double ox, double oy,
                                            double) const
{
    return PointEmitterEditing::DrawBoxes<Traits>(emitters, x1, y1, x2, y2, 0, 0, ox, oy, false);
}

void ParticleLayer::DrawRectangleMovedEmitter(const Emitter* emitter, double dx, double dy, double ox, double oy,
                                              double) const
{
    PointEmitterEditing::DrawBox(emitter, dx, dy, ox, oy, true);
}

// Previews a move by drawing the boxes shifted by (dx, dy); the emitters themselves are not
// changed.
void ParticleLayer::DrawRectangleOfMovedEmitters(double x1, double y1, double x2, double y2, double dx, double dy,
                                                 double ox, double oy, double) const
{
    PointEmitterEditing::DrawBoxes<Traits>(emitters, x1, y1, x2, y2, dx, dy, ox, oy, true);
}
