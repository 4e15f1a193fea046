// The map editor's operations on the air barrier layer: picking a placement
// or one of its handles, dragging, adding, re-kinding, filling, moving and
// copying placements, running their live barriers, and drawing the overlays.
// Positions and boxes are world coordinates; the drawing is in view
// coordinates (world minus the view's lower-left corner). Every edit leaves
// the layer processed, so each placement keeps a live barrier while the pool
// has room.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "AirBarrier.h"
#include "AirBarrierLayer.h"
#include "AirBarrierManager.h"
#include "Logger.h"
#include "MapBarrierLayer.h"
#include "MResource.h"
#include "TextRenderer.h"

using MapBarrierLayerRecord::kRemoved;
using Placement = AirBarrierLayer::AirBarrierLayerAirBarrier;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Both reaches are squared so the picking loop can compare them with squared distances and needs
// no square root. A post has to be hit eight times more closely than a centre.
constexpr double kCentreReachSquared = 16384.0; // 128 units
constexpr double kHandleReachSquared = 256.0;   // 16 units

// An axis-aligned area in world coordinates. Both tests read the box stored in the placement, so
// they see the position of its last processing, not an x or y changed since then.
struct Rectangle
{
    double left, right, bottom, top;
    // Sorts two opposite corners given in either order: (90, 10) and (20, 50) become left 20,
    // right 90, bottom 10, top 50. The drawing methods that fill the struct directly skip this
    // sorting and need left <= right and bottom <= top from their caller.
    static Rectangle Of(double x1, double y1, double x2, double y2)
    {
        return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
    }
    // The placement's box lies wholly within, edges included.
    bool Holds(const Placement& p) const
    {
        return p.boxMinX >= left && p.boxMaxX <= right && p.boxMinY >= bottom && p.boxMaxY <= top;
    }
    // The placement's box overlaps, edges included.
    bool Meets(const Placement& p) const
    {
        return p.boxMaxX >= left && p.boxMinX <= right && p.boxMaxY >= bottom && p.boxMinY <= top;
    }
};

// Sets only the current colour: blue for a placement flagged for removal, red otherwise. The half
// alpha shows only while blending is on, so OverlayState goes first.
void Colour(const Placement& p)
{
    if (p.kind == kRemoved)
        glColor4ub(0, 0, 255, 127);
    else
        glColor4ub(255, 0, 0, 127);
}

// The state is left set on return. Code that draws textures afterwards has to turn GL_TEXTURE_2D
// back on itself.
void OverlayState()
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Centred on (x, y) with sides of twice half, so a half of 4 gives an 8 by 8 square.
void FilledSquare(double x, double y, double half)
{
    glBegin(GL_QUADS);
    glVertex2d(x - half, y - half);
    glVertex2d(x + half, y - half);
    glVertex2d(x + half, y + half);
    glVertex2d(x - half, y + half);
    glEnd();
}

void OutlinedSquare(double x, double y, double half)
{
    glBegin(GL_LINE_LOOP);
    glVertex2d(x - half, y - half);
    glVertex2d(x + half, y - half);
    glVertex2d(x + half, y + half);
    glVertex2d(x - half, y + half);
    glEnd();
}

void Line(double x1, double y1, double x2, double y2)
{
    glBegin(GL_LINES);
    glVertex2d(x1, y1);
    glVertex2d(x2, y2);
    glEnd();
}

// Traces the stored box shifted by (dx, dy), which carries the change to view coordinates, a drag
// offset, or both. GL_QUADS fills it and GL_LINE_LOOP outlines it; the corner order suits both.
void Box(const Placement& p, double dx, double dy, GLenum mode)
{
    glBegin(mode);
    glVertex2d(p.boxMinX + dx, p.boxMinY + dy);
    glVertex2d(p.boxMaxX + dx, p.boxMinY + dy);
    glVertex2d(p.boxMaxX + dx, p.boxMaxY + dy);
    glVertex2d(p.boxMinX + dx, p.boxMaxY + dy);
    glEnd();
}

} // namespace

// Gives a handle's world position. It writes x and y only on success, so callers can preset them
// to a fallback such as the centre. Either output may be null.
bool AirBarrierLayer::GetManipulatorLocation(const Placement* p, Manipulator handle, double* x, double* y) const
{
    if (p == nullptr)
        return false;
    double hx = p->x, hy = p->y;
    switch (handle)
    {
    case kCentre:
        break;
    case kFirstPost:
    case kSecondPost:
    {
        // The distance between the posts comes from the live barrier, so without one only the
        // centre has a location.
        if (p->airBarrier == nullptr)
            return false;
        // The heading is in radians from the +y axis, turning towards +x, hence sine for x and
        // cosine for y. With spacing 64 and heading 0 the first post is at (x, y + 32) and the
        // second at (x, y - 32); at heading pi/2 the first is at (x + 32, y).
        const double half = (handle == kFirstPost ? 0.5 : -0.5) * PostSpacing(*p);
        hx += half * std::sin(p->angle);
        hy += half * std::cos(p->angle);
        break;
    }
    default:
        return false;
    }
    if (x != nullptr)
        *x = hx;
    if (y != nullptr)
        *y = hy;
    return true;
}

// Finds the handle nearest to a pointer given in view coordinates by scanning the handles of every
// placement. The outputs may be null and are left untouched when nothing is picked.
bool AirBarrierLayer::ConvertPositionToAirBarrier(double pointerX, double pointerY, double originX, double originY,
                                                  Placement** placement, Manipulator* handle)
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        TRACE_FAILURE();
        return false;
    }
    const double px = pointerX + originX, py = pointerY + originY;
    // A squared distance far beyond both reaches, so starting here excludes no handle that could
    // be picked.
    double best = 1e9;
    Placement* found = nullptr;
    Manipulator foundHandle = kNoManipulator;
    for (Placement& p : placements)
        for (Manipulator h : {kFirstPost, kSecondPost, kCentre})
        {
            double hx = 0, hy = 0;
            if (!GetManipulatorLocation(&p, h, &hx, &hy))
                continue;
            const double d = (hx - px) * (hx - px) + (hy - py) * (hy - py);
            // The strict comparison lets the first of equally near handles win: the earlier
            // placement in the list, and within one placement a post before the centre.
            if (d < best)
            {
                best = d;
                found = &p;
                foundHandle = h;
            }
        }
    // Only the single nearest handle is tested against its reach. A nearest centre 100 units away
    // is picked (10000 <= 16384), while a nearest post 20 units away is not (400 > 256), and no
    // farther handle is tried in its place.
    if (found == nullptr || !(best <= kHandleReachSquared || (foundHandle == kCentre && best <= kCentreReachSquared)))
        return false;
    if (placement != nullptr)
        *placement = found;
    if (handle != nullptr)
        *handle = foundHandle;
    return true;
}

// Returns the centre of the picked placement in view coordinates, even when the pointer was
// nearest to one of its posts. The scale is not used.
bool AirBarrierLayer::ConvertPositionToAirBarrierPosition(double pointerX, double pointerY, double originX,
                                                          double originY, double, double* viewX, double* viewY)
{
    Placement* p = nullptr;
    if (initialized == 0 || !ConvertPositionToAirBarrier(pointerX, pointerY, originX, originY, &p, nullptr))
        return false;
    if (viewX != nullptr)
        *viewX = p->x - originX;
    if (viewY != nullptr)
        *viewY = p->y - originY;
    return true;
}

// Reports only whether at least one placement lies wholly inside the area; no positions are
// returned. An empty layer gives false.
bool AirBarrierLayer::ConvertRectangleToAirBarrierLocations(double x1, double y1, double x2, double y2) const
{
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    return std::any_of(placements.begin(), placements.end(), [&r](const Placement& p) { return r.Holds(p); });
}

// Dragging the centre moves the placement; dragging a post only turns it about the centre, since
// the pointer's distance is ignored. The point is in world coordinates. Any other handle changes
// nothing, but the placement is still processed.
bool AirBarrierLayer::SetNewAirBarrierPosition(Placement* p, double pointX, double pointY, Manipulator handle)
{
    if (initialized == 0 || p == nullptr)
        return false;
    if (handle == kCentre)
    {
        p->x = pointX;
        p->y = pointY;
    }
    else if (handle == kFirstPost || handle == kSecondPost)
    {
        // Inverts the sine and cosine of GetManipulatorLocation, turning an angle measured from +x
        // into a heading measured from +y. A pointer straight right of the centre gives atan2 = 0
        // and heading pi/2, which puts the first post on the right. For the second post, pi more
        // gives 3pi/2, and its negative half spacing puts it on the right as well.
        double a = kPi / 2.0 - std::atan2(pointY - p->y, pointX - p->x);
        if (a < 0.0)
            a += 2.0 * kPi;
        else if (a >= 2.0 * kPi)
            a -= 2.0 * kPi;
        // The second post lies behind the centre: the heading points away from it.
        p->angle = handle == kFirstPost ? a : a + kPi;
    }
    // Refreshes the live barrier and the box, then purges the whole layer. If the placement's kind
    // did not resolve, the purge removes it from the list and p must not be used afterwards.
    ProcessAirBarrierLayerAirBarrier(p);
    return true;
}

// A null placement on a ready layer changes nothing and still returns true; false means only that
// the layer is not set up.
bool AirBarrierLayer::SetAirBarrierProperties(Placement* p, uint32_t kind)
{
    if (initialized == 0 || p == nullptr)
        return initialized != 0;
    p->kind = kind;
    // An unresolved kind gets the placement purged here, so a caller's pointer to it may be dead
    // although the result is true.
    ProcessAirBarrierLayerAirBarrier(p);
    return true;
}

// Adds a placement with heading 0 at a pointer given in view coordinates.
bool AirBarrierLayer::AddNewAirBarrier(uint32_t kind, double pointerX, double pointerY, double originX, double originY)
{
    if (initialized == 0)
        return false;
    Placement placement;
    placement.kind = kind;
    placement.x = pointerX + originX;
    placement.y = pointerY + originY;
    placement.angle = 0;
    placement.resourceIndex = 0;
    // Runs on the local before it joins the list, so the appended copy already carries the
    // looked-up resource, the barrier pointer with its start count, and the box.
    ProcessAirBarrierLayerAirBarrier(&placement);
    AddNewAirBarrierToList(placement);
    return true;
}

// Changes the kind of the placements already inside the area; it adds none. Processing waits until
// the loop is done, so one pass and one purge serve all the changes.
bool AirBarrierLayer::FillRectangularArea(uint32_t kind, double x1, double y1, double x2, double y2)
{
    if (initialized == 0)
        return false;
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    for (Placement& p : placements)
        if (r.Holds(p))
            p.kind = kind;
    ProcessAirBarrierLayer();
    return true;
}

// Shifts the placements wholly inside the area by (dx, dy), or leaves them and adds shifted
// copies. A zero offset is refused, so a copy cannot land exactly on its original.
bool AirBarrierLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx,
                                                double dy)
{
    if (initialized == 0 || (dx == 0.0 && dy == 0.0))
        return false;
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    for (auto p = placements.begin(); p != placements.end(); ++p)
    {
        if (!r.Holds(*p))
            continue;
        if (move)
        {
            // Only the position changes here; the box and the live barrier follow in the
            // processing after the loop.
            p->x += dx;
            p->y += dy;
            continue;
        }
        // The copy keeps the original's box until it is processed, so the area would still hold it
        // whatever the offset. The walk therefore has to step past it, or it would copy the copy
        // without end.
        Placement copy = *p;
        // Cleared so that processing starts a barrier of the copy's own. With the pointer kept,
        // two placements would drive the same barrier.
        copy.airBarrier = nullptr;
        copy.x += dx;
        copy.y += dy;
        // Behind the original, and the walk goes on behind the copy.
        p = placements.insert(std::next(p), copy);
    }
    ProcessAirBarrierLayer();
    return true;
}

// Steps the live barriers against a target standing still at (x, y), so that they can be watched
// in the editor.
void AirBarrierLayer::Update(double x, double y)
{
    for (Placement& p : placements)
    {
        // Has to come before the null test, because it clears a pointer whose slot the pool has
        // ended or reused. Otherwise the step below would act on a barrier that belongs to
        // something else.
        ForgetStaleBarrier(p);
        if (p.airBarrier == nullptr)
        {
            // Logged on each step for each placement without a barrier, which can happen when the
            // pool is full. The others still run.
            LOG_MESSAGE("Air barrier is NULL for some reason.");
            continue;
        }
        p.airBarrier->targetX = static_cast<float>(x);
        p.airBarrier->targetY = static_cast<float>(y);
        p.airBarrier->targetVX = p.airBarrier->targetVY = 0.0;
        p.airBarrier->Update();
    }
}

// Draws the live barriers whose placement box touches the view, so a barrier reaching outside its
// box is skipped once the box is out of view.
void AirBarrierLayer::DrawAirBarrierLayer(const ViewTransform& shownBy, double left, double right, double bottom,
                                          double top)
{
    const Rectangle view{left, right, bottom, top};
    for (Placement& p : placements)
        if (view.Meets(p) && p.kind != kRemoved)
            DrawAirBarrierLayerAirBarrier(shownBy, &p, 0, 0);
}

// The position parameters are ignored: the barrier draws itself where it stands. A placement
// without a live barrier draws nothing.
void AirBarrierLayer::DrawAirBarrierLayerAirBarrier(const ViewTransform& shownBy, Placement* p, double, double)
{
    if (p == nullptr)
        return;
    ForgetStaleBarrier(*p);
    if (p->airBarrier == nullptr)
        return;
    // The overlay drawing turns texturing off and may have run before this.
    glEnable(GL_TEXTURE_2D);
    p->airBarrier->Draw(shownBy);
}

// Marks the four box corners of each placement in view with 6 by 6 squares. Their size does not
// follow the zoom, as the scale is unused.
void AirBarrierLayer::DrawAirBarrierLayerAirBarrierNodes(double left, double right, double bottom, double top,
                                                         double) const
{
    OverlayState();
    const Rectangle view{left, right, bottom, top};
    for (const Placement& p : placements)
    {
        if (!view.Meets(p))
            continue;
        Colour(p);
        for (auto [x, y] : {std::pair{p.boxMinX, p.boxMinY}, std::pair{p.boxMaxX, p.boxMinY},
                            std::pair{p.boxMaxX, p.boxMaxY}, std::pair{p.boxMinX, p.boxMaxY}})
            FilledSquare(x - left, y - bottom, 3.0);
    }
}

// Outlines each visible box and marks both posts, joined by a line.
void AirBarrierLayer::DrawAirBarrierLayerAirBarrierEdges(double left, double right, double bottom, double top) const
{
    OverlayState();
    const Rectangle view{left, right, bottom, top};
    for (const Placement& p : placements)
    {
        if (!view.Meets(p))
            continue;
        Colour(p);
        // Preset to the centre, so without a live barrier both squares fall there and the line is
        // left out.
        double fx = p.x, fy = p.y, sx = p.x, sy = p.y;
        const bool posts = GetManipulatorLocation(&p, kFirstPost, &fx, &fy) &&
                           GetManipulatorLocation(&p, kSecondPost, &sx, &sy);
        FilledSquare(fx - left, fy - bottom, 4.0);
        FilledSquare(sx - left, sy - bottom, 4.0);
        // The outline is moved to view coordinates by the matrix, while the squares and the line
        // subtract left and bottom themselves. The pop has to come before the line, or it would be
        // shifted twice.
        glPushMatrix();
        glTranslated(-left, -bottom, 0.0);
        Box(p, 0, 0, GL_LINE_LOOP);
        glPopMatrix();
        if (posts)
            Line(sx - left, sy - bottom, fx - left, fy - bottom);
    }
}

// Sets neither colour nor blending; the fill uses whatever the caller has set.
void AirBarrierLayer::DrawRectangleAirBarrier(const Placement* p, double originX, double originY, double) const
{
    if (p != nullptr)
        Box(*p, -originX, -originY, GL_QUADS);
}

// Returns whether any placement lay wholly inside the area and was drawn. Colour and blending are
// again the caller's.
bool AirBarrierLayer::DrawRectangleOfAirBarriers(double x1, double y1, double x2, double y2, double originX,
                                                 double originY, double scale) const
{
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    bool drawn = false;
    for (const Placement& p : placements)
        if (r.Holds(p))
        {
            DrawRectangleAirBarrier(&p, originX, originY, scale);
            drawn = true;
        }
    return drawn;
}

// Previews a move or copy: a faint cyan fill where the box would land, with the placement itself
// unchanged.
void AirBarrierLayer::DrawRectangleMovedAirBarrier(const Placement* p, double dx, double dy, double originX,
                                                   double originY, double) const
{
    if (p == nullptr)
        return;
    OverlayState();
    glColor4ub(0, 255, 255, 63);
    Box(*p, dx - originX, dy - originY, GL_QUADS);
    glEnable(GL_TEXTURE_2D);
}

// Selects placements with the same Holds test as MoveOrCopyRectangularArea, so the preview shows
// the ones that operation would affect.
void AirBarrierLayer::DrawRectangleOfMovedAirBarriers(double x1, double y1, double x2, double y2, double dx, double dy,
                                                      double originX, double originY, double scale) const
{
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    for (const Placement& p : placements)
        if (r.Holds(p))
            DrawRectangleMovedAirBarrier(&p, dx, dy, originX, originY, scale);
}

// Draws the posts and, from scale 0.25 up, guide lines along the box sides. The colour is the
// caller's, and texturing is left off.
bool AirBarrierLayer::DrawAirBarrierGrid(const Placement* p, double originX, double originY, double scale) const
{
    if (p == nullptr)
        return false;
    glDisable(GL_TEXTURE_2D);
    const double tick = scale >= 1.0 ? 8.0 : 4.0;
    double fx = p->x, fy = p->y, sx = p->x, sy = p->y;
    const bool posts =
        GetManipulatorLocation(p, kFirstPost, &fx, &fy) && GetManipulatorLocation(p, kSecondPost, &sx, &sy);
    fx -= originX, fy -= originY, sx -= originX, sy -= originY;
    FilledSquare(fx, fy, 4.0);
    FilledSquare(sx, sy, 4.0);
    // Below a quarter scale only the two filled squares are drawn.
    if (scale >= 0.25)
    {
        const double L = p->boxMinX - originX, R = p->boxMaxX - originX;
        const double B = p->boxMinY - originY, T = p->boxMaxY - originY;
        const double cx = p->x - originX, cy = p->y - originY;
        // Half of the half size, so the gap left in the middle of each side is as long as
        // halfWidth or halfHeight.
        const double hw = p->halfWidth / 2.0, hh = p->halfHeight / 2.0;
        // Two lines per side, each running from a tick outside a corner to the edge of the gap.
        // With a centre at y 100, a box from 68 to 132, halfHeight 32 and tick 8, the left side is
        // drawn from 60 to 84 and from 116 to 140.
        const double arms[8][4] = {{L, B - tick, L, cy - hh}, {L, cy + hh, L, T + tick},
                                   {L - tick, T, cx - hw, T}, {cx + hw, T, R + tick, T},
                                   {R, T + tick, R, cy + hh}, {R, cy - hh, R, B - tick},
                                   {R + tick, B, cx + hw, B}, {cx - hw, B, L - tick, B}};
        for (const auto& arm : arms)
            Line(arm[0], arm[1], arm[2], arm[3]);
        if (posts)
            Line(sx, sy, fx, fy);
        OutlinedSquare(sx, sy, 4.0);
        OutlinedSquare(fx, fy, 4.0);
    }
    return true;
}

bool AirBarrierLayer::DrawAirBarrierGrid(double pointerX, double pointerY, double originX, double originY,
                                         double scale)
{
    Placement* p = nullptr;
    return ConvertPositionToAirBarrier(pointerX, pointerY, originX, originY, &p, nullptr) &&
           DrawAirBarrierGrid(p, originX, originY, scale);
}

// Draws a square ring around the placement with its posts and, given a text renderer, labels to
// the right of the centre. The ring takes the caller's colour.
bool AirBarrierLayer::DrawHighlightedAirBarrier(const Placement* p, double originX, double originY,
                                                double scale) const
{
    if (p == nullptr)
        return false;
    glDisable(GL_TEXTURE_2D);
    double fx = p->x, fy = p->y, sx = p->x, sy = p->y;
    const bool posts =
        GetManipulatorLocation(p, kFirstPost, &fx, &fy) && GetManipulatorLocation(p, kSecondPost, &sx, &sy);
    fx -= originX, fy -= originY, sx -= originX, sy -= originY;
    FilledSquare(fx, fy, 4.0);
    FilledSquare(sx, sy, 4.0);
    const double cx = p->x - originX, cy = p->y - originY;
    // The ring lies between half sizes a and b, and its thickness is 2 / scale: 2 units at scale
    // 1, 4 at 0.5. The test avoids dividing by zero; a scale of 0 or less gives a ring of no
    // thickness. halfWidth serves both axes, so the ring is square even if halfHeight differs.
    const double a = p->halfWidth, b = a - (scale > 0.0 ? 2.0 / scale : 0.0);
    // Top, left, bottom and right bands, each as four x, y pairs. The right and bottom edges are
    // pulled in by one unit: with a = 32 the ring spans cx - 32 to cx + 31 and cy - 31 to cy + 32.
    const double bands[4][8] = {
        {cx - a, cy + a, cx - b, cy + b, cx + b - 1, cy + b, cx + a - 1, cy + a},
        {cx - a, cy - a + 1, cx - b, cy - b + 1, cx - b, cy + b, cx - a, cy + a},
        {cx - a, cy - a + 1, cx - b, cy - b + 1, cx + b - 1, cy - b + 1, cx + a - 1, cy - a + 1},
        {cx + a - 1, cy - a + 1, cx + b - 1, cy - b + 1, cx + b - 1, cy + b, cx + a - 1, cy + a}};
    glBegin(GL_QUADS);
    for (const auto& band : bands)
        for (int k = 0; k < 8; k += 2)
            glVertex2d(band[k], band[k + 1]);
    glEnd();
    if (posts)
        Line(sx, sy, fx, fy);
    glEnable(GL_TEXTURE_2D);
    // The text is optional; the ring alone counts as drawn.
    if (textRenderer == nullptr)
        return true;
    // Draws the text twice, first in black one unit right and down as a shadow, then in its colour
    // on top. The callers step dy by 16 per line.
    auto label = [&](double dy, const char* text, float r, float g, float bl) {
        const auto font = static_cast<TextRendererFontType>(3);
        const auto screen = static_cast<TextRendererCoordinateType>(1);
        const auto left = static_cast<TextRendererJustification>(0);
        textRenderer->DrawTextString(text, font, cx + 64 + 1, cy + dy - 1, screen, left, 0, 0, 0, 0.0, 1.0);
        textRenderer->DrawTextString(text, font, cx + 64, cy + dy, screen, left, r, g, bl, 0.0, 1.0);
    };
    char text[300];
    const MResource* resource = airBarrierManager != nullptr ? airBarrierManager->GetResource(p->resourceIndex) : nullptr;
    // Without a manager or a resource the description is left out, and the lines below keep their
    // places.
    if (resource != nullptr)
        label(80, resource->GetResourceDescription().Data(), 1, 1, 1);
    std::snprintf(text, sizeof text, "(x,y) = (%0.1f,%0.1f)", p->x, p->y);
    label(64, text, 1, 1, 0);
    // The degree sign of the Mac Roman set.
    std::snprintf(text, sizeof text, "Angle %0.1f\xA1", p->angle * 57.29577951308232 + 0.001);
    label(48, text, 1, 1, 0);
    // Without a live barrier the spacing would read 0, so the length line is left out.
    if (p->airBarrier != nullptr)
    {
        std::snprintf(text, sizeof text, "Length %0.1f", PostSpacing(*p));
        label(32, text, 1, 1, 0);
    }
    return true;
}

// Picks with the pointer, hands the placement back if asked, then highlights it. On a miss the
// output keeps its old value.
bool AirBarrierLayer::DrawHighlightedAirBarrier(double pointerX, double pointerY, double originX, double originY,
                                                Placement** placement, double scale)
{
    Placement* p = nullptr;
    if (!ConvertPositionToAirBarrier(pointerX, pointerY, originX, originY, &p, nullptr))
        return false;
    if (placement != nullptr)
        *placement = p;
    return DrawHighlightedAirBarrier(p, originX, originY, scale);
}
