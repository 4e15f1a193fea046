// The map editor's operations on the map barrier layer: picking a placement
// or one of its handles (its centre and its two end points), dragging,
// adding, changing, filling, moving and copying placements, and drawing the
// layer with its indicators. Positions and boxes are world coordinates; the
// indicators draw in view coordinates (world minus the view origin), the
// barriers and their one-way arrows where the play field draws them.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "EditingShape.h"
#include "Logger.h"
#include "MResource.h"
#include "MapBarrier.h"
#include "MapBarrierLayer.h"
#include "MapBarrierManager.h"
#include "TextRenderer.h"
#include "ViewTransform.h"

using Placement = MapBarrierLayer::MapBarrierLayerMapBarrier;
using EditingShape::Rectangle;
using MapBarrierLayerRecord::kRemoved;

namespace {

// The box compared is the one the last processing stored, not the end points. For a placement
// without a live barrier that is the 64 x 64 square around its midpoint, however long the segment
// is.
bool Inside(const Rectangle& r, const Placement& p)
{
    return r.Holds(p.minX, p.maxX, p.minY, p.maxY);
}

// The drawing passes cull with this test against the view, while the area operations choose their
// placements with Inside.
bool Meets(const Rectangle& r, const Placement& p)
{
    return r.Meets(p.minX, p.maxX, p.minY, p.maxY);
}

// Moves the end points and the centre but leaves minX to maxY at the old place. The layer must be
// processed afterwards, since StartAndPlace derives the box again from the shifted end points.
void Shift(Placement& p, double dx, double dy)
{
    p.x1 += dx, p.x2 += dx, p.centerX += dx;
    p.y1 += dy, p.y2 += dy, p.centerY += dy;
}

// One arrow of a one-way barrier: two filled quads given in (along, across)
// units from `at`.
void Arrow(double atX, double atY, double ux, double uy, double vx, double vy, const double (&corners)[8][2])
{
    // Eight corners make two quads of four. The first number of a corner goes across and the
    // second along: with u = (0, 1) and v = (1, 0), corner {-8, -48} lands at (atX - 8, atY - 48).
    glBegin(GL_QUADS);
    for (const auto& c : corners)
        glVertex2d(atX + c[1] * ux + c[0] * vx, atY + c[1] * uy + c[0] * vy);
    glEnd();
}

} // namespace

bool MapBarrierLayer::GetManipulatorLocation(const Placement* p, Manipulator m, double* x, double* y) const
{
    // The value may come from a caller's cast, so anything outside the three handles is refused.
    // On refusal the outputs keep what they held.
    if (p == nullptr || m == kNoManipulator || m > kFirstEnd)
        return false;
    const double hx = m == kCenter ? p->centerX : m == kSecondEnd ? p->x2 : p->x1;
    const double hy = m == kCenter ? p->centerY : m == kSecondEnd ? p->y2 : p->y1;
    if (x != nullptr)
        *x = hx;
    if (y != nullptr)
        *y = hy;
    return true;
}

// Takes a view position and adds the view origin to get the world position that the handles are
// compared with. The outputs are optional and are written only on success.
bool MapBarrierLayer::ConvertPositionToMapBarrier(double x, double y, double ox, double oy, Placement** placement,
                                                  Manipulator* manipulator)
{
    if (initialized == 0)
    {
        LOG_MESSAGE("The map barrier layer is not initialized.");
        return false;
    }
    if (placements.empty())
        return false;
    // Offers the three handles of every placement and gets back one winner. With the reaches
    // below, an end point 20 units away that beats a centre 30 units away fails the whole pick,
    // although the centre alone would have been in reach.
    const auto best = EditingShape::PickNearest(placements, x + ox, y + oy, [this](Placement& p, auto offer) {
        for (Manipulator h : {kSecondEnd, kFirstEnd, kCenter})
        {
            double hx, hy;
            if (GetManipulatorLocation(&p, h, &hx, &hy))
                offer(h, hx, hy);
        }
    });
    // Only the single nearest handle is judged: a centre reaches 128 units,
    // an end point 16.
    if (best.item == nullptr ||
        !((best.handle == kCenter && best.distanceSquared <= EditingShape::kPickReachSquared) ||
          best.distanceSquared <= EditingShape::kHandleReachSquared))
        return false;
    if (placement != nullptr)
        *placement = best.item;
    if (manipulator != nullptr)
        *manipulator = static_cast<Manipulator>(best.handle);
    return true;
}

// Picks as above, then gives the placement's two end points back in view coordinates by taking the
// origin off again. Which handle was hit is not reported.
bool MapBarrierLayer::ConvertPositionToMapBarrierPosition(double x, double y, double ox, double oy, double,
                                                          double* x1, double* y1, double* x2, double* y2)
{
    Placement* p = nullptr;
    if (!ConvertPositionToMapBarrier(x, y, ox, oy, &p, nullptr))
        return false;
    if (x1 != nullptr)
        *x1 = p->x1 - ox;
    if (y1 != nullptr)
        *y1 = p->y1 - oy;
    if (x2 != nullptr)
        *x2 = p->x2 - ox;
    if (y2 != nullptr)
        *y2 = p->y2 - oy;
    return true;
}

// Here x and y are world coordinates; no view origin is added, unlike in picking. The pointer is
// checked against the list first. Processing may erase the placement if its kind no longer
// resolves, so the caller should not rely on the pointer afterwards, even when the result is true.
bool MapBarrierLayer::SetNewMapBarrierPosition(Placement* p, double x, double y, Manipulator m)
{
    if (initialized == 0 || !EditingShape::Holds(placements, p))
        return false;
    switch (m)
    {
    case kCenter:
    {
        // The segment keeps its direction and length.
        const double dx = p->live != nullptr ? double(p->live->x2) - p->live->x1 : p->x2 - p->x1;
        // Both differences are taken before any end point is overwritten. Dragging the centre of
        // (0, 0)-(100, 40) to (200, 200) gives dx = 100 and dy = 40, hence (150, 180)-(250, 220).
        const double dy = p->live != nullptr ? double(p->live->y2) - p->live->y1 : p->y2 - p->y1;
        p->x1 = x - dx / 2.0, p->y1 = y - dy / 2.0;
        p->x2 = x + dx / 2.0, p->y2 = y + dy / 2.0;
        break;
    }
    case kSecondEnd: p->x2 = x, p->y2 = y; break;
    case kFirstEnd: p->x1 = x, p->y1 = y; break;
    // No handle, or an unknown one, moves nothing, but the placement is still processed and the
    // call succeeds.
    default: break;
    }
    // Processing hands the end points to the live barrier and takes its geometry back.
    ProcessMapBarrierLayerMapBarrier(p);
    return true;
}

// Passing kRemoved deletes the placement: the processing trims it from the list and switches its
// live barrier off. A kind that does not resolve is turned into kRemoved and ends the same way, so
// the pointer may be invalid on return.
bool MapBarrierLayer::SetMapBarrierProperties(Placement* p, uint32_t kindID)
{
    if (initialized == 0 || !EditingShape::Holds(placements, p))
        return false;
    p->kindID = kindID;
    ProcessMapBarrierLayerMapBarrier(p);
    return true;
}

// kRemoved doubles as the answer when there is no placement or the layer is not set up, so it
// cannot be told apart from a placement flagged for removal.
uint32_t MapBarrierLayer::GetMapBarrierResourceID(const Placement* p) const
{
    return initialized == 0 || p == nullptr ? kRemoved : p->kindID;
}

bool MapBarrierLayer::AddNewMapBarrier(uint32_t kindID, double x, double y, double ox, double oy)
{
    // A diagonal segment through the point.
    const double cx = x + ox, cy = y + oy;
    // View point (100, 50) with origin (1000, 2000) gives a segment from (1036, 1986) to (1164,
    // 2114). The result is true even when the kind does not resolve and nothing is added; it is
    // false when the layer is not set up.
    return AddNewMapBarrierWithProperties(kindID, cx - 64.0, cy - 64.0, cx + 64.0, cy + 64.0);
}

// Answers whether at least one placement is inside the rectangle; nothing is converted or changed.
// An empty layer gives false.
bool MapBarrierLayer::ConvertRectangleToMapBarrierLocations(double x1, double y1, double x2, double y2) const
{
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    return std::any_of(placements.begin(), placements.end(), [&](const Placement& p) { return Inside(r, p); });
}

// Changes the kind of the placements already inside the rectangle and adds none. Filling with
// kRemoved clears the area. The result is true even if nothing was inside.
bool MapBarrierLayer::FillRectangularArea(uint32_t kindID, double x1, double y1, double x2, double y2)
{
    if (initialized == 0)
        return false;
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    for (Placement& p : placements)
        if (Inside(r, p))
            p.kindID = kindID;
    // Erasing waits until this call, after the loop has finished, so the loop can flag placements
    // without upsetting its own iteration.
    ProcessMapBarrierLayer();
    return true;
}

bool MapBarrierLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx,
                                                double dy)
{
    // A zero offset would make a move pointless and would put a copy exactly on its original.
    if (initialized == 0 || (dx == 0.0 && dy == 0.0))
        return false;
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    // A copy gives up the live pointer it was copied with, so that processing starts a barrier of
    // its own. If it were shared, both placements would set the end points of one barrier, and
    // removing either would switch it off for the other.
    EditingShape::MoveOrCopyItems(
        placements, move, [&](const Placement& p) { return Inside(r, p); }, [&](Placement& p) { Shift(p, dx, dy); },
        [](Placement& copy) { copy.live = nullptr; });
    // Shift left the boxes behind; this brings them up to date and starts and activates barriers
    // for the copies.
    ProcessMapBarrierLayer();
    return true;
}

void MapBarrierLayer::DrawMapBarrierLayerMapBarrier(const ViewTransform& shownBy, const Placement* p, double,
                                                    double) const
{
    // A placement whose barrier has not been started has nothing to draw here; the edge and node
    // indicators still show it.
    if (p == nullptr || p->kindID == kRemoved || p->live == nullptr)
        return;
    MapBarrier& b = *p->live;
    glEnable(GL_TEXTURE_2D);
    b.Draw(shownBy);
    if (b.record.oneSidedFlag == 0)
        return;
    // The arrows stand where the play field draws the barrier.
    const double shiftX = shownBy.shipTargetDisplayX - shownBy.shipTargetX;
    // These offsets turn world into display coordinates: with a target at world 5000 shown at 400
    // the offset is -4600, and a midpoint at 5100 is drawn at 500.
    const double shiftY = shownBy.shipTargetDisplayY - shownBy.shipTargetY;
    // The bearing is in radians from +y towards +x: 0 gives along (0, 1) and across (1, 0), a
    // quarter turn gives (1, 0) and (0, -1).
    const double ux = std::sin(b.bearing), uy = std::cos(b.bearing);  // along
    const double vx = std::cos(b.bearing), vy = -std::sin(b.bearing); // across
    const double cx = b.midX + shiftX, cy = b.midY + shiftY;
    // Distance of each arrow's origin from the midpoint. A length of 40 gives 10; at 64 both rules
    // give 16, so there is no jump. The arrows themselves keep their size on short barriers.
    const double d = b.length > 64.0f ? 16.0 : b.length / 4.0;
    // The first four corners are a tapering shaft from -48 to 16, the last four a head with its
    // tip at 48. The corner {0, 16} lies on the head's base and merely makes the triangle up to
    // four corners.
    static constexpr double kGreen[8][2] = {{-8, -48}, {8, -48}, {4, 16}, {-4, 16},
                                            {-16, 16}, {0, 16},  {16, 16}, {0, 48}};
    // Points the opposite way: the shaft runs from 64 down to 32 and the tip is at 0. With d = 16
    // the tip stands 16 units past the midpoint.
    static constexpr double kRed[8][2] = {{-8, 64}, {8, 64}, {4, 32}, {-4, 32}, {-16, 32}, {0, 32}, {16, 32}, {0, 0}};
    glDisable(GL_TEXTURE_2D);
    glColor4d(0.2, 0.7, 0.2, 0.5);
    Arrow(cx - d * ux, cy - d * uy, ux, uy, vx, vy, kGreen);
    glColor4d(0.7, 0.2, 0.2, 0.7);
    Arrow(cx + d * ux, cy + d * uy, ux, uy, vx, vy, kRed);
    glEnable(GL_TEXTURE_2D);
}

void MapBarrierLayer::DrawMapBarrierLayer(const ViewTransform& shownBy, double left, double right, double bottom,
                                          double top) const
{
    // Filled member by member as left, right, bottom, top, whereas Rectangle::Of takes two corners
    // as x1, y1, x2, y2. Mixing the two orders would cull the wrong placements.
    const Rectangle view{left, right, bottom, top};
    for (const Placement& p : placements)
        if (Meets(view, p))
            DrawMapBarrierLayerMapBarrier(shownBy, &p, left, bottom);
}

void MapBarrierLayer::DrawMapBarrierLayerMapBarrierEdges(double left, double right, double bottom, double top) const
{
    const Rectangle view{left, right, bottom, top};
    EditingShape::IndicatorState();
    for (const Placement& p : placements)
    {
        if (!Meets(view, p))
            continue;
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        EditingShape::IndicatorColour(p.kindID == kRemoved);
        EditingShape::FilledSquare(p.x2 - left, p.y2 - bottom, 4.0);
        EditingShape::FilledSquare(p.x1 - left, p.y1 - bottom, 4.0);
        // Drawn from the end points rather than the stored box, so it fits the segment even when
        // the placement has no barrier and holds the 64 x 64 default. A horizontal or vertical
        // segment gives a flat outline.
        EditingShape::OutlineRectangle(std::min(p.x1, p.x2) - left, std::min(p.y1, p.y2) - bottom,
                                       std::max(p.x1, p.x2) - left, std::max(p.y1, p.y2) - bottom);
    }
}

void MapBarrierLayer::DrawMapBarrierLayerMapBarrierNodes(double left, double right, double bottom, double top,
                                                         double) const
{
    const Rectangle view{left, right, bottom, top};
    EditingShape::IndicatorState();
    for (const Placement& p : placements)
    {
        if (!Meets(view, p))
            continue;
        // Flagged placements stay in the list until the next trim, so the flag is passed on for
        // the colour.
        EditingShape::IndicatorColour(p.kindID == kRemoved);
        EditingShape::FilledSquare(p.x1 - left, p.y1 - bottom, 3.0);
        EditingShape::FilledSquare(p.x2 - left, p.y2 - bottom, 3.0);
        EditingShape::FilledSquare(p.centerX - left, p.centerY - bottom, 3.0);
    }
}

namespace {

// The 8 x 8 squares on the end points and the centre.
void HandleSquares(const Placement& p, double ox, double oy)
{
    EditingShape::FilledSquare(p.x2 - ox, p.y2 - oy, 4.0);
    EditingShape::FilledSquare(p.x1 - ox, p.y1 - oy, 4.0);
    EditingShape::FilledSquare(p.centerX - ox, p.centerY - oy, 4.0);
}

} // namespace

// A null placement draws nothing and still counts as success. Both ways out switch texturing back
// on.
bool MapBarrierLayer::DrawHighlightedMapBarrier(const Placement* p, double ox, double oy, double scale) const
{
    glDisable(GL_TEXTURE_2D);
    if (p == nullptr)
    {
        glEnable(GL_TEXTURE_2D);
        return true;
    }
    HandleSquares(*p, ox, oy);
    // A square frame of half the segment's length around the centre.
    const double r = std::hypot(p->x2 - p->x1, p->y2 - p->y1) / 2.0;
    // For end points (0, 0) and (60, 80) the length is 100 and r is 50. The frame therefore
    // reaches both end points whatever the segment's direction.
    const double cx = p->centerX - ox, cy = p->centerY - oy;
    EditingShape::HighlightFrame(cx, cy, r, r, 2.0 / EditingShape::UsableScale(scale));
    glEnable(GL_TEXTURE_2D);
    char line[300];
    // kindIndex was filled in when the placement was last processed. Without a manager or a
    // resource the description is left out and the other labels still appear.
    const MResource* kind =
        mapBarrierManager != nullptr ? mapBarrierManager->GetResource(p->kindIndex) : nullptr;
    if (kind != nullptr)
        EditingShape::ShadowedLabel(textRenderer, kind->GetResourceDescription().Data(), cx + 64, cy + 80, 1, 1, 1);
    // The text shows world coordinates while the label is placed in view coordinates. The buffer
    // is shared, so each label is drawn before the next text is written; snprintf cuts off an
    // overlong number.
    std::snprintf(line, sizeof line, "(x,y) = (%0.1f,%0.1f)", p->x1, p->y1);
    EditingShape::ShadowedLabel(textRenderer, line, p->x1 - ox + 64, p->y1 - oy + 64, 1, 1, 0);
    std::snprintf(line, sizeof line, "(x,y) = (%0.1f,%0.1f)", p->x2, p->y2);
    EditingShape::ShadowedLabel(textRenderer, line, p->x2 - ox + 64, p->y2 - oy + 64, 1, 1, 0);
    if (p->live != nullptr)
    {
        std::snprintf(line, sizeof line, "Length %0.1f", p->live->length);
        EditingShape::ShadowedLabel(textRenderer, line, cx + 64, cy + 32, 1, 1, 0);
        // Radians to degrees: a bearing of 1.5708 prints as 90.0.
        std::snprintf(line, sizeof line, "Bearing %0.1f deg", p->live->bearing * 57.29577951308232);
        EditingShape::ShadowedLabel(textRenderer, line, cx + 64, cy, 1, 1, 0);
    }
    return true;
}

bool MapBarrierLayer::DrawHighlightedMapBarrier(double x, double y, double ox, double oy, Placement** placement,
                                                double scale)
{
    Placement* p = nullptr;
    // A failed pick leaves the caller's pointer as it was; after a successful one p is not null.
    if (!ConvertPositionToMapBarrier(x, y, ox, oy, &p, nullptr))
        return false;
    if (placement != nullptr)
        *placement = p;
    return DrawHighlightedMapBarrier(p, ox, oy, scale);
}

bool MapBarrierLayer::DrawMapBarrierGrid(const Placement* p, double ox, double oy, double scale) const
{
    glDisable(GL_TEXTURE_2D);
    if (p == nullptr)
        return true;
    HandleSquares(*p, ox, oy);
    const double s = EditingShape::UsableScale(scale);
    // Below a quarter scale the brackets are left out and just the handle squares remain.
    if (s >= 0.25)
    {
        const double cx = p->centerX - ox, cy = p->centerY - oy;
        // The third pair of arguments is half the half extents: a 64 x 64 box has half extents of
        // 32 and passes 16.
        EditingShape::CornerBrackets(cx - p->halfWidth, cx + p->halfWidth, cy - p->halfHeight, cy + p->halfHeight,
                                     p->halfWidth / 2.0, p->halfHeight / 2.0, s < 1.0 ? 4.0 : 8.0, false);
    }
    return true;
}

bool MapBarrierLayer::DrawMapBarrierGrid(double x, double y, double ox, double oy, double scale)
{
    Placement* p = nullptr;
    // The pick must come first, since p is set by it; a failed pick draws nothing.
    return ConvertPositionToMapBarrier(x, y, ox, oy, &p, nullptr) && DrawMapBarrierGrid(p, ox, oy, scale);
}

// Fills the stored box, the same one Inside tests, so the marked area is what the selection is
// judged by.
void MapBarrierLayer::DrawRectangleMapBarrier(const Placement* p, double ox, double oy, double) const
{
    if (p != nullptr)
        EditingShape::FilledRectangle(p->minX - ox, p->minY - oy, p->maxX - ox, p->maxY - oy);
}

bool MapBarrierLayer::DrawRectangleOfMapBarriers(double x1, double y1, double x2, double y2, double ox, double oy,
                                                 double scale) const
{
    // Uses the same rectangle and test as FillRectangularArea and MoveOrCopyRectangularArea, so
    // the highlight matches what those would act on.
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    return EditingShape::ForEachInside(
        placements, [&](const Placement& p) { return Inside(r, p); },
        [&](const Placement& p) { DrawRectangleMapBarrier(&p, ox, oy, scale); });
}

// Shows where the box would land without changing the placement: minX 100 with dx 50 and origin 30
// is drawn at 120.
void MapBarrierLayer::DrawRectangleMovedMapBarrier(const Placement* p, double dx, double dy, double ox, double oy,
                                                   double) const
{
    if (p != nullptr)
        EditingShape::MovedBox(p->minX + dx - ox, p->minY + dy - oy, p->maxX + dx - ox, p->maxY + dy - oy);
}

void MapBarrierLayer::DrawRectangleOfMovedMapBarriers(double x1, double y1, double x2, double y2, double dx,
                                                      double dy, double ox, double oy, double scale) const
{
    // The rectangle selects by the present positions; the offset is applied just when drawing, as
    // a preview of MoveOrCopyRectangularArea with the same arguments.
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    EditingShape::ForEachInside(
        placements, [&](const Placement& p) { return Inside(r, p); },
        [&](const Placement& p) { DrawRectangleMovedMapBarrier(&p, dx, dy, ox, oy, scale); });
}
