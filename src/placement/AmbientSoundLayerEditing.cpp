// The map editor's operations on the ambient sound layer: picking the
// emitter under the pointer, adding, changing and dragging emitters,
// filling, moving or copying the emitters inside a rectangle, and drawing
// the layer with its editing symbols. Positions are world units; drawing is
// in view units (world minus the view origin). An emitter lies inside a
// rectangle when its whole 32 x 32 box does.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "AmbientSoundLayer.h"
#include "EditingShape.h"
#include "MResource.h"
#include "PointEmitterEditing.h"
#include "SoundEffectManager.h"
#include "TextRenderer.h"

using Emitter = AmbientSoundLayer::AmbientSoundLayerEmitter;
using EditingShape::Rectangle;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Tells the PointEmitterEditing templates how to read an emitter: its box, and the sound ID as its
// kind. The box is the one Resolve last computed, so it is stale after a position change until the
// emitter is processed again.
struct Traits
{
    using Item = Emitter;
    static Rectangle Box(const Item& e) { return {e.boxMinX, e.boxMaxX, e.boxMinY, e.boxMaxY}; }
    // The mutable form returns a reference, which lets a template change the sound ID in place,
    // including to kRemoved.
    static uint32_t& Kind(Item& e) { return e.soundID; }
    static uint32_t Kind(const Item& e) { return e.soundID; }
};

} // namespace

bool AmbientSoundLayer::ConvertPositionToEmitter(double x, double y, double viewX, double viewY, Emitter** emitter,
                                                  Manipulator* manipulator)
{
    // The pointer position comes in view units and the boxes are in world units, so the view
    // origin is added: x = 10 in a view starting at 200 is world 210.
    return PointEmitterEditing::PickInto<Traits>(emitters, initialized != 0, x + viewX, y + viewY, emitter, manipulator);
}

// Gives the picked emitter's own position in view units, not the pointer's. The conversion runs
// only after a successful pick, so `picked` is set by then.
bool AmbientSoundLayer::ConvertPositionToEmitterPosition(double x, double y, double viewX, double viewY, double,
                                                         double* emitterX, double* emitterY)
{
    Emitter* picked = nullptr;
    return ConvertPositionToEmitter(x, y, viewX, viewY, &picked, nullptr) &&
           EditingShape::ViewPositionOf(picked, viewX, viewY, emitterX, emitterY);
}

bool AmbientSoundLayer::GetManipulatorLocation(const Emitter* emitter, Manipulator manipulator, double* x,
                                               double* y) const
{
    return PointEmitterEditing::HandleLocation(emitter, manipulator, x, y);
}

bool AmbientSoundLayer::ConvertRectangleToEmitterLocations(double x1, double y1, double x2, double y2) const
{
    return PointEmitterEditing::AnyInside<Traits>(emitters, x1, y1, x2, y2);
}

uint32_t AmbientSoundLayer::GetEmitterResourceID(const Emitter* emitter) const
{
    // kRemoved doubles as the answer for no emitter, so a caller can't tell a null pointer from an
    // emitter awaiting removal.
    return initialized == 0 || emitter == nullptr ? kRemoved : emitter->soundID;
}

bool AmbientSoundLayer::AddNewEmitter(uint32_t soundID, double x, double y, double viewX, double viewY)
{
    // A new emitter starts at 100 percent volume and strength, the struct's defaults. The position
    // is turned from view to world units before it is narrowed to float.
    return AddNewEmitterWithProperties(static_cast<float>(x + viewX), static_cast<float>(y + viewY), 100.0f, 100.0f,
                                       soundID);
}

void AmbientSoundLayer::ProcessAmbientSoundLayerEmitter(Emitter* emitter)
{
    // A pointer that is not in the list is never dereferenced, but the trim below still runs for
    // the whole list.
    if (EditingShape::Holds(emitters, emitter))
        Resolve(*emitter);
    // If this emitter was marked kRemoved, it is erased here and later ones move down: after
    // removing position 2 of 5, the same pointer stands on the emitter that was at 3. Callers must
    // not use it again in that case.
    TrimEmitterList();
}

bool AmbientSoundLayer::SetEmitterProperties(Emitter* emitter, uint32_t soundID, float volume, float strength)
{
    // The pointer comes from the caller and may be outdated, so it is checked against the list
    // before the writes below.
    if (initialized == 0 || !EditingShape::Holds(emitters, emitter))
        return false;
    // Passing kRemoved as the sound deletes the emitter, because the processing below trims it.
    // Volume and strength are stored as given, without a range check.
    emitter->soundID = soundID;
    emitter->volume = volume;
    emitter->strength = strength;
    ProcessAmbientSoundLayerEmitter(emitter);
    return true;
}

bool AmbientSoundLayer::SetNewEmitterPosition(Emitter* emitter, double x, double y, Manipulator manipulator)
{
    // The callback gives Drag the means to bring an emitter's box and sound state up to date after
    // a change, through the same path as a property change.
    return PointEmitterEditing::Drag(emitters, initialized != 0, emitter, x, y, manipulator,
                                     [this](Emitter* e) { ProcessAmbientSoundLayerEmitter(e); });
}

bool AmbientSoundLayer::FillRectangularArea(uint32_t soundID, double x1, double y1, double x2, double y2)
{
    if (initialized == 0)
        return false;
    // Fill works on the bare list, so the full pass after it is needed to look up sounds, compute
    // boxes and number the emitters. The result is true whether or not any emitter was added.
    PointEmitterEditing::Fill<Traits>(emitters, soundID, x1, y1, x2, y2);
    ProcessAmbientSoundLayer();
    return true;
}

bool AmbientSoundLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx,
                                                  double dy)
{
    // Only a zero offset in both directions is refused, since a copy would land exactly on its
    // original; dx = 32 with dy = 0 goes through.
    if (initialized == 0 || (dx == 0.0 && dy == 0.0))
        return false;
    PointEmitterEditing::MoveOrCopy<Traits>(emitters, move, x1, y1, x2, y2, dx, dy);
    // Moved or copied emitters need fresh boxes and indices, and those marked kRemoved are
    // dropped. Emitter pointers held from before this call must be given up.
    ProcessAmbientSoundLayer();
    return true;
}

void AmbientSoundLayer::DrawAmbientSoundLayerEmitter(const Emitter* emitter, double viewX, double viewY) const
{
    if (emitter == nullptr || emitter->soundID == kRemoved)
        return;
    // Rings from the widest, darkest, inwards.
    const double x = emitter->x - viewX, y = emitter->y - viewY;
    // Six rings with radii 56, 48, 40, 32, 24 and 16 and greys from 0x40 to 0xE0, the highest
    // still fitting a byte. The sizes are fixed and say nothing of the emitter's strength.
    for (int ring = 0; ring < 6; ++ring)
    {
        const double radius = 56.0 - 8.0 * ring;
        const auto grey = static_cast<GLubyte>(0x40 + 0x20 * ring);
        glColor4ub(grey, grey, grey, 255);
        glBegin(GL_LINE_LOOP);
        // Steps of 15 degrees; k = 24 comes back to the starting point.
        for (int k = 0; k <= 24; ++k)
        {
            const double a = k * 2.0 * kPi / 24.0;
            glVertex2d(x + radius * std::cos(a), y + radius * std::sin(a));
        }
        glEnd();
    }
}

void AmbientSoundLayer::DrawAmbientSoundLayer(double viewMinX, double viewMaxX, double viewMinY,
                                              double viewMaxY) const
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Texturing is off so that the rings show their plain grey, and is turned on again after the
    // loop for later drawing.
    glDisable(GL_TEXTURE_2D);
    const Rectangle view{viewMinX, viewMaxX, viewMinY, viewMaxY};
    // Visibility is judged by the 32 x 32 box, not by the outermost ring. The view's lower bounds
    // serve as the origin that is subtracted when drawing.
    for (const Emitter& e : emitters)
        if (view.Meets(e.boxMinX, e.boxMaxX, e.boxMinY, e.boxMaxY))
            DrawAmbientSoundLayerEmitter(&e, viewMinX, viewMinY);
    glEnable(GL_TEXTURE_2D);
}

void AmbientSoundLayer::DrawAmbientSoundLayerEmitterEdges(double viewMinX, double viewMaxX, double viewMinY,
                                                          double viewMaxY) const
{
    PointEmitterEditing::DrawIndicators<Traits>(emitters, viewMinX, viewMaxX, viewMinY, viewMaxY, false);
}

void AmbientSoundLayer::DrawAmbientSoundLayerEmitterNodes(double viewMinX, double viewMaxX, double viewMinY,
                                                          double viewMaxY, double) const
{
    PointEmitterEditing::DrawIndicators<Traits>(emitters, viewMinX, viewMaxX, viewMinY, viewMaxY, true);
}

bool AmbientSoundLayer::DrawEmitterGrid(const Emitter* emitter, double viewX, double viewY, double) const
{
    // The result is true for a null emitter as well; only the overload that picks by position can
    // report failure.
    PointEmitterEditing::DrawHandle(emitter, viewX, viewY);
    return true;
}

bool AmbientSoundLayer::DrawEmitterGrid(double x, double y, double viewX, double viewY, double unused)
{
    Emitter* picked = nullptr;
    return ConvertPositionToEmitter(x, y, viewX, viewY, &picked, nullptr) &&
           DrawEmitterGrid(picked, viewX, viewY, unused);
}

bool AmbientSoundLayer::DrawHighlightedEmitter(const Emitter* emitter, double viewX, double viewY, double) const
{
    PointEmitterEditing::DrawHandle(emitter, viewX, viewY);
    // A null emitter counts as drawn, so the result does not tell whether any label appeared.
    if (emitter == nullptr)
        return true;
    const double x = emitter->x - viewX, y = emitter->y - viewY;
    glEnable(GL_TEXTURE_2D);
    char line[300];
    const MResource* sound =
        soundEffectManager != nullptr ? soundEffectManager->GetResource(emitter->soundIndex) : nullptr;
    // The labels sit 64 units right of the emitter and are stacked 16 apart, from y + 80 down to y
    // + 32. Without a sound resource the top row stays empty and the others keep their places.
    if (sound != nullptr)
        EditingShape::ShadowedLabel(textRenderer, sound->GetResourceDescription().Data(), x + 64, y + 80, 1, 1, 1);
    std::snprintf(line, sizeof line, "(x,y) = (%0.1f,%0.1f)", emitter->x, emitter->y);
    EditingShape::ShadowedLabel(textRenderer, line, x + 64, y + 64, 1, 1, 0);
    std::snprintf(line, sizeof line, "Emission volume %0.1f", emitter->volume);
    EditingShape::ShadowedLabel(textRenderer, line, x + 64, y + 48, 1, 1, 0);
    // Strength is a percentage of 128 units: 50 gives 50 * 0.01 * 128 = 64.0.
    std::snprintf(line, sizeof line, "Emission strength %0.1f (%0.1f pixels)", emitter->strength,
                  emitter->strength * 0.01 * 128.0);
    EditingShape::ShadowedLabel(textRenderer, line, x + 64, y + 32, 1, 1, 0);
    return true;
}

bool AmbientSoundLayer::DrawHighlightedEmitter(double x, double y, double viewX, double viewY, Emitter** emitter,
                                               double unused)
{
    Emitter* picked = nullptr;
    // When nothing is picked, `emitter` is left untouched, so a caller's earlier choice survives.
    if (!ConvertPositionToEmitter(x, y, viewX, viewY, &picked, nullptr))
        return false;
    if (emitter != nullptr)
        *emitter = picked;
    return DrawHighlightedEmitter(picked, viewX, viewY, unused);
}

void AmbientSoundLayer::DrawRectangleEmitter(const Emitter* emitter, double viewX, double viewY, double) const
{
    // Zero offsets and a false last argument draw the box where the emitter stands; the moved
    // variants below pass the offset and true.
    PointEmitterEditing::DrawBox(emitter, 0, 0, viewX, viewY, false);
}

bool AmbientSoundLayer::DrawRectangleOfEmitters(double x1, double y1, double x2, double y2, double viewX,
                                                double viewY, double) const
{
    return PointEmitterEditing::DrawBoxes<Traits>(emitters, x1, y1, x2, y2, 0, 0, viewX, viewY, false);
}

void AmbientSoundLayer::DrawRectangleMovedEmitter(const Emitter* emitter, double dx, double dy, double viewX,
                                                  double viewY, double) const
{
    // Only a preview: the offset goes into the drawing and the emitter keeps its position until
    // MoveOrCopyRectangularArea is called.
    PointEmitterEditing::DrawBox(emitter, dx, dy, viewX, viewY, true);
}

void AmbientSoundLayer::DrawRectangleOfMovedEmitters(double x1, double y1, double x2, double y2, double dx,
                                                     double dy, double viewX, double viewY, double) const
{
    PointEmitterEditing::DrawBoxes<Traits>(emitters, x1, y1, x2, y2, dx, dy, viewX, viewY, true);
}
