/*
 * Shows the map as a small box in the display's top right corner, with a line that sweeps back and
 * forth across it. Each update moves the line, ages the existing pings and then adds new ones for
 * objects whose x lies in the strip the line has just crossed; these fade until the next pass. The
 * pings sit in a fixed array of slots, and a new one is dropped when no slot is free. Initialize
 * works out the box and the scale that turns map units into radar pixels, and Update and Draw do
 * nothing until it has succeeded.
 */
#include "Radar.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "GameControl.h"
#include "Logger.h"
#include "PlayerAircraftList.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteQuadBatch.h"
#include "TextRenderer.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Drawn at full size on displays this wide or wider.
constexpr double kFullSizeWidth = 1600.0;
constexpr double kFullSize = 256.0;
constexpr double kEdgeGap = 4.0;
// The sweep runs its half turn (edge to edge) in 2/3 s; the blips spin a
// quarter turn per second.
constexpr double kSweepRate = 3.0 * kPi / 2.0;
constexpr double kSpinRate = kPi / 2.0;
// Radar pixels between the dots of a wall.
constexpr double kWallDotSpacing = 8.0;
constexpr TextRendererFontType kLabelFont = kMiniOrangeFont;

// A point of a kind, pinged as its kind's blips say.
void PingObject(void* context, const RadarBlips& blips, const RadarObject& object)
{
    // The context is the radar itself, passed as `this` by PingFamilies.
    Radar& r = *static_cast<Radar*>(context);
    switch (blips.shape)
    {
    // A variant frame of 0 means the kind has none, so its objects keep the ordinary frame.
    case RadarBlipShape::Point:
        r.PingPoint(object.x, object.y,
                    object.variant == 1 && blips.variantFrame != 0 ? blips.variantFrame : blips.frame);
        break;
    case RadarBlipShape::Circle:
        r.PingPoint(object.x, object.y, r.CircleFrame(object.radius, blips.frame, blips.variantFrame));
        break;
    case RadarBlipShape::Wall:
        r.PingWall(object.x, object.y, object.endX, object.endY);
        break;
    case RadarBlipShape::None:
        break;
    }
}

} // namespace

Radar::Radar() = default;

Radar::~Radar() = default;

void Radar::Forget()
{
    // Update and Draw stay idle from here until Initialize succeeds again; the sprites are only
    // let go of, not deleted.
    initialized = 0;
    blipSprite = gridSprite = picture = nullptr;
}

double Radar::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

bool Radar::Initialize(uint32_t blipSpriteID, uint32_t gridSpriteID, double width, double height, double panelW,
                       double panelH, double minX, double maxX, double minY, double maxY, uint32_t mapPictureID)
{
    // Cleared first, so that any failure below leaves the radar off even if it was running before.
    initialized = 0;
    spriteManager = SpriteManager::spriteManager;
    // The clock, the aircraft list and the game control must be set before this call; the sprite
    // manager and the text renderer are fetched here.
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the radar.");
        return false;
    }
    textRenderer = TextRenderer::textRenderer;
    if (spriteManager == nullptr || playerAircraftList == nullptr ||
        textRenderer == nullptr || gameControl == nullptr)
        return false;
    blipSprite = spriteManager->GetSpriteFromResourceID(blipSpriteID);
    gridSprite = spriteManager->GetSpriteFromResourceID(gridSpriteID);
    if (blipSprite == nullptr || gridSprite == nullptr)
        return false;

    displayWidth = width;
    displayHeight = height;
    panelWidth = panelW;
    panelHeight = panelH;
    mapMinX = minX;
    mapMaxX = maxX;
    mapMinY = minY;
    mapMaxY = maxY;
    mapWidth = maxX - minX;
    mapHeight = maxY - minY;
    spinAngle = 0.0;
    pictureID = mapPictureID;
    // May be null: the radar then uses a plain box instead of a picture.
    picture = spriteManager->GetSpriteFromResourceID(mapPictureID);
    // A map without extent has no scale: the radar stays off rather than
    // dividing by nothing.
    if (!(mapWidth > 0.0) || !(mapHeight > 0.0))
    {
        LOG_MESSAGE("The radar cannot show a map without width or height.");
        return false;
    }

    // A display 800 wide gives half size; above 1600 the radar grows no further.
    const double k = std::fmin(width / kFullSizeWidth, 1.0);
    pictureScale = k;
    if (picture == nullptr)
    {
        const double side = kFullSize * k;
        // The smaller ratio makes the whole map fit. A 4000 by 2000 map at full size gives 0.064
        // and 0.128; 0.064 is taken and the box becomes 256 by 128.
        scale = std::fmin(side / mapWidth, side / mapHeight);
        right = width - kEdgeGap;
        top = height - kEdgeGap;
        left = right - scale * mapWidth;
        bottom = top - scale * mapHeight;
    }
    else
    {
        // The square picture cut down to the map's proportions, centred on the box.
        double marginX = 0.0, marginY = 0.0;
        // The margin is what the shorter side leaves over at each end. For a 4000 by 2000 map and
        // a half width of 128 it is 0.5 * 128 = 64, so 128 of the picture's 256 pixels of height
        // remain.
        if (mapWidth > mapHeight)
            marginY = (1.0 - mapHeight / mapWidth) * picture->halfScaledFrameWidth;
        else
            marginX = (1.0 - mapWidth / mapHeight) * picture->halfScaledFrameHeight;
        marginX *= k;
        marginY *= k;
        const double imageWidth = k * picture->scaledWidth, imageHeight = k * picture->scaledHeight;
        // Taken from the width alone; it holds for the height too because the picture is square.
        scale = (imageWidth - 2.0 * marginX) / mapWidth;
        right = width - kEdgeGap;
        top = height - kEdgeGap;
        left = width - imageWidth + 2.0 * marginX - kEdgeGap;
        bottom = height - imageHeight + 2.0 * marginY - kEdgeGap;
        pictureX = width - imageWidth / 2.0 + marginX - kEdgeGap;
        pictureY = height - imageHeight / 2.0 + marginY - kEdgeGap;
    }
    // Needs the box's edges, since the grid's texture coordinates are derived from them.
    SetUpNewRadar();
    initialized = 1;
    return true;
}

void Radar::SetUpNewRadar()
{
    for (Ping& ping : pings)
        ping = Ping{};
    sweepPhase = 0.0;
    gridLeft = 0.0;
    gridBottom = 0.0;
    // One texture unit per grid sprite width: a box 256 wide with a sprite 32 wide gives 8. A
    // sprite without width gives 0 instead of a division by zero.
    gridRight = gridSprite != nullptr && gridSprite->width != 0 ? (right - left) / gridSprite->width : 0.0;
    gridTop = gridSprite != nullptr && gridSprite->height != 0 ? (top - bottom) / gridSprite->height : 0.0;
    sweepMinX = sweepMaxX = 0.0;
}

void Radar::Update()
{
    if (initialized == 0)
        return;
    UpdateNewRadar();
}

void Radar::UpdateNewRadar()
{
    const double dt = videoTimer->FrameDuration();
    const double now = Now();

    const double previous = sweepPhase;
    // A full turn takes 4/3 s, so for any shorter frame one subtraction brings the phase back into
    // range.
    double phase = previous + dt * kSweepRate;
    if (phase >= kTwoPi)
        phase -= kTwoPi;
    sweepPhase = phase;
    const double halfWidth = mapWidth / 2.0;
    // The cosine turns the steadily growing phase into a back and forth motion: phase 0 is the
    // map's right edge, pi its left edge and pi / 2 the middle.
    const double x0 = mapMinX + halfWidth * (Trigonometry::Cos(previous) + 1.0);
    const double x1 = mapMinX + halfWidth * (Trigonometry::Cos(phase) + 1.0);
    // The line runs leftwards in one half turn and rightwards in the other, so the two ends have
    // to be sorted.
    sweepMinX = std::fmin(x0, x1);
    sweepMaxX = std::fmax(x0, x1);
    sweepLineX = left + scale * x1;

    // Ageing comes before the new pings, so that slots expiring now can be used again in this same
    // step.
    for (Ping& ping : pings)
    {
        if (ping.active == 0)
            continue;
        if (now >= ping.endTime)
            ping.active = 0;
        else
            ping.intensity = 1.0 - (now - ping.startTime) * ping.inverseDuration;
    }

    spinAngle += dt * kSpinRate;
    if (spinAngle >= kTwoPi)
        spinAngle -= kTwoPi;

    // Comes last because PingPoint tests against the strip set above.
    PingFamilies();
}

void Radar::PingFamilies()
{
    if (sources.visit != nullptr && sources.owner != nullptr)
        sources.visit(*sources.owner, &PingObject, this);
    // The player's blip sits at the world origin while no aircraft is controlled.
    const PlayerAircraft* aircraft = playerAircraftList != nullptr ? playerAircraftList->controlledAircraft : nullptr;
    PingPoint(aircraft != nullptr ? aircraft->x : 0.0, aircraft != nullptr ? aircraft->y : 0.0, kBlipPlayer);
    if (warpPointShown != 0)
        PingPoint(warpPointX, warpPointY, kBlipWarpPoint);
}

void Radar::PingPoint(double worldX, double worldY, int16_t frame, double angle)
{
    // Only x decides whether the line has reached the point; y matters just for the box test
    // below.
    if (worldX < sweepMinX || worldX > sweepMaxX)
        return;
    const double x = RadarX(worldX), y = RadarY(worldY);
    if (InsideBox(x, y))
        AddNewRadarParticle(x, y, frame, 1.0, angle);
}

int16_t Radar::CircleFrame(double r, int16_t smallest, int16_t largest) const
{
    // Half the radius in radar pixels, cut to a whole number, picks the frame: at scale 0.064 a
    // radius of 100 gives 3.2, hence the third frame after the smallest.
    const double step = std::trunc(0.5 * scale * r);
    // Compared before the cast, so a huge step never reaches the 16-bit conversion; written as a
    // negation, it sends a NaN to the largest frame as well.
    if (!(step < static_cast<double>(largest - smallest)))
        return largest;
    return static_cast<int16_t>(smallest + (step > 0.0 ? static_cast<int16_t>(step) : 0));
}

void Radar::PingWall(double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = scale * std::sqrt(dx * dx + dy * dy);
    const double n = std::trunc(length / kWallDotSpacing);
    // Walls shorter than one spacing get no dot; the negated test also stops a NaN.
    if (!(n >= 1.0))
        return;
    const double stepX = dx / n, stepY = dy / n;
    const double angle = std::atan2(dy, dx);
    // Starts half a step in, so the dots sit evenly between the ends. A wall 30 pixels long gets 3
    // dots, 10 pixels apart, at 5, 15 and 25.
    double x = x0 + stepX / 2.0, y = y0 + stepY / 2.0;
    // More dots than there are ping slots could not be shown, and the cap keeps the cast in range.
    // The step still follows n, so a capped wall is dotted from its first end only.
    const uint32_t dots = static_cast<uint32_t>(std::fmin(n, static_cast<double>(kPingCount)));
    for (uint32_t i = 0; i < dots; ++i, x += stepX, y += stepY)
        PingPoint(x, y, kBlipWall, angle);
}

void Radar::AddNewRadarParticle(double x, double y, int16_t frame, double pingScale, double angle)
{
    // Takes the first free slot; with none free the loop runs out and the ping is dropped without
    // displacing an older one.
    for (Ping& ping : pings)
    {
        if (ping.active != 0)
            continue;
        const double now = Now();
        ping.active = 1;
        ping.startTime = now;
        ping.endTime = now + kPingLife;
        ping.inverseDuration = 1.0 / (ping.endTime - ping.startTime);
        ping.x = x;
        ping.y = y;
        ping.intensity = 1.0;
        ping.frame = frame;
        ping.scale = pingScale;
        ping.angle = angle;
        return;
    }
}

bool Radar::IsPingedOnNewRadar(double worldX, double) const
{
    // The same inclusive strip as in PingPoint, but without its box test.
    return worldX >= sweepMinX && worldX <= sweepMaxX;
}

uint32_t Radar::ActivePings() const
{
    uint32_t count = 0;
    for (const Ping& ping : pings)
        count += ping.active != 0 ? 1 : 0;
    return count;
}

void Radar::Draw() const
{
    if (initialized == 0)
        return;
    // Gathered sprites go under the box.
    sprite_quad_batch::Flush();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (picture == nullptr)
    {
        // Darkens the box by 30 % and adds a little blue.
        glColor4d(0.0, 0.0, 0.2, 0.3);
        glRectd(left, bottom, right, top);
    }
    else
    {
        glColor4d(0.0, 0.0, 0.0, 0.5);
        glRectd(left, bottom, right, top);
        glEnable(GL_TEXTURE_2D);
        picture->Draw(pictureX, pictureY, 0, 0.0, pictureScale, PlayFieldFade, 0.5);
    }
    glEnable(GL_TEXTURE_2D);
    DrawNewRadar();

    char label[320];
    // The index counts from 0, the label from 1.
    const int32_t levelIndex = gameControl != nullptr ? gameControl->levelIndex : 0;
    std::snprintf(label, sizeof label, "Level %d - %s", static_cast<int>(levelIndex + 1),
                  gameControl != nullptr ? gameControl->GetGameLevelName() : "");
    if (textRenderer != nullptr)
    {
        // The label's glyphs in one batch rather than a draw each.
        textRenderer->BeginBatch();
        textRenderer->DrawTextString(label, kLabelFont, displayWidth - 8.0, displayHeight - 12.0, kScreenCoordinates,
                                     kJustifyRight, 1.0, 1.0, 1.0, 0.0, 1.0);
        textRenderer->EndBatch();
    }
}

void Radar::DrawNewRadar() const
{
    // The grid and the sweep line go over the picture; the blips after them
    // may be gathered.
    sprite_quad_batch::Flush();
    if (gridSprite != nullptr)
    {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, gridSprite->Texture());
        glColor4d(0.6, 0.6, 0.6, 0.6);
        glBegin(GL_QUADS);
        glTexCoord2d(gridLeft, gridBottom);
        glVertex2d(left, bottom);
        glTexCoord2d(gridRight, gridBottom);
        glVertex2d(right, bottom);
        glTexCoord2d(gridRight, gridTop);
        glVertex2d(right, top);
        glTexCoord2d(gridLeft, gridTop);
        glVertex2d(left, top);
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    // Additive blending lets the two pixel wide line brighten the grid and picture instead of
    // covering them.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(0.3, 0.6, 0.3, 0.5);
    glRectd(sweepLineX - 1.0, bottom, sweepLineX + 1.0, top);
    glEnable(GL_TEXTURE_2D);
    if (blipSprite == nullptr)
        return;
    for (const Ping& ping : pings)
    {
        if (ping.active == 0)
            continue;
        // Wall dots keep the direction of their wall, while the other blips share one spin angle
        // and turn together.
        const double angle = ping.frame == kBlipWall ? ping.angle : spinAngle;
        blipSprite->Draw(ping.x, ping.y, static_cast<unsigned short>(ping.frame), angle, ping.scale, PlayFieldGlow,
                         ping.intensity);
    }
}
