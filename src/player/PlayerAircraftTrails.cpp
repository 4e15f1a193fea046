// What the player's aircraft leaves behind it: the contrail and swoosh
// ribbons and the exhaust. Each ribbon is a ring of records laid at two points
// of the aircraft every twentieth of a second while it runs fast or
// maneuvers; a contrail's edges drift apart and fade, a swoosh's narrow and
// fade. A jump of the aircraft leaves a gap in the ribbon.
#include "PlayerAircraft.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "ParticleList.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "ViewTransform.h"
#include "VideoTimer.h"

using namespace PlayerAircraftLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kContrails = PlayerAircraftKinds::kContrailRecords;
constexpr int kSwooshes = PlayerAircraftKinds::kSwooshRecords;

// One ribbon quad between a record and its predecessor.
template <typename Record>
void RibbonQuad(const ViewTransform& view, const Record& newer, const Record& older, bool second, const float colour[4])
{
    // Fade runs from 0 (full strength) to 1 (invisible). Each end of the quad gets its own alpha,
    // so the ribbon fades smoothly along its length: a colour alpha of 0.8 and a fade of 0.25 give
    // 0.6.
    const float aN = colour[3] * (1.0f - newer.fade), aO = colour[3] * (1.0f - older.fade);
    const float nax = second ? newer.edge2aX : newer.edge1aX, nay = second ? newer.edge2aY : newer.edge1aY;
    const float nbx = second ? newer.edge2bX : newer.edge1bX, nby = second ? newer.edge2bY : newer.edge1bY;
    const float oax = second ? older.edge2aX : older.edge1aX, oay = second ? older.edge2aY : older.edge1aY;
    const float obx = second ? older.edge2bX : older.edge1bX, oby = second ? older.edge2bY : older.edge1bY;
    // The corners go round the outline: newer a, newer b, older b, older a. Swapping two of them
    // would cross the quad. Each quad spans the texture once, with its t coordinate at 1 on the
    // newer end and 0 on the older.
    glColor4d(colour[0], colour[1], colour[2], aN);
    glTexCoord2d(0, 1);
    glVertex2d(view.ScreenX(nax), view.ScreenY(nay));
    glTexCoord2d(1, 1);
    glVertex2d(view.ScreenX(nbx), view.ScreenY(nby));
    glColor4d(colour[0], colour[1], colour[2], aO);
    glTexCoord2d(1, 0);
    glVertex2d(view.ScreenX(obx), view.ScreenY(oby));
    glTexCoord2d(0, 0);
    glVertex2d(view.ScreenX(oax), view.ScreenY(oay));
}

// Walks a ring from its head backwards over the pairs (i, i - 1) and draws the
// two ribbons of every live or fading record whose pair lies close together
// (a jump of the aircraft leaves a gap).
template <typename Record, int N>
void DrawRibbons(const ViewTransform& view, const Record (&ring)[N], uint32_t head, const float colour[4])
{
    glBegin(GL_QUADS);
    int i = static_cast<int>(head);
    // N records give only N - 1 pairs. The pair left out would join the oldest record to the head
    // across the ring's seam.
    for (int walked = 0; walked < N - 1; walked++)
    {
        const int previous = i == 0 ? N - 1 : i - 1;
        const Record& newer = ring[i];
        const Record& older = ring[previous];
        // Only the newer record's state decides. A record in state 0 (break or retired) or 3 (tip
        // or fully faded) draws no quad of its own, but still serves as the older end of its
        // successor's. Closeness is judged on point 1 alone, per axis: a shift of 200 in x leaves
        // a gap for both ribbons.
        if ((newer.state == 1 || newer.state == 2) && std::fabs(newer.point1X - older.point1X) < 128.0f &&
            std::fabs(newer.point1Y - older.point1Y) < 128.0f)
        {
            RibbonQuad(view, newer, older, false, colour);
            RibbonQuad(view, newer, older, true, colour);
        }
        i = previous;
    }
    glEnd();
}

// Edges of a ribbon at ±half across the heading from a laid point.
void Edges(float px, float py, float half, float headingCos, float headingSin, float* ax, float* ay, float* bx,
           float* by)
{
    *ax = px - half * headingCos;
    *ay = py + half * headingSin;
    *bx = px + half * headingCos;
    *by = py - half * headingSin;
}

// Lays a contrail record at the aircraft's two contrail points.
void LayContrail(const PlayerAircraft& a, ContrailRecord& record, const ContrailRecord& preceding, float half,
                 float now)
{
    const auto& p = a.properties;
    // Turns a point in the aircraft's own axes into world coordinates. Bank foreshortens the
    // sideways part and pitch the forward part. Heading 0 faces +y, so with no pitch the point (0,
    // 10) lands 10 above the aircraft's y.
    auto place = [&a](const float point[2], float* outX, float* outY) {
        *outX = static_cast<float>(a.x + a.bankCos * a.headingCos * point[0] + a.pitchCos * a.headingSin * point[1]);
        *outY = static_cast<float>(a.y - a.bankCos * a.headingSin * point[0] + a.pitchCos * a.headingCos * point[1]);
    };
    place(p.contrailPoint1, &record.point1X, &record.point1Y);
    place(p.contrailPoint2, &record.point2X, &record.point2Y);
    Edges(record.point1X, record.point1Y, half, a.headingCos, a.headingSin, &record.edge1aX, &record.edge1aY,
          &record.edge1bX, &record.edge1bY);
    Edges(record.point2X, record.point2Y, half, a.headingCos, a.headingSin, &record.edge2aX, &record.edge2aY,
          &record.edge2bX, &record.edge2bY);
    record.laidTime = now;
    // The record stays at full strength for 2 seconds, then UpdateContrail fades it over 1.75
    // more. At up to 20 records a second a ribbon spans about 75 records; a smaller ring would
    // overwrite ones still visible.
    record.expiryTime = now + 2.0f;
    const float wander = static_cast<float>(kPi / 32.0);
    record.driftSpeed1 = Uniform(*a.random, 5.0, 10.0);
    record.driftSpeed2 = Uniform(*a.random, 5.0, 10.0);
    // Each drift angle strays at most pi/32 (about 5.6 degrees) from the preceding record's, so
    // neighbours drift nearly alike and the ribbon wavers instead of tearing into jagged quads.
    // The preceding record's angles must therefore be set before this call.
    record.driftAngle1 = Uniform(*a.random, preceding.driftAngle1 - wander, preceding.driftAngle1 + wander);
    record.driftAngle2 = Uniform(*a.random, preceding.driftAngle2 - wander, preceding.driftAngle2 + wander);
    record.drift1X = record.driftSpeed1 * std::sin(record.driftAngle1);
    record.drift1Y = record.driftSpeed1 * std::cos(record.driftAngle1);
    record.drift2X = record.driftSpeed2 * std::sin(record.driftAngle2);
    record.drift2Y = record.driftSpeed2 * std::cos(record.driftAngle2);
}

// Steps through a ring with wrap-around: with size 4, index 3 goes on to 0.
uint32_t Advance(uint32_t index, uint32_t size)
{
    return index + 1 >= size ? 0 : index + 1;
}

// The reverse step. Zero is handled apart because the index is unsigned and 0 - 1 would wrap to a
// huge number.
uint32_t Back(uint32_t index, uint32_t size)
{
    return index == 0 ? size - 1 : index - 1;
}

} // namespace

// Prepares the trails for a newly loaded aircraft: both rings are cleared, and the values that the
// later per-frame calls rely on are derived from its record. Call it again when the record
// changes, since those values are not recomputed elsewhere here.
void AircraftTrails::Reload(const PlayerAircraft& aircraft, const SpriteManager* sprites)
{
    const PlayerAircraftPropertiesResource& p = aircraft.properties;
    exhaustRate = static_cast<float>(WorldConversions::Of(aircraft.tables).Rate(p.exhaustRate));
    for (ContrailRecord& record : contrails)
        record = ContrailRecord{};
    for (SwooshRecord& record : swooshes)
        record = SwooshRecord{};
    // The empty flags make the updates and Draw skip a ring until a ribbon is started in it.
    contrailEmpty = swooshEmpty = 1;
    contrailHead = swooshHead = 0;
    contrailLaying = swooshLaying = 0;
    // The ribbons' times are on the clock of the aircraft that flew the slot
    // before: kept, they would lay (or not) this aircraft's first ribbons.
    contrailNextTime = contrailKeepAliveTime = swooshNextTime = swooshKeepAliveTime = 0.0f;
    contrailImage = sprites != nullptr ? sprites->GetSpriteFromResourceID(contrailSpriteID) : nullptr;
    swooshImage = sprites != nullptr ? sprites->GetSpriteFromResourceID(swooshSpriteID) : nullptr;
    // The ribbons are laid by the record alone, drawn only with their image:
    // their drift draws on the world's numbers, which must not follow
    // whether the sprites' images happen to be loaded (a run without a
    // drawing context, or one after a drawn run, would play another game).
    contrailActive = p.contrailEnabled == 1;
    swooshActive = p.swooshEnabled == 1;
    // The share of its width a swoosh loses by the end of its fade: width 20 and end width 5 give
    // 0.75. A zero width would divide by zero. An end width above the start gives a negative
    // share, which UpdateSwoosh clamps so that the ribbon does not widen.
    swooshNarrowing = p.swooshWidth != 0.0f ? (p.swooshWidth - p.swooshEndWidth) / p.swooshWidth : 0.0f;
    teleported = 0;
}

// Ages the ribbons already laid, whether or not new records are being added, so a trail goes on
// fading after the aircraft slows down.
void AircraftTrails::UpdateRibbons(const PlayerAircraft& aircraft)
{
    if (contrailActive != 0)
        UpdateContrail(aircraft);
    if (swooshActive != 0)
        UpdateSwoosh(aircraft);
}
void AircraftTrails::Draw(const PlayerAircraft& aircraft, const ViewTransform& view) const
{
    if (contrailActive != 0 && contrailEmpty == 0 && contrailImage != nullptr)
    {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, contrailImage->Texture());
        // White leaves the texture's colours as they are, so only the records' fade alters the
        // contrail. The swoosh takes its colour and base alpha from the aircraft's record instead.
        const float white[4] = {1, 1, 1, 1};
        DrawRibbons(view, contrails, contrailHead, white);
    }
    if (swooshActive != 0 && swooshEmpty == 0 && swooshImage != nullptr)
    {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        // Additive blending only brightens what lies behind the swoosh; the other mode covers it
        // in proportion to alpha.
        glBlendFunc(GL_SRC_ALPHA, aircraft.properties.swooshAdditive != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, swooshImage->Texture());
        DrawRibbons(view, swooshes, swooshHead, aircraft.properties.swooshColor);
    }
}

// Called on each step while a contrail is wanted. The first call starts a new ribbon, later ones
// move the head record along with the aircraft and take a fresh slot every 0.05 seconds.
// StartContrailsAndSwooshes ends the ribbon by clearing contrailLaying.
void AircraftTrails::ActivateContrail(PlayerAircraft& aircraft)
{
    const float now = static_cast<float>(aircraft.videoTimer != nullptr ? aircraft.videoTimer->clock : 0.0);
    if (contrailLaying == 0)
    {
        contrailLaying = 1;
        contrailEmpty = 0;
        // Once begun, a contrail goes on for at least a second, so a brief burst of throttle does
        // not leave a mere stub; a teleport still cuts it short.
        contrailKeepAliveTime = now + 1.0f;
        // A break from any older ribbon, an opaque-width anchor and the tip.
        contrailHead = Advance(contrailHead, kContrails);
        contrails[contrailHead].state = 0;
        contrailHead = Advance(contrailHead, kContrails);
        ContrailRecord& anchor = contrails[contrailHead];
        anchor.state = 0;
        anchor.driftAngle1 = anchor.driftAngle2 = 0;
        // The anchor is passed as its own predecessor, which is why its angles are zeroed first.
        LayContrail(aircraft, anchor, anchor, 4.0f, now);
        // These angles replace the ones just used for the anchor's drift speeds. They do not
        // change its motion, but give the tip's random walk its starting direction.
        anchor.driftAngle1 = Uniform(*aircraft.random, kPi / 2.0, kPi);
        anchor.driftAngle2 = Uniform(*aircraft.random, kPi / 2.0, kPi);
        anchor.fade = 1;
        const ContrailRecord& previous = anchor;
        contrailHead = Advance(contrailHead, kContrails);
        ContrailRecord& tip = contrails[contrailHead];
        // The tip is a fifth of the normal width and fully faded, so the first quad tapers and
        // fades in from a narrow end.
        LayContrail(aircraft, tip, previous, 0.8f, now);
        tip.state = 3;
        tip.fade = 1;
        contrailHead = Advance(contrailHead, kContrails);
        contrailNextTime = now + 0.05f;
    }
    else if (now >= contrailNextTime)
    {
        contrailHead = Advance(contrailHead, kContrails);
        contrailNextTime = now + 0.05f;
    }
    ContrailRecord& record = contrails[contrailHead];
    // The head is laid anew on each call, so the ribbon stays attached to the aircraft and the
    // head's 2 seconds start over. It is left in place only once the head moves on.
    LayContrail(aircraft, record, contrails[Back(contrailHead, kContrails)], 4.0f, now);
    record.state = 1;
    record.fade = 0;
}

void AircraftTrails::UpdateContrail(const PlayerAircraft& aircraft)
{
    if (contrailEmpty != 0)
        return;
    const double now = aircraft.videoTimer != nullptr ? aircraft.videoTimer->clock : 0.0;
    // Without a timer the drift still advances, by a hundredth of a second per call.
    const float dt = static_cast<float>(aircraft.videoTimer != nullptr ? aircraft.videoTimer->FrameDuration() : 0.01);
    bool anyAlive = false;
    uint32_t i = contrailHead;
    for (int walked = 0; walked < kContrails; walked++)
    {
        ContrailRecord& r = contrails[i];
        // Both edges at a point move with the same velocity, so a drifting contrail shifts
        // sideways as a strip and keeps its width.
        r.edge1aX += dt * r.drift1X;
        r.edge1aY += dt * r.drift1Y;
        r.edge1bX += dt * r.drift1X;
        r.edge1bY += dt * r.drift1Y;
        r.edge2aX += dt * r.drift2X;
        r.edge2aY += dt * r.drift2Y;
        r.edge2bX += dt * r.drift2X;
        r.edge2bY += dt * r.drift2Y;
        if (r.state == 1)
        {
            anyAlive = true;
            if (now > r.expiryTime)
                r.state = 2;
        }
        // Tested separately from state 1, so a record that has just expired begins to fade in the
        // same pass. At 0.7 seconds past its expiry the fade is 0.4.
        if (r.state == 2)
        {
            r.fade = static_cast<float>((now - r.expiryTime) / 1.75);
            if (r.fade >= 1.0f)
            {
                r.fade = 1;
                r.state = 3;
                // A faded record stays at 3 as the invisible end of its successor's quad. The one
                // before it, if already at 3, is no longer needed for that and is retired to 0.
                ContrailRecord& predecessor = contrails[Back(i, kContrails)];
                if (predecessor.state == 3)
                    predecessor.state = 0;
            }
            else
                anyAlive = true;
        }
        i = Back(i, kContrails);
    }
    // With nothing live or fading, updating and drawing stop until ActivateContrail starts another
    // ribbon.
    if (!anyAlive)
        contrailEmpty = 1;
}

void AircraftTrails::ActivateSwoosh(const PlayerAircraft& aircraft)
{
    const float now = static_cast<float>(aircraft.videoTimer != nullptr ? aircraft.videoTimer->clock : 0.0);
    const float o = std::clamp(aircraft.flight.overspeed, 0.0f, 1.0f);
    // Half the ribbon's width, growing with overspeed from half to full size: a swooshWidth of 20
    // gives 5 at overspeed 0 and 10 at 1.
    const float w0 = aircraft.properties.swooshWidth * 0.5f * (0.5f + 0.5f * o);
    // Here swooshMinimumIntensity acts as a time in seconds, the fade duration at full overspeed.
    // With 0.45 and an overspeed of 0.5 the fade takes 0.05 + 0.5 * 0.4 = 0.25 seconds.
    const float fadeDuration = 0.05f + o * (aircraft.properties.swooshMinimumIntensity - 0.05f);
    auto lay = [&](SwooshRecord& r, float half) {
        float px = 0, py = 0;
        aircraft.PlaceOnAircraft(aircraft.properties.swooshPoint1[0], aircraft.properties.swooshPoint1[1], &px, &py);
        r.point1X = px;
        r.point1Y = py;
        aircraft.PlaceOnAircraft(aircraft.properties.swooshPoint2[0], aircraft.properties.swooshPoint2[1], &px, &py);
        r.point2X = px;
        r.point2Y = py;
        Edges(r.point1X, r.point1Y, half, aircraft.headingCos, aircraft.headingSin, &r.edge1aX, &r.edge1aY, &r.edge1bX,
              &r.edge1bY);
        Edges(r.point2X, r.point2Y, half, aircraft.headingCos, aircraft.headingSin, &r.edge2aX, &r.edge2aY, &r.edge2bX,
              &r.edge2bY);
        // Unlike a contrail, a swoosh has no holding time: its fade counts from the moment it was
        // laid.
        r.laidTime = r.fadeStartTime = now;
        r.fadeDuration = fadeDuration;
    };
    if (swooshLaying == 0)
    {
        swooshLaying = 1;
        swooshEmpty = 0;
        swooshKeepAliveTime = now;
        // A swoosh restarts in slots 0 to 3 rather than after the old head, overwriting what they
        // held. Slots 0 and 1 are collapsed onto the aircraft's position, the tip goes in 2 and
        // the first live record in 3.
        for (int i = 0; i < 2; i++)
        {
            SwooshRecord& r = swooshes[i];
            r = SwooshRecord{};
            r.point1X = r.point2X = static_cast<float>(aircraft.x);
            r.point1Y = r.point2Y = static_cast<float>(aircraft.y);
            r.edge1aX = r.edge1bX = r.edge2aX = r.edge2bX = static_cast<float>(aircraft.x);
            r.edge1aY = r.edge1bY = r.edge2aY = r.edge2bY = static_cast<float>(aircraft.y);
            r.laidTime = now;
            r.fade = i == 1 ? 1.0f : 0.0f;
        }
        SwooshRecord& tip = swooshes[2];
        tip.halfWidth = w0;
        // Only the laid edges are narrowed to a fifth; the tip's stored halfWidth stays at w0.
        lay(tip, 0.2f * w0);
        tip.state = 3;
        tip.fade = 1;
        swooshHead = 3;
        // The record laid next gets its own width at once rather than the
        // width its slot last held.
        swooshes[swooshHead].halfWidth = w0 * aircraft.bankCos;
        swooshNextTime = now + 0.05f;
    }
    else if (now >= swooshNextTime)
    {
        swooshHead = Advance(swooshHead, kSwooshes);
        swooshNextTime = now + 0.05f;
        // Banking narrows the swoosh, as the wings are seen more edge-on. The width is fixed when
        // a slot is taken, and laying the head again keeps it.
        swooshes[swooshHead].halfWidth = w0 * aircraft.bankCos;
    }
    SwooshRecord& head = swooshes[swooshHead];
    lay(head, head.halfWidth);
    head.state = 1;
    head.fade = 0;
}

void AircraftTrails::UpdateSwoosh(const PlayerAircraft& aircraft)
{
    if (swooshEmpty != 0)
        return;
    const double now = aircraft.videoTimer != nullptr ? aircraft.videoTimer->clock : 0.0;
    // The newest record's duration and width apply to the whole ring, so a change of speed or bank
    // reshapes the entire swoosh, not just its head. The fallback of 0.05 keeps the division below
    // from meeting zero or a negative duration.
    const SwooshRecord& newest = swooshes[swooshHead];
    const float duration = newest.fadeDuration > 0.0f ? newest.fadeDuration : 0.05f;
    const float half = newest.halfWidth;
    bool anyAlive = false;
    uint32_t i = swooshHead;
    for (int walked = 0; walked < kSwooshes; walked++)
    {
        SwooshRecord& r = swooshes[i];
        if (r.state == 1)
        {
            // A freshly laid record counts as alive even if it fades out within this same pass.
            // ActivateSwoosh clears swooshEmpty only when it starts a ribbon, so the flag must not
            // be set while one is being laid.
            anyAlive = true;
            if (now >= r.fadeStartTime)
                r.state = 2;
        }
        if (r.state == 2)
        {
            const float t = static_cast<float>((now - r.fadeStartTime) / duration);
            r.fade = std::min(t, 1.0f);
            // With a narrowing of 0.75 and t = 0.4, n is 0.7, so a half width of 10 becomes 7. The
            // edges are rebuilt around the laid points with the aircraft's present heading, so
            // older parts turn with it too.
            const float n = std::clamp(1.0f - swooshNarrowing * t, 0.0f, 1.0f);
            Edges(r.point1X, r.point1Y, n * half, aircraft.headingCos, aircraft.headingSin, &r.edge1aX, &r.edge1aY,
                  &r.edge1bX, &r.edge1bY);
            Edges(r.point2X, r.point2Y, n * half, aircraft.headingCos, aircraft.headingSin, &r.edge2aX, &r.edge2aY,
                  &r.edge2bX, &r.edge2bY);
            if (t >= 1.0f)
            {
                r.state = 3;
                SwooshRecord& predecessor = swooshes[Back(i, kSwooshes)];
                if (predecessor.state == 3)
                    predecessor.state = 0;
            }
            else
                anyAlive = true;
        }
        i = Back(i, kSwooshes);
    }
    if (!anyAlive)
        swooshEmpty = 1;
}

// Decides on each step whether each ribbon is laid. The time passed in must be on the same clock
// as the aircraft's videoTimer, because the keep-alive times compared with it are set from there.
void AircraftTrails::StartContrailsAndSwooshes(PlayerAircraft& aircraft, double now)
{
    if (aircraft.warpSpin == 1)
        return;
    const bool contrailOn =
        aircraft.maneuver != kNoManeuver || aircraft.throttle >= 1.5f || now < contrailKeepAliveTime;
    const bool swooshOn = aircraft.throttle > 1.05f || now < swooshKeepAliveTime;
    // After a teleport laying stops for one call. The next call then finds contrailLaying at 0 and
    // starts a separate ribbon instead of stretching the old one to the new place.
    if (contrailOn && contrailActive != 0 && teleported == 0)
        ActivateContrail(aircraft);
    else
        contrailLaying = 0;
    if (swooshOn && swooshActive != 0 && teleported == 0)
        ActivateSwoosh(aircraft);
    else
        swooshLaying = 0;
    // Cleared only after both ribbons have tested it, otherwise the swoosh would miss the jump.
    teleported = 0;
}

void AircraftTrails::EmitExhaust(PlayerAircraft& aircraft, double dt)
{
    const PlayerAircraftPropertiesResource& p = aircraft.properties;
    if (p.exhaustEnabled != 1 || !(aircraft.throttle > 1.0f || aircraft.maneuver == kAerobrake))
        return;
    // Fractions of a particle carry over between steps: at 50 a second and steps of 0.016, the
    // first adds 0.8 and starts none, the second reaches 1.6, starts one and leaves 0.6.
    exhaustAccumulator = static_cast<float>(exhaustAccumulator + dt * exhaustRate);
    if (exhaustAccumulator <= 0.0f)
        return;
    // A rate the record sets absurdly high starts no more than a full cluster.
    const int32_t count = exhaustAccumulator >= 1024.0f ? 1024 : static_cast<int32_t>(exhaustAccumulator);
    if (count <= 0)
        return;
    // The third emitter counts only when the second is on as well.
    const float* points[3] = {p.exhaustOffset1, p.exhaustSecondEmitter == 1 ? p.exhaustOffset2 : nullptr,
                              p.exhaustSecondEmitter == 1 && p.exhaustThirdEmitter == 1 ? p.exhaustOffset3 : nullptr};
    for (const float* point : points)
    {
        if (point == nullptr || aircraft.particleList == nullptr || p.exhaustParticleIndex == kNone)
            continue;
        float px = 0, py = 0;
        aircraft.PlaceOnAircraft(point[0], point[1], &px, &py);
        // Each emitter in use starts the full count, so a second or third one multiplies the
        // particles instead of sharing them out.
        aircraft.particleList->StartParticleCluster(static_cast<int32_t>(p.exhaustParticleIndex), count, px, py,
                                                    aircraft.heading, aircraft.velocityX, aircraft.velocityY);
    }
    // The count is deducted once, however many emitters fired. The remainder is capped so that no
    // long backlog builds up: 5000 starts 1024 and keeps 1024 of the 3976 left.
    exhaustAccumulator = std::min(exhaustAccumulator - static_cast<float>(count), 1024.0f);
}
