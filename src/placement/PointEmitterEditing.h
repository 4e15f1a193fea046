// What the editing operations of the two point emitter layers (particle and
// ambient sound emitters) share: an emitter is a point with a 32 x 32 box
// around it and a kind (0xFFFFFFFF flags it for removal). `Traits` names the
// emitter type and reaches its box and kind:
//   using Item = ...;
//   static EditingShape::Rectangle Box(const Item&);
//   static uint32_t& Kind(Item&);  static uint32_t Kind(const Item&);
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "EditingShape.h"

namespace PointEmitterEditing {

inline constexpr uint32_t kRemoved = 0xFFFFFFFF;
inline constexpr double kHalfBox = 16.0;

template <class Traits>
bool Inside(const EditingShape::Rectangle& r, const typename Traits::Item& e)
{
    const EditingShape::Rectangle box = Traits::Box(e);
    return r.Holds(box.left, box.right, box.bottom, box.top);
}

// The emitter nearest the map point (x, y) within 128 units, or null.
template <class Traits>
typename Traits::Item* Pick(std::vector<typename Traits::Item>& items, double x, double y)
{
    const auto best = EditingShape::PickNearest(items, x, y, [](typename Traits::Item& e, auto offer) {
        offer(1, e.x, e.y);
    });
    return best.distanceSquared <= EditingShape::kPickReachSquared ? best.item : nullptr;
}

// The picking both layers answer: the emitter nearest the map point (x, y)
// within 128 units and handle 1, into the outputs that are not null; false on
// a layer not set up, an empty one or nothing near.
template <class Traits, class Manipulator>
bool PickInto(std::vector<typename Traits::Item>& items, bool initialized, double x, double y,
              typename Traits::Item** emitter, Manipulator* manipulator)
{
    typename Traits::Item* picked = initialized && !items.empty() ? Pick<Traits>(items, x, y) : nullptr;
    if (picked == nullptr)
        return false;
    if (emitter != nullptr)
        *emitter = picked;
    if (manipulator != nullptr)
        *manipulator = static_cast<Manipulator>(1);
    return true;
}

// An emitter's only handle (1) is its position.
template <class Item>
bool HandleLocation(const Item* e, uint32_t manipulator, double* x, double* y)
{
    if (e == nullptr || manipulator != 1)
        return false;
    if (x != nullptr)
        *x = e->x;
    if (y != nullptr)
        *y = e->y;
    return true;
}

// Drags an emitter of the layer by its handle to (x, y) (another handle
// leaves it in place), then reprocesses it with process(emitter).
template <class Item, class Process>
bool Drag(const std::vector<Item>& items, bool initialized, Item* e, double x, double y, uint32_t manipulator,
          Process process)
{
    if (!initialized || !EditingShape::Holds(items, e))
        return false;
    if (manipulator == 1)
        e->x = static_cast<float>(x), e->y = static_cast<float>(y);
    process(e);
    return true;
}

template <class Traits>
bool AnyInside(const std::vector<typename Traits::Item>& items, double x1, double y1, double x2, double y2)
{
    const auto r = EditingShape::Rectangle::Of(x1, y1, x2, y2);
    return std::any_of(items.begin(), items.end(), [&](const auto& e) { return Inside<Traits>(r, e); });
}

template <class Traits>
void Fill(std::vector<typename Traits::Item>& items, uint32_t kind, double x1, double y1, double x2, double y2)
{
    const auto r = EditingShape::Rectangle::Of(x1, y1, x2, y2);
    for (auto& e : items)
        if (Inside<Traits>(r, e))
            Traits::Kind(e) = kind;
}

// Moves the emitters inside, or copies them (a copy keeps every field) right
// after their sources; the boxes are those from before the call.
template <class Traits>
void MoveOrCopy(std::vector<typename Traits::Item>& items, bool move, double x1, double y1, double x2, double y2,
                double dx, double dy)
{
    const auto r = EditingShape::Rectangle::Of(x1, y1, x2, y2);
    EditingShape::MoveOrCopyItems(
        items, move, [&](const auto& e) { return Inside<Traits>(r, e); },
        [&](auto& e) {
            e.x = static_cast<float>(e.x + dx);
            e.y = static_cast<float>(e.y + dy);
        },
        [](auto&) {});
}

// The box outlines (or, with `nodes`, 6 x 6 squares on the emitters) of the
// emitters meeting the view, red, or blue for one flagged for removal.
template <class Traits>
void DrawIndicators(const std::vector<typename Traits::Item>& items, double left, double right, double bottom,
                    double top, bool nodes)
{
    const EditingShape::Rectangle view{left, right, bottom, top};
    EditingShape::IndicatorState();
    for (const auto& e : items)
    {
        const EditingShape::Rectangle box = Traits::Box(e);
        if (!view.Meets(box.left, box.right, box.bottom, box.top))
            continue;
        EditingShape::IndicatorColour(Traits::Kind(e) == kRemoved);
        if (nodes)
            EditingShape::FilledSquare(e.x - left, e.y - bottom, 3.0);
        else
            EditingShape::OutlineRectangle(e.x - kHalfBox - left, e.y - kHalfBox - bottom, e.x + kHalfBox - left,
                                           e.y + kHalfBox - bottom);
    }
}

// The 8 x 8 handle square of one emitter in the current colour, texturing off.
template <class Item>
void DrawHandle(const Item* e, double ox, double oy)
{
    glDisable(GL_TEXTURE_2D);
    if (e != nullptr)
        EditingShape::FilledSquare(e->x - ox, e->y - oy, 4.0);
}

template <class Item>
void DrawBox(const Item* e, double dx, double dy, double ox, double oy, bool moved)
{
    if (e == nullptr)
        return;
    const double x = e->x + dx - ox, y = e->y + dy - oy;
    if (moved)
        EditingShape::MovedBox(x - kHalfBox, y - kHalfBox, x + kHalfBox, y + kHalfBox);
    else
        EditingShape::FilledSquare(x, y, kHalfBox);
}

// The box of each emitter inside the rectangle, filled in the current colour
// (or, with `moved`, the cyan preview displaced by (dx, dy)).
template <class Traits>
bool DrawBoxes(const std::vector<typename Traits::Item>& items, double x1, double y1, double x2, double y2, double dx,
               double dy, double ox, double oy, bool moved)
{
    const auto r = EditingShape::Rectangle::Of(x1, y1, x2, y2);
    bool drew = false;
    for (const auto& e : items)
        if (Inside<Traits>(r, e))
        {
            DrawBox(&e, dx, dy, ox, oy, moved);
            drew = true;
        }
    return drew;
}

} // namespace PointEmitterEditing
