// The map editor's operations on the decoration layer: picking the handle of
// a decoration (its centre or a corner), dragging (moving by the centre,
// turning by a corner), adding, changing sprite, colour or shadow, filling,
// moving and copying the decorations inside a rectangle, the shadow pass and
// the overlays. A decoration is inside a rectangle when its bounds (which
// include the shadow offset) lie wholly within it.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "EditingShape.h"
#include "ExtraLayer.h"
#include "SpriteImage.h"
#include "TextRenderer.h"

using Node = ExtraLayer::ExtraLayerSprite;
using EditingShape::Rectangle;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Inclusive or strict edges are decided by Holds alone, and the rectangle operations below select
// through this one test, so an edit and its preview take the same decorations.
bool Inside(const Rectangle& r, const Node& n)
{
    return r.Holds(n.left, n.right, n.bottom, n.top);
}

// Overlap test, looser than Inside: a decoration that reaches even one edge of the view counts.
// Its bounds are used, not its turned frame, so nothing is rotated just to be rejected.
bool InView(const Node& n, double left, double right, double bottom, double top)
{
    return n.right >= left && n.left <= right && n.top >= bottom && n.bottom <= top;
}

// The local offset of a handle before rotation.
void LocalOffset(const Node& n, ExtraLayer::Manipulator m, double* a, double* b)
{
    // Seen with y upwards, corner 1 is top right and the numbers run clockwise: bottom right,
    // bottom left, top left. The angles in SetNewSpritePosition depend on this assignment. The
    // default case gives the centre a zero offset, so ToWorld then returns the decoration's own
    // position.
    const double w = n.halfWidth, h = n.halfHeight;
    switch (m)
    {
    case ExtraLayer::kCorner1: *a = w, *b = h; break;
    case ExtraLayer::kCorner2: *a = w, *b = -h; break;
    case ExtraLayer::kCorner3: *a = -w, *b = -h; break;
    case ExtraLayer::kCorner4: *a = -w, *b = h; break;
    default: *a = *b = 0; break;
    }
}

// A local offset in the world: the frame turned clockwise by the rotation.
void ToWorld(const Node& n, double a, double b, double* x, double* y)
{
    // With a rotation of a quarter turn, c is 0 and s is 1, so the local point (10, 0) lands at
    // (n.x, n.y - 10): what pointed right now points down.
    const double c = std::cos(n.rotation), s = std::sin(n.rotation);
    *x = n.x + a * c + b * s;
    *y = n.y - a * s + b * c;
}

// In this order the corners go round the frame, which the GL_QUADS and GL_LINE_LOOP drawing needs;
// swapping two of them would give a crossed shape.
constexpr ExtraLayer::Manipulator kCorners[] = {ExtraLayer::kCorner1, ExtraLayer::kCorner2, ExtraLayer::kCorner3,
                                                ExtraLayer::kCorner4};

// Takes world coordinates from ToWorld and subtracts the view origin (ox, oy) afterwards, so the
// rotation is worked out about the true centre.
void CornerSquares(const Node& n, double ox, double oy, double half)
{
    for (ExtraLayer::Manipulator m : kCorners)
    {
        double a, b, x, y;
        LocalOffset(n, m, &a, &b);
        ToWorld(n, a, b, &x, &y);
        EditingShape::FilledSquare(x - ox, y - oy, half);
    }
}

unsigned short FrameOf(const Node& n)
{
    // The fraction is cut off, so 2.9 draws frame 2. A negative or NaN value gives frame 0, and so
    // does 65536 or more, which would not fit the 16-bit result.
    const float frame = std::max(0.0f, n.currentFrame);
    return frame < 65536.0f ? static_cast<unsigned short>(frame) : 0;
}

} // namespace

// For an edit of a single decoration. The trim works on the list that holds the node, so the
// callers here do not touch the node after this call. Loops over the list must call ProcessSprite
// instead and trim once at the end, as AssignShadowToArea does.
void ExtraLayer::ProcessExtraLayerSprite(Node& node)
{
    ProcessSprite(node);
    TrimSpriteList();
}

void ExtraLayer::RotatedFrame(const Node& n, double x, double y)
{
    // A copy with its centre replaced lets LocalOffset and ToWorld turn the frame about (x, y)
    // while the decoration itself stays where it is. Callers pass a position from which the view
    // origin is already subtracted.
    Node at = n;
    at.x = static_cast<float>(x), at.y = static_cast<float>(y);
    glBegin(GL_QUADS);
    for (Manipulator m : kCorners)
    {
        double a, b, wx, wy;
        LocalOffset(at, m, &a, &b);
        ToWorld(at, a, b, &wx, &wy);
        glVertex2d(wx, wy);
    }
    glEnd();
}

// Gives world coordinates, and either output may be null. On false nothing is written. The range
// test relies on kCorner4 being the highest handle value that is accepted.
bool ExtraLayer::GetManipulatorLocation(const Node* node, Manipulator m, double* x, double* y) const
{
    if (node == nullptr || m == kNoManipulator || m > kCorner4)
        return false;
    double a, b, wx, wy;
    LocalOffset(*node, m, &a, &b);
    ToWorld(*node, a, b, &wx, &wy);
    if (x != nullptr)
        *x = wx;
    if (y != nullptr)
        *y = wy;
    return true;
}

bool ExtraLayer::ConvertPositionToSprite(double x, double y, double ox, double oy, Node** node, Manipulator* m)
{
    if (initialized == 0 || sprites.empty())
        return false;
    // The point comes in relative to the view, so the origin is added before comparing it with
    // handles in world coordinates. Each decoration offers its four corners and its centre.
    // Distance is measured to these points and not to the area, so a click inside a large
    // decoration but far from its handles picks nothing.
    const auto best = EditingShape::PickNearest(sprites, x + ox, y + oy, [this](Node& n, auto offer) {
        for (Manipulator h : {kCorner1, kCorner2, kCorner3, kCorner4, kCenter})
        {
            double hx, hy;
            if (GetManipulatorLocation(&n, h, &hx, &hy))
                offer(h, hx, hy);
        }
    });
    // Both sides are squared distances, which saves the root; a handle exactly at the reach still
    // counts. The outputs are written only after this test, so a miss leaves the caller's
    // variables alone.
    if (best.item == nullptr || best.distanceSquared > EditingShape::kPickReachSquared)
        return false;
    if (node != nullptr)
        *node = best.item;
    if (m != nullptr)
        *m = static_cast<Manipulator>(best.handle);
    return true;
}

bool ExtraLayer::ConvertPositionToSpritePosition(double x, double y, double ox, double oy, double, double* spriteX,
                                                 double* spriteY)
{
    Node* n = nullptr;
    // The order of the && matters: n is set only when the pick succeeds, and ViewPositionOf must
    // not run before that. The unnamed parameter has no effect, so the pick reach does not change
    // with it.
    return ConvertPositionToSprite(x, y, ox, oy, &n, nullptr) && EditingShape::ViewPositionOf(n, ox, oy, spriteX, spriteY);
}

bool ExtraLayer::SetNewSpritePosition(Node* node, double x, double y, Manipulator m)
{
    // The pointer may have been kept by the caller since an earlier pick, so it is looked up in
    // the list before anything is written through it.
    if (initialized == 0 || !EditingShape::Holds(sprites, node))
        return false;
    // Here (x, y) is in world coordinates, with no view origin to add. Dragging the centre keeps
    // the rotation, and dragging a corner keeps the position.
    if (m == kCenter)
        node->x = static_cast<float>(x), node->y = static_cast<float>(y);
    else if (m >= kCorner1 && m <= kCorner4)
    {
        // The frame turns so that the dragged corner points at (x, y).
        const double alpha = std::atan2(node->height, node->width);
        // Unturned, the corners lie at the angles alpha, -alpha, pi + alpha and pi - alpha from
        // the centre. Turning clockwise by r lowers such an angle by r, so r is the corner's own
        // angle minus phi. For a square frame alpha is pi/4; dragging corner 1 to a point straight
        // right of the centre gives phi 0 and a rotation of pi/4.
        const double phi = std::atan2(y - node->y, x - node->x);
        double rotation = m == kCorner1 ? alpha - phi
                          : m == kCorner2 ? -alpha - phi
                          : m == kCorner3 ? kPi + alpha - phi
                                          : kPi - alpha - phi;
        // One correction is enough: with alpha from 0 to pi/2 and phi from -pi to pi, the four
        // formulas stay between -3pi/2 and 5pi/2, less than a full turn outside the wanted range.
        if (rotation < 0)
            rotation += kTwoPi;
        else if (rotation >= kTwoPi)
            rotation -= kTwoPi;
        node->rotation = static_cast<float>(rotation);
    }
    ProcessExtraLayerSprite(*node);
    return true;
}

bool ExtraLayer::AddNewSprite(uint32_t resourceID, double x, double y, double ox, double oy, int16_t shadowX,
                              int16_t shadowY)
{
    // The view origin is added here because decorations are kept in world coordinates. The four
    // 255s give the new decoration a plain white, opaque colour.
    return AddNewSpriteWithProperties(static_cast<float>(x + ox), static_cast<float>(y + oy), 0.0f, resourceID, 255,
                                      255, 255, 255, shadowX, shadowY);
}

bool ExtraLayer::SetSpriteProperties(Node* node, uint32_t resourceID, uint8_t red, uint8_t green, uint8_t blue,
                                     uint8_t alpha)
{
    // Refuses a pointer that is no longer in the list. The sprite number is stored before the
    // processing so that the processing sees the new one.
    if (initialized == 0 || !EditingShape::Holds(sprites, node))
        return false;
    node->resourceID = resourceID;
    node->red = red, node->green = green, node->blue = blue, node->alpha = alpha;
    ProcessExtraLayerSprite(*node);
    return true;
}

bool ExtraLayer::SetNewSpriteColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y,
                                   double ox, double oy)
{
    Node* node = nullptr;
    // The pick already fails for an uninitialized or empty layer, and the node it returns comes
    // from the list, so neither check is repeated here.
    if (!ConvertPositionToSprite(x, y, ox, oy, &node, nullptr))
        return false;
    node->red = red, node->green = green, node->blue = blue, node->alpha = alpha;
    ProcessExtraLayerSprite(*node);
    return true;
}

void ExtraLayer::GetSpriteColor(const Node* node, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha) const
{
    // Without a node or an initialized layer the outputs keep their old values, and there is no
    // result to tell the caller, who should preset them.
    if (initialized == 0 || node == nullptr)
        return;
    if (red != nullptr)
        *red = node->red;
    if (green != nullptr)
        *green = node->green;
    if (blue != nullptr)
        *blue = node->blue;
    if (alpha != nullptr)
        *alpha = node->alpha;
}

bool ExtraLayer::ConvertRectangleToSpriteLocations(double x1, double y1, double x2, double y2) const
{
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    // Answers only whether some decoration lies inside, stopping at the first hit. An empty list
    // gives false, which also covers a layer with nothing loaded.
    return std::any_of(sprites.begin(), sprites.end(), [&](const Node& n) { return Inside(r, n); });
}

bool ExtraLayer::AssignShadowToArea(double x1, double y1, double x2, double y2, double shadowX, double shadowY)
{
    if (initialized == 0)
        return false;
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    // The trim waits until the walk is over, so that the list does not change under the loop.
    // Since the bounds include the shadow offset, a decoration given a long shadow may no longer
    // count as inside the same rectangle on the next call.
    const bool changed = EditingShape::ForEachInside(
        sprites, [&](const Node& n) { return Inside(r, n); },
        [&](Node& n) {
            n.shadowX = static_cast<float>(shadowX);
            n.shadowY = static_cast<float>(shadowY);
            ProcessSprite(n);
        });
    TrimSpriteList();
    return changed;
}

bool ExtraLayer::FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2)
{
    if (initialized == 0)
        return false;
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    // Changing the number leaves the bounds alone, so the selection does not depend on the order
    // of the list. The whole layer is then processed once. The result is true even when nothing
    // lay inside, unlike that of AssignShadowToArea.
    for (Node& n : sprites)
        if (Inside(r, n))
            n.resourceID = resourceID;
    ProcessExtraLayer();
    return true;
}

bool ExtraLayer::MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx,
                                           double dy)
{
    // A zero displacement is refused: a move would change nothing, and a copy would land exactly
    // on its original. One zero component is fine.
    if (initialized == 0 || (dx == 0.0 && dy == 0.0))
        return false;
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    EditingShape::MoveOrCopyItems(
        sprites, move, [&](const Node& n) { return Inside(r, n); },
        [&](Node& n) {
            // The sum is formed in double and narrowed once. The bounds still describe the old
            // place after this, which is why the layer is processed before returning.
            n.x = static_cast<float>(n.x + dx);
            n.y = static_cast<float>(n.y + dy);
        },
        [](Node&) {});
    ProcessExtraLayer();
    return true;
}

void ExtraLayer::DrawExtraLayerSpriteShadow(const Node* node, double ox, double oy) const
{
    if (node == nullptr || node->resourceID == kRemoved || node->sprite == nullptr)
        return;
    // Integer arithmetic keeps the shadow just under half as strong as the decoration: alpha 255
    // gives 32385 / 256 = 126, and alpha 128 gives 63. Under the blending set by
    // DrawExtraLayerShadow only this alpha counts, since the source colour is multiplied by zero.
    glColor4ub(255, 255, 255, static_cast<GLubyte>(node->alpha * 127 / 256));
    node->sprite->RenderImage(node->x + node->shadowX - ox, node->y + node->shadowY - oy, FrameOf(*node),
                              node->rotation, 1.0, 1.0);
}

void ExtraLayer::DrawExtraLayerShadow(double left, double right, double bottom, double top, double marginX,
                                      double marginY) const
{
    // The framebuffer under the sprite's opaque texels is darkened; nothing is added.
    glEnable(GL_BLEND);
    // With GL_ZERO for the source, each pixel is scaled by one minus the source alpha. At the
    // strongest shadow alpha, 126 of 255, about half of the pixel's brightness remains.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    // The margins widen only the test of what is drawn. The drawing itself is still placed
    // relative to the unwidened left and bottom edges.
    for (const Node& n : sprites)
        if (n.hasShadow == 1 && InView(n, left - marginX, right + marginX, bottom - marginY, top + marginY))
            DrawExtraLayerSpriteShadow(&n, left, bottom);
    // The shadow state must not leak into later drawing: DrawExtraLayerSprite sets no blending or
    // texture mode itself and needs GL_MODULATE for its colour to tint the sprite.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void ExtraLayer::DrawExtraLayerSprite(const Node* node, double ox, double oy) const
{
    if (node == nullptr || node->resourceID == kRemoved || node->sprite == nullptr)
        return;
    glColor4ub(node->red, node->green, node->blue, node->alpha);
    node->sprite->RenderImage(node->x - ox, node->y - oy, FrameOf(*node), node->rotation, 1.0, 1.0);
}

void ExtraLayer::DrawExtraLayerSpriteEdges(double left, double right, double bottom, double top) const
{
    EditingShape::IndicatorState();
    for (const Node& n : sprites)
        if (InView(n, left, right, bottom, top))
        {
            // Removed decorations still in the list are outlined too, in the colour
            // IndicatorColour gives them, although the sprite and shadow drawing skip them.
            EditingShape::IndicatorColour(n.resourceID == kRemoved);
            glBegin(GL_LINE_LOOP);
            for (Manipulator m : kCorners)
            {
                double a, b, x, y;
                LocalOffset(n, m, &a, &b);
                ToWorld(n, a, b, &x, &y);
                glVertex2d(x - left, y - bottom);
            }
            glEnd();
        }
}

void ExtraLayer::DrawExtraLayerSpriteNodes(double left, double right, double bottom, double top, double) const
{
    EditingShape::IndicatorState();
    for (const Node& n : sprites)
        if (InView(n, left, right, bottom, top))
        {
            EditingShape::IndicatorColour(n.resourceID == kRemoved);
            // The highlight and the grid pass 4.0 here, so a selected decoration's corners stand
            // out from these.
            CornerSquares(n, left, bottom, 3.0);
        }
}

// Fills the caller's buffer, cutting a long name to fit; a null or empty buffer is left alone. A
// decoration without a sprite is named by its number.
void ExtraLayer::HighlightedSpriteName(const Node& sprite, char* text, size_t size)
{
    if (text == nullptr || size == 0)
        return;
    if (sprite.sprite == nullptr)
    {
        std::snprintf(text, size, "Sprite %u", sprite.resourceID);
        return;
    }
    // The record's name field is padded with spaces.
    std::snprintf(text, size, "%s", sprite.sprite->spriteName.Data());
    // Cuts from the end and stops at the first character that is not a space, so spaces within a
    // name survive. A name made up of spaces becomes an empty string.
    for (size_t length = std::strlen(text); length > 0 && text[length - 1] == ' '; --length)
        text[length - 1] = 0;
}

bool ExtraLayer::DrawHighlightedSprite(const Node* node, double ox, double oy, double scale) const
{
    if (node == nullptr)
        return true;
    glDisable(GL_TEXTURE_2D);
    CornerSquares(*node, ox, oy, 4.0);
    // The border: four quads between the frame and the frame inset by two
    // screen units, turned with the decoration.
    const double inset = 2.0 / EditingShape::UsableScale(scale);
    const double w = node->halfWidth, h = node->halfHeight;
    // Held at zero so that the inner frame of a tiny decoration cannot turn inside out: a half
    // width of 3 with an inset of 4 gives 0, and the border simply fills the frame.
    const double iw = std::max(0.0, w - inset), ih = std::max(0.0, h - inset);
    const double outer[4][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    const double inner[4][2] = {{-iw, -ih}, {iw, -ih}, {iw, ih}, {-iw, ih}};
    glBegin(GL_QUADS);
    for (int side = 0; side < 4; ++side)
    {
        const int next = (side + 1) % 4;
        // Outer and inner corners with the same index belong together. Going along the outer edge
        // and back along the inner one keeps each quad uncrossed, and the modulo joins the last
        // side to corner 0.
        for (const double* corner : {outer[side], outer[next], inner[next], inner[side]})
        {
            double x, y;
            ToWorld(*node, corner[0], corner[1], &x, &y);
            glVertex2d(x - ox, y - oy);
        }
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    // The labels stand 64 units right of the centre, 16 units apart from Y + 80 down to Y. These
    // distances are not divided by the scale, unlike the border's inset.
    const double X = node->x - ox + 64, Y = node->y - oy;
    // One buffer serves the labels in turn, so each must be drawn before the next is formatted.
    char line[300];
    HighlightedSpriteName(*node, line, sizeof line);
    EditingShape::ShadowedLabel(textRenderer, line, X, Y + 80, 1, 1, 1);
    std::snprintf(line, sizeof line, "(x,y) = (%0.1f,%0.1f)", node->x, node->y);
    EditingShape::ShadowedLabel(textRenderer, line, X, Y + 64, 1, 1, 0);
    std::snprintf(line, sizeof line, "Size %0.1f x %0.1f", node->width, node->height);
    EditingShape::ShadowedLabel(textRenderer, line, X, Y + 48, 1, 1, 0);
    // The degree sign is byte 0xA1 of the stored text encoding.
    std::snprintf(line, sizeof line, "Angle %0.1f\xA1", node->rotation * 57.29577951308232);
    EditingShape::ShadowedLabel(textRenderer, line, X, Y + 32, 1, 1, 0);
    if (node->hasShadow == 1)
        std::snprintf(line, sizeof line, "Shadow (%0.1f,%0.1f)", node->shadowX, node->shadowY);
    else
        std::snprintf(line, sizeof line, "No shadow");
    EditingShape::ShadowedLabel(textRenderer, line, X, Y + 16, 1, 1, 0);
    std::snprintf(line, sizeof line, "Color %d %d %d %d", node->red, node->green, node->blue, node->alpha);
    EditingShape::ShadowedLabel(textRenderer, line, X, Y, 1, 1, 0);
    return true;
}

bool ExtraLayer::DrawHighlightedSprite(double x, double y, double ox, double oy, Node** node, double scale)
{
    Node* n = nullptr;
    // The caller's node is written only on a hit; after a miss it still holds its earlier value.
    if (!ConvertPositionToSprite(x, y, ox, oy, &n, nullptr))
        return false;
    if (node != nullptr)
        *node = n;
    return DrawHighlightedSprite(n, ox, oy, scale);
}

bool ExtraLayer::DrawSpriteGrid(const Node* node, double ox, double oy, double scale) const
{
    if (node == nullptr)
        return true;
    glDisable(GL_TEXTURE_2D);
    CornerSquares(*node, ox, oy, 4.0);
    const double s = EditingShape::UsableScale(scale);
    // Below a quarter scale the corner squares stand alone, without the lines.
    if (s < 0.25)
        return true;
    // On each edge's line, from e beyond each corner to half-way between the
    // corner and the edge's middle.
    const double e = s < 1.0 ? 4.0 : 8.0;
    const double w = node->halfWidth, h = node->halfHeight;
    glBegin(GL_LINES);
    // The signs choose the corner, and each corner gets two lines. With w 32, h 16 and e 8, the
    // top right corner gets (40, 16) to (16, 16) and (32, 24) to (32, 8) before rotation.
    for (double sa : {-1.0, 1.0})
        for (double sb : {-1.0, 1.0})
        {
            const double ends[4][2] = {{sa * (w + e), sb * h}, {sa * w / 2.0, sb * h},
                                       {sa * w, sb * (h + e)}, {sa * w, sb * h / 2.0}};
            for (const auto& end : ends)
            {
                double x, y;
                ToWorld(*node, end[0], end[1], &x, &y);
                glVertex2d(x - ox, y - oy);
            }
        }
    glEnd();
    return true;
}

bool ExtraLayer::DrawSpriteGrid(double x, double y, double ox, double oy, double scale)
{
    Node* n = nullptr;
    return ConvertPositionToSprite(x, y, ox, oy, &n, nullptr) && DrawSpriteGrid(n, ox, oy, scale);
}

void ExtraLayer::DrawRectangleSprite(const Node* node, double ox, double oy, double) const
{
    // Sets no colour or texture state, so the quad is drawn with whatever the caller has set.
    if (node != nullptr)
        RotatedFrame(*node, node->x - ox, node->y - oy);
}

bool ExtraLayer::DrawRectangleOfSprites(double x1, double y1, double x2, double y2, double ox, double oy,
                                        double scale) const
{
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    return EditingShape::ForEachInside(
        sprites, [&](const Node& n) { return Inside(r, n); },
        [&](const Node& n) { DrawRectangleSprite(&n, ox, oy, scale); });
}

void ExtraLayer::DrawRectangleMovedSprite(const Node* node, double dx, double dy, double ox, double oy, double) const
{
    if (node == nullptr)
        return;
    // The displacement goes into the drawing only; the decoration keeps its position until
    // MoveOrCopyRectangularArea is called.
    const double x = node->x + dx - ox, y = node->y + dy - oy;
    EditingShape::IndicatorState();
    glColor4ub(0, 255, 255, 63);
    RotatedFrame(*node, x, y);
    // Stands before the early return so that texturing is on again whether or not there is a
    // sprite to draw.
    glEnable(GL_TEXTURE_2D);
    // A decoration whose sprite is gone shows only its preview quad.
    if (node->sprite == nullptr)
        return;
    glColor4ub(node->red, node->green, node->blue, node->alpha);
    node->sprite->RenderImage(x, y, FrameOf(*node), node->rotation, 1.0, 1.0);
}

void ExtraLayer::DrawRectangleOfMovedSprites(double x1, double y1, double x2, double y2, double dx, double dy,
                                             double ox, double oy, double scale) const
{
    // Selects by the bounds at the old place, with the same test as MoveOrCopyRectangularArea, so
    // the preview shows what that call would take.
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    EditingShape::ForEachInside(
        sprites, [&](const Node& n) { return Inside(r, n); },
        [&](const Node& n) { DrawRectangleMovedSprite(&n, dx, dy, ox, oy, scale); });
}
