// The map editor's operations on the ground unit layer: picking a placement
// or one of its handles, dragging handles to move a placement or to turn and
// size its path, adding, re-kinding, filling, moving and copying placements,
// animating the placed units, and drawing the editor's overlays. Play uses
// none of them.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GroundUnit.h"
#include "GroundUnitLayer.h"
#include "EditingShape.h"
#include "GroundUnitManager.h"
#include "Logger.h"
#include "MResource.h"
#include "TextRenderer.h"

using namespace GroundUnitLayerRecord;
using Node = GroundUnitLayer::GroundUnitLayerGroundUnit;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Start value for the nearest squared distance. It only has to exceed both pick limits below,
// since a handle farther off than that is refused anyway.
constexpr double kNoPick = 1e9;
// The pick limits are squared so that they compare directly with dx * dx + dy * dy, without a
// square root.
constexpr double kCentrePickSquared = 16384.0; // 128 units
constexpr double kHandlePickSquared = 256.0;   // 16 units

// Brings an angle into 0 to just under a full turn by a single correction, so the input must lie
// within one turn of that range. The drag code keeps to this: its sums run from -3/2 pi to 5/2 pi.
double Normalized(double angle)
{
    if (angle < 0.0)
        angle += kTwoPi;
    else if (angle >= kTwoPi)
        angle -= kTwoPi;
    return angle;
}

// Bounds a dragged path size, so that pulling a handle onto the centre leaves 32 rather than 0 and
// the path keeps a usable direction and aspect for the next drag.
double ClampSize(double size)
{
    return std::clamp(size, 32.0, 2048.0);
}

// The rectangle's corners in order.
void Normalize(double& x1, double& y1, double& x2, double& y2)
{
    // Each axis is swapped on its own, so a rectangle dragged from any corner works: (300,
    // 10)-(100, 50) becomes (100, 10)-(300, 50). Inside needs this order, as a reversed rectangle
    // would contain nothing.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
}

// True when the whole footprint box lies in the rectangle, edges included. It reads the stored box
// and not x and y, so a changed position counts only after the box has been brought up to date.
bool Inside(const Node& n, double x1, double y1, double x2, double y2)
{
    return n.boxMinX >= x1 && n.boxMaxX <= x2 && n.boxMinY >= y1 && n.boxMaxY <= y2;
}

// True when the box and the view share at least an edge. The bounds come as left, right, bottom,
// top, unlike the x1, y1, x2, y2 of Inside; mixing the two orders still compiles.
bool Overlaps(const Node& n, double left, double right, double bottom, double top)
{
    return n.boxMaxX >= left && n.boxMinX <= right && n.boxMaxY >= bottom && n.boxMinY <= top;
}

// Takes half the side, so 4.0 gives a square of 8 by 8. Texture, blending and colour are whatever
// the caller has set.
void FilledSquare(double x, double y, double half)
{
    glBegin(GL_QUADS);
    glVertex2d(x - half, y - half);
    glVertex2d(x + half, y - half);
    glVertex2d(x + half, y + half);
    glVertex2d(x - half, y + half);
    glEnd();
}

void Outline(double x1, double y1, double x2, double y2)
{
    glBegin(GL_LINE_LOOP);
    glVertex2d(x1, y1);
    glVertex2d(x2, y1);
    glVertex2d(x2, y2);
    glVertex2d(x1, y2);
    glEnd();
}

// Sets a half-transparent colour, blue for a cleared placement and red for others. The state is
// not restored, so code that draws textured things afterwards has to enable texturing itself.
void OverlayState(bool cleared)
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (cleared)
        glColor4ub(0, 0, 255, 127);
    else
        glColor4ub(255, 0, 0, 127);
}

} // namespace

// Gives a handle's map position from the centre, the path's angle and half its sizes. Angles run
// from +y towards +x, hence sine for x and cosine for y. With the centre at (100, 50), angle pi/2
// and both sizes 256, the front handle is at (228, 50) and the right one at (100, -78). On false
// the outputs are left untouched.
bool GroundUnitLayer::GetManipulatorLocation(const Node* node, Manipulator m, double* x, double* y) const
{
    if (node == nullptr || m == kNoManipulator || m > kFrontLeft)
        return false;
    const uint32_t type = PathTypeOf(*node);
    // Which handles exist depends on the path type: below 2 only the centre, 2 and 3 add front and
    // back, 4 and up have all nine. The test m >= kLeft also covers the four corners, so it relies
    // on the enum's order. A placement without a unit has type 0 and so only its centre.
    if (m != kCenter && (type < 2 || ((m == kRight || m >= kLeft) && type < 4)))
        return false;
    const double a = node->angle, L = node->length / 2.0, H = node->height / 2.0;
    const double fx = std::sin(a), fy = std::cos(a);                         // dir(a)
    const double rx = std::sin(a + kPi / 2.0), ry = std::cos(a + kPi / 2.0); // dir(a + pi/2)
    // Signs along the length axis and across it. The centre keeps both at 0 and so lands on the
    // placement's own position.
    double along = 0.0, across = 0.0;
    switch (m)
    {
    case kFront: along = 1; break;
    case kRight: across = 1; break;
    case kBack: along = -1; break;
    case kLeft: across = -1; break;
    case kFrontRight: along = 1, across = 1; break;
    case kBackRight: along = -1, across = 1; break;
    case kBackLeft: along = -1, across = -1; break;
    case kFrontLeft: along = 1, across = -1; break;
    default: break;
    }
    if (x != nullptr)
        *x = node->x + along * L * fx + across * H * rx;
    if (y != nullptr)
        *y = node->y + along * L * fy + across * H * ry;
    return true;
}

// Finds the handle nearest to a view point over all placements; (ox, oy) is the view's origin on
// the map and is added to get map coordinates. The returned node points into the list and holds
// only while that placement stays in it.
bool GroundUnitLayer::ConvertPositionToGroundUnit(double px, double py, double ox, double oy, Node** node,
                                                  Manipulator* m)
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        TRACE_FAILURE();
        return false;
    }
    if (placements.empty())
        return false;
    const double x = px + ox, y = py + oy;
    double best = kNoPick;
    Node* bestNode = nullptr;
    Manipulator bestHandle = kNoManipulator;
    // The centre is tried last and only a strictly smaller distance wins, so on a tie an edge
    // handle beats the centre of its own placement, and an earlier placement beats a later one.
    for (Node& n : placements)
        for (Manipulator h : {kFront, kRight, kBack, kLeft, kFrontRight, kBackRight, kBackLeft, kFrontLeft, kCenter})
        {
            double hx = 0.0, hy = 0.0;
            if (!GetManipulatorLocation(&n, h, &hx, &hy))
                continue;
            const double d2 = (hx - x) * (hx - x) + (hy - y) * (hy - y);
            if (d2 < best)
            {
                best = d2;
                bestNode = &n;
                bestHandle = h;
            }
        }
    // The limit is applied to the overall nearest handle only. A centre 100 units away is picked
    // (10000 <= 16384), while a nearest front handle 20 units away is not (400 > 256), even if
    // some centre lies within its own limit.
    if (bestNode == nullptr ||
        !((bestHandle == kCenter && best <= kCentrePickSquared) || best <= kHandlePickSquared))
        return false;
    if (node != nullptr)
        *node = bestNode;
    if (m != nullptr)
        *m = bestHandle;
    return true;
}

// Snaps a view point to the centre of the placement under it, whichever of its handles was hit,
// and returns that centre in view coordinates. The outputs stay as they were when nothing is
// picked.
bool GroundUnitLayer::ConvertPositionToGroundUnitPosition(double px, double py, double ox, double oy, double,
                                                          double* vx, double* vy)
{
    Node* node = nullptr;
    if (!ConvertPositionToGroundUnit(px, py, ox, oy, &node, nullptr))
        return false;
    if (vx != nullptr)
        *vx = node->x - ox;
    if (vy != nullptr)
        *vy = node->y - oy;
    return true;
}

// Tells whether at least one placement lies wholly inside the rectangle, whose corners may come in
// either order. An empty layer gives false.
bool GroundUnitLayer::ConvertRectangleToGroundUnitLocations(double x1, double y1, double x2, double y2) const
{
    Normalize(x1, y1, x2, y2);
    return std::any_of(placements.begin(), placements.end(),
                       [&](const Node& n) { return Inside(n, x1, y1, x2, y2); });
}

// The list never relocates its elements, so the pointer survives later insertions and ends only
// when this placement is erased.
Node* GroundUnitLayer::GetTailOfGroundUnitList()
{
    return placements.empty() ? nullptr : &placements.back();
}

uint32_t GroundUnitLayer::GetGroundUnitResourceID(const Node* node) const
{
    // A layer that is not set up, a null node and a cleared placement all give kCleared, so a
    // caller cannot tell them apart by the result.
    return initialized == 0 || node == nullptr ? kCleared : node->kind;
}

// Moves a placement or reshapes its path so that the dragged handle follows the map point (tx,
// ty). It is the inverse of GetManipulatorLocation: each case takes the handle's own offset from
// the path angle back out of the pointer's direction. A change to one must be matched in the
// other.
bool GroundUnitLayer::SetNewGroundUnitPosition(Node* node, double tx, double ty, Manipulator m)
{
    if (initialized == 0 || node == nullptr)
        return false;
    // Doubled because a handle sits half a size from the centre: a front handle dragged 100 units
    // away gives a length of 200.
    const double d = 2.0 * std::hypot(tx - node->x, ty - node->y);
    // Turns the counter-clockwise angle from +x that atan2 yields into the layer's angle from +y:
    // a pointer straight above gives 0, one straight to the right gives pi/2.
    const double theta = kPi / 2.0 - std::atan2(ty - node->y, tx - node->x);
    switch (m)
    {
    case kCenter:
        node->x = tx;
        node->y = ty;
        break;
    case kFront:
        node->angle = Normalized(theta), node->length = ClampSize(d);
        break;
    // The right handle lies a quarter turn past the path's angle, so that quarter is subtracted.
    // Only the size across changes; the length is kept.
    case kRight:
        node->angle = Normalized(theta - kPi / 2.0), node->height = ClampSize(d);
        break;
    case kBack:
        node->angle = Normalized(theta + kPi), node->length = ClampSize(d);
        break;
    case kLeft:
        node->angle = Normalized(theta + kPi / 2.0), node->height = ClampSize(d);
        break;
    case kFrontRight:
    case kBackRight:
    case kBackLeft:
    case kFrontLeft:
    {
        // The path keeps its aspect: the dragged corner comes under the pointer.
        const double b = std::atan2(node->length, node->height);
        // b is the angle between the across axis and the corner's diagonal. The front right corner
        // lies at angle + pi/2 - b, so the angle is theta - pi/2 + b; the other corners follow by
        // symmetry. For a square path b is pi/4, and its front right corner pulled straight up
        // gives -pi/4, normalized to 7/4 pi.
        const double turn = m == kFrontRight ? -kPi / 2.0 + b
                            : m == kBackRight ? -kPi / 2.0 - b
                            : m == kBackLeft  ? kPi / 2.0 + b
                                              : kPi / 2.0 - b;
        node->angle = Normalized(theta + turn);
        // Here d is the full diagonal, split back into the two sides. A 256 by 256 path dragged to
        // 200 units from the centre gets d = 400 and about 282.8 each way. The sides are clamped
        // separately, so the ratio shifts once one of them meets a limit.
        node->length = ClampSize(d * std::sin(b));
        node->height = ClampSize(d * std::cos(b));
        break;
    }
    // No handle means nothing has changed, so the pass is skipped, yet the call still counts as
    // done.
    default:
        return true;
    }
    // The pass writes the placement's position and path into its unit.
    ProcessGroundUnitLayerGroundUnit(node);
    return true;
}

// Places a unit at a view point with default geometry: bearing 0 and a 256 by 256 path whose
// length axis points along +x.
bool GroundUnitLayer::AddNewGroundUnit(uint32_t kind, double x, double y, double ox, double oy)
{
    if (initialized == 0)
        return false;
    return AddNewGroundUnitWithProperties(kind, x + ox, y + oy, 0.0, kPi / 2.0, 256.0, 256.0);
}

// Changes the placement's kind and runs the pass at once. That pass ends by purging cleared
// placements, so after setting kCleared the caller must not use the node pointer again.
bool GroundUnitLayer::SetGroundUnitProperties(Node* node, uint32_t kind)
{
    if (initialized == 0 || node == nullptr)
        return false;
    // A unit already started keeps its kind; the pass repositions it.
    node->kind = kind;
    ProcessGroundUnitLayerGroundUnit(node);
    return true;
}

bool GroundUnitLayer::FillRectangularArea(uint32_t kind, double x1, double y1, double x2, double y2)
{
    if (initialized == 0)
        return false;
    Normalize(x1, y1, x2, y2);
    // Only the kinds are changed in the loop. The pass follows once it is over, because it may
    // erase placements, which would break the walk. Filling with kCleared thus empties the
    // rectangle.
    for (Node& n : placements)
        if (Inside(n, x1, y1, x2, y2))
            n.kind = kind;
    ProcessGroundUnitLayer();
    return true;
}

bool GroundUnitLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx,
                                                double dy)
{
    // A zero offset is refused, since a copy would land exactly on its source.
    if (initialized == 0 || (dx == 0.0 && dy == 0.0))
        return false;
    Normalize(x1, y1, x2, y2);
    for (auto it = placements.begin(); it != placements.end(); ++it)
    {
        if (!Inside(*it, x1, y1, x2, y2))
            continue;
        if (move)
        {
            it->x += dx;
            it->y += dy;
            continue;
        }
        // The copy drops the unit pointer so that the pass starts a unit of its own; otherwise two
        // placements would steer the same one. It still carries the source's box and would pass
        // Inside, so the walk has to step over it or it would never end.
        Node copy = *it;
        copy.groundUnit = nullptr;
        copy.x += dx;
        copy.y += dy;
        // The walk goes on after the copy, which is not copied again.
        it = placements.insert(std::next(it), copy);
    }
    ProcessGroundUnitLayer();
    return true;
}

// Feeds each unit a standing target, with zero velocity, and then steps it. Placements without a
// unit are logged and skipped.
void GroundUnitLayer::Update(double x, double y)
{
    for (Node& n : placements)
    {
        if (n.groundUnit == nullptr)
        {
            LOG_MESSAGE("Ground unit is NULL for some reason.");
            continue;
        }
        n.groundUnit->playerX = static_cast<float>(x);
        n.groundUnit->playerY = static_cast<float>(y);
        n.groundUnit->playerVelocityX = n.groundUnit->playerVelocityY = 0.0f;
        n.groundUnit->Update();
    }
}

void GroundUnitLayer::DrawGroundUnitLayer(const ViewTransform& shownBy, double left, double right, double bottom,
                                          double top)
{
    for (Node& n : placements)
        if (n.groundUnit != nullptr && n.kind != kCleared && Overlaps(n, left, right, bottom, top))
        {
            // Enabled before each unit because the overlay functions here leave texturing off.
            glEnable(GL_TEXTURE_2D);
            n.groundUnit->Draw(shownBy);
        }
}

// Marks the four corners of every footprint box in view. Subtracting left and bottom makes the
// view's lower left corner the origin.
void GroundUnitLayer::DrawGroundUnitLayerGroundUnitNodes(double left, double right, double bottom, double top,
                                                         double)
{
    for (const Node& n : placements)
    {
        if (!Overlaps(n, left, right, bottom, top))
            continue;
        OverlayState(n.kind == kCleared);
        for (double cx : {n.boxMinX, n.boxMaxX})
            for (double cy : {n.boxMinY, n.boxMaxY})
                FilledSquare(cx - left, cy - bottom, 3.0);
    }
}

// Draws the path by its type: nothing below 2, the length axis for 2 and 3, both axes and an
// ellipse for 4 to 6, both axes and a rectangle above that. Colour and texture state come from the
// caller.
void GroundUnitLayer::DrawPathShape(const Node& n, double ox, double oy) const
{
    const uint32_t type = PathTypeOf(n);
    if (type < 2)
        return;
    auto line = [&](Manipulator a, Manipulator b) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        // The results need no check: a line is asked for only once the type is known to have both
        // of its handles.
        GetManipulatorLocation(&n, a, &ax, &ay);
        GetManipulatorLocation(&n, b, &bx, &by);
        glBegin(GL_LINES);
        glVertex2d(ax - ox, ay - oy);
        glVertex2d(bx - ox, by - oy);
        glEnd();
    };
    line(kBack, kFront);
    if (type < 4)
        return;
    line(kLeft, kRight);
    const double a = n.angle;
    auto ellipse = [&](double halfLength, double halfHeight) {
        glBegin(GL_LINE_STRIP);
        // The 33 points include both ends, so the last falls on the first and closes the strip.
        // The curve starts at the right handle, where t = 0 leaves only the across part.
        for (int i = 0; i <= 32; i++)
        {
            const double t = kTwoPi * i / 32.0;
            const double along = halfLength * std::sin(t), across = halfHeight * std::cos(t);
            glVertex2d(n.x + along * std::sin(a) + across * std::sin(a + kPi / 2.0) - ox,
                       n.y + along * std::cos(a) + across * std::cos(a + kPi / 2.0) - oy);
        }
        glEnd();
    };
    if (type <= 6)
    {
        ellipse(n.length / 2.0, n.height / 2.0);
        // Type 6 gets a second ellipse 2 units inside the first on each side, hence 4 off both
        // full sizes.
        if (type == 6)
            ellipse((n.length - 4.0) / 2.0, (n.height - 4.0) / 2.0);
        return;
    }
    // The corners are taken in order round the rectangle; another order would draw its diagonals.
    glBegin(GL_LINE_LOOP);
    for (Manipulator corner : {kFrontRight, kBackRight, kBackLeft, kFrontLeft})
    {
        double cx = 0, cy = 0;
        GetManipulatorLocation(&n, corner, &cx, &cy);
        glVertex2d(cx - ox, cy - oy);
    }
    glEnd();
}

void GroundUnitLayer::DrawGroundUnitLayerGroundUnitEdges(double left, double right, double bottom, double top)
{
    for (const Node& n : placements)
    {
        if (!Overlaps(n, left, right, bottom, top))
            continue;
        OverlayState(n.kind == kCleared);
        for (Manipulator h : {kFront, kRight, kBack, kLeft, kFrontRight, kBackRight, kBackLeft, kFrontLeft})
        {
            double hx = 0, hy = 0;
            // Handles that the path type lacks are skipped by the false result.
            if (GetManipulatorLocation(&n, h, &hx, &hy))
                FilledSquare(hx - left, hy - bottom, 4.0);
        }
        Outline(n.boxMinX - left, n.boxMinY - bottom, n.boxMaxX - left, n.boxMaxY - bottom);
        DrawPathShape(n, left, bottom);
    }
}

void GroundUnitLayer::DrawHighlightedGroundUnit(Node* node, double ox, double oy, double scale)
{
    if (node == nullptr)
        return;
    glDisable(GL_TEXTURE_2D);
    for (Manipulator h : {kFront, kRight, kBack, kLeft, kFrontRight, kBackRight, kBackLeft, kFrontLeft})
    {
        double hx = 0, hy = 0;
        if (GetManipulatorLocation(node, h, &hx, &hy))
            FilledSquare(hx - ox, hy - oy, 4.0);
    }
    // The filled frame along the inside of the footprint box, two screen units thick.
    EditingShape::HighlightFrame((node->boxMinX + node->boxMaxX) / 2.0 - ox, (node->boxMinY + node->boxMaxY) / 2.0 - oy,
                                 (node->boxMaxX - node->boxMinX) / 2.0, (node->boxMaxY - node->boxMinY) / 2.0,
                                 2.0 / EditingShape::UsableScale(scale));
    DrawPathShape(*node, ox, oy);
    // The text is shown only for a placement whose unit has a path; the frame above is drawn
    // either way.
    if (PathTypeOf(*node) < 2 || textRenderer == nullptr)
        return;
    glEnable(GL_TEXTURE_2D);
    // Zeroed so that a line never filled in, such as the description when no resource is found,
    // reads as empty and is skipped below.
    char lines[4][300] = {};
    const MResource* resource = groundUnitManager != nullptr ? groundUnitManager->GetResource(node->resourceIndex) : nullptr;
    if (resource != nullptr)
        std::snprintf(lines[0], sizeof lines[0], "%s", resource->GetResourceDescription().Data());
    std::snprintf(lines[1], sizeof lines[1], "(x,y) = (%0.1f,%0.1f)", node->x, node->y);
    // The degree sign is byte 0xA1 of the stored text encoding.
    std::snprintf(lines[2], sizeof lines[2], "Bearing %0.1f\xA1    Angle %0.1f\xA1", node->bearing * 57.29577951308232 + 0.001,
                  node->angle * 57.29577951308232 + 0.001);
    // The added 0.001 lifts values that fall just short of a rounding step: 255.9495 is shown as
    // 256.0 and not 255.9.
    std::snprintf(lines[3], sizeof lines[3], "Length %0.1f    Height %0.1f", node->length + 0.001, node->height + 0.001);
    const double vx = node->x - ox, vy = node->y - oy;
    const double offsets[4] = {80, 64, 48, 32};
    for (int i = 0; i < 4; i++)
    {
        if (lines[i][0] == 0)
            continue;
        // Every line is drawn twice, first as a shadow shifted by one unit in x and y, then the
        // text itself over it, so this order matters.
        textRenderer->DrawTextString(lines[i], kMachineFont, vx + 64 + 1, vy + offsets[i] - 1, kScreenCoordinates,
                                     kJustifyLeft, 0.0, 0.0, 0.0, 0.0, 1.0);
        textRenderer->DrawTextString(lines[i], kMachineFont, vx + 64, vy + offsets[i], kScreenCoordinates,
                                     kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0);
    }
}

// Fills the footprint box in the current colour; the caller sets the drawing state.
void GroundUnitLayer::DrawRectangleGroundUnit(const Node* node, double ox, double oy, double)
{
    if (node == nullptr)
        return;
    glBegin(GL_QUADS);
    glVertex2d(node->boxMinX - ox, node->boxMinY - oy);
    glVertex2d(node->boxMaxX - ox, node->boxMinY - oy);
    glVertex2d(node->boxMaxX - ox, node->boxMaxY - oy);
    glVertex2d(node->boxMinX - ox, node->boxMaxY - oy);
    glEnd();
}

bool GroundUnitLayer::DrawRectangleOfGroundUnits(double x1, double y1, double x2, double y2, double ox, double oy,
                                                 double unused)
{
    Normalize(x1, y1, x2, y2);
    bool drew = false;
    for (const Node& n : placements)
        if (Inside(n, x1, y1, x2, y2))
        {
            DrawRectangleGroundUnit(&n, ox, oy, unused);
            drew = true;
        }
    // The result tells the caller whether any placement lay wholly inside the rectangle.
    return drew;
}

void GroundUnitLayer::DrawGroundUnitLayerGroundUnit(const ViewTransform& shownBy, Node* node, double, double)
{
    if (node == nullptr || node->groundUnit == nullptr || node->kind == kCleared)
        return;
    glEnable(GL_TEXTURE_2D);
    node->groundUnit->Draw(shownBy);
}

bool GroundUnitLayer::DrawHighlightedGroundUnit(double px, double py, double ox, double oy, Node** node, double scale)
{
    Node* picked = nullptr;
    if (!ConvertPositionToGroundUnit(px, py, ox, oy, &picked, nullptr))
        return false;
    if (node != nullptr)
        *node = picked;
    DrawHighlightedGroundUnit(picked, ox, oy, scale);
    return true;
}

bool GroundUnitLayer::DrawGroundUnitGrid(const Node* node, double ox, double oy, double scale) const
{
    // Texturing is turned off even for a null node, which counts as success with nothing drawn.
    glDisable(GL_TEXTURE_2D);
    if (node == nullptr)
        return true;
    for (Manipulator h : {kFront, kRight, kBack, kLeft, kFrontRight, kBackRight, kBackLeft, kFrontLeft})
    {
        double hx = 0, hy = 0;
        if (GetManipulatorLocation(node, h, &hx, &hy))
            EditingShape::FilledSquare(hx - ox, hy - oy, 4.0);
    }
    const double s = EditingShape::UsableScale(scale);
    // Below a scale of 0.25 the brackets are left out, while the handles and the path are still
    // drawn.
    if (s >= 0.25)
    {
        // Each side open in its middle half, running past the corners.
        const double halfX = (node->boxMaxX - node->boxMinX) / 2.0, halfY = (node->boxMaxY - node->boxMinY) / 2.0;
        EditingShape::CornerBrackets(node->boxMinX - ox, node->boxMaxX - ox, node->boxMinY - oy, node->boxMaxY - oy,
                                     halfX / 2.0, halfY / 2.0, s < 1.0 ? 4.0 : 8.0, false);
    }
    DrawPathShape(*node, ox, oy);
    const uint32_t type = PathTypeOf(*node);
    // For these types the front and back squares also get an outline of the same 8 by 8 size.
    if (type >= 2 && type <= 5)
        for (Manipulator end : {kFront, kBack})
        {
            double ex = 0, ey = 0;
            GetManipulatorLocation(node, end, &ex, &ey);
            EditingShape::OutlineRectangle(ex - 4.0 - ox, ey - 4.0 - oy, ex + 4.0 - ox, ey + 4.0 - oy);
        }
    return true;
}

bool GroundUnitLayer::DrawGroundUnitGrid(double px, double py, double ox, double oy, double scale)
{
    Node* picked = nullptr;
    // The drawing runs only after a successful pick, and the node version returns true, so the
    // result is that of the pick.
    return ConvertPositionToGroundUnit(px, py, ox, oy, &picked, nullptr) && DrawGroundUnitGrid(picked, ox, oy, scale);
}

// Previews a move by drawing the box shifted by (dx, dy); the placement itself is not changed.
void GroundUnitLayer::DrawRectangleMovedGroundUnit(const Node* node, double dx, double dy, double ox, double oy,
                                                   double) const
{
    if (node != nullptr)
        EditingShape::MovedBox(node->boxMinX + dx - ox, node->boxMinY + dy - oy, node->boxMaxX + dx - ox,
                               node->boxMaxY + dy - oy);
}

void GroundUnitLayer::DrawRectangleOfMovedGroundUnits(double x1, double y1, double x2, double y2, double dx,
                                                      double dy, double ox, double oy, double unused) const
{
    Normalize(x1, y1, x2, y2);
    // Selects by the same test as MoveOrCopyRectangularArea, so the preview shows the placements
    // that the operation would take.
    for (const Node& n : placements)
        if (Inside(n, x1, y1, x2, y2))
            DrawRectangleMovedGroundUnit(&n, dx, dy, ox, oy, unused);
}
