// The demo scenario's projectile kinds: a tracer bullet, a homing missile, a
// beam, a bomb and a bullet that splits into tracers, with the sheets they
// draw (bodies, glow, crater, splash), all drawn here from code.
#include <algorithm>
#include <cmath>

#include "DataBuilder.h"
#include "ProceduralCanvas.h"
#include "ProjectileManager.h"

namespace {

// The fence's impact sound in MapBarrierPlans.cpp uses its own constant with the same value, so a
// renumbered category has to be changed in both places.
constexpr uint32_t kExplosionCategory = 1001; // sound categories

using Frames = SpriteArt::Frames;

// Squared falloff for glows: 1 at distance 0, 0 from the radius outwards. Half way out it gives
// 0.5 * 0.5 = 0.25, so the light gathers near the centre and fades without a visible rim. The
// radius must not be zero, as it is the divisor.
float Soft(float distance, float radius)
{
    const float t = std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
    return t * t;
}

// Appends the finished canvas as the next frame, so painters must call it in animation order.
// Space for the planned frames is reserved once, before the first is added.
void Frame(const SheetPlan& plan, Frames& frames, const ProceduralCanvas& canvas)
{
    if (frames.empty())
        frames.reserve(plan.frames);
    frames.push_back(canvas.ToPicture());
}

// A slim, bright slug pointing up (the nose is the upper edge).
void TracerArt(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    frames.clear();
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = plan.width / 2.0f;
    // Doubling the x offset squeezes the glow: it ends c / 2 to either side but c above and below.
    // It is laid down before the slug, which then covers its middle.
    canvas.Glow([&](float x, float y) { return 0.6f * Soft(std::hypot((x - c) * 2.0f, y - c), c); },
                CanvasColor{1.0f, 0.8f, 0.3f, 1.0f});
    canvas.Fill(ProceduralCanvas::Box(c, c, 1.5f, c * 0.7f, 1.5f), CanvasColor{1.0f, 1.0f, 0.8f, 1.0f});
    Frame(plan, frames, canvas);
}

// A grey body with fins and a flame that flickers over the frames.
void MissileArt(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    frames.clear();
    const float c = plan.width / 2.0f;
    const float h = static_cast<float>(plan.height);
    for (uint32_t frame = 0; frame < plan.frames; frame++)
    {
        ProceduralCanvas canvas(plan.width, plan.height);
        // The factor swings between 0.75 and 1.25 as the sine steps by 1.7 radians a frame. With h
        // = 32, frame 0 has a flame radius of 5.76 and frame 1 about 7.2.
        const float flame = 0.18f * h * (1.0f + 0.25f * std::sin(frame * 1.7f));
        // The flame is painted before the body so that the hull, which ends at 0.7 h, hides the
        // top of it and the light seems to come out of the tail.
        canvas.Glow([&](float x, float y) { return Soft(std::hypot((x - c) * 2.5f, y - (h * 0.78f)), flame); },
                    CanvasColor{1.0f, 0.55f, 0.1f, 1.0f});
        canvas.Fill(ProceduralCanvas::Polygon({c, 1.0f, c + 3.0f, 6.0f, c + 3.0f, h * 0.7f, c - 3.0f, h * 0.7f,
                                               c - 3.0f, 6.0f}),
                    CanvasColor{0.75f, 0.78f, 0.82f, 1.0f});
        // Each fin starts on the body's side, 3 pixels from the centre line, and reaches out to 7.
        // These offsets are fixed pixels while the heights scale with h, so a frame narrower than
        // 14 pixels would cut the fins off.
        canvas.Fill(ProceduralCanvas::Polygon({c - 3.0f, h * 0.5f, c - 7.0f, h * 0.72f, c - 3.0f, h * 0.68f}),
                    CanvasColor{0.8f, 0.2f, 0.15f, 1.0f});
        canvas.Fill(ProceduralCanvas::Polygon({c + 3.0f, h * 0.5f, c + 7.0f, h * 0.72f, c + 3.0f, h * 0.68f}),
                    CanvasColor{0.8f, 0.2f, 0.15f, 1.0f});
        Frame(plan, frames, canvas);
    }
}

// A bar of light along the frame's height, brightest in its core.
void BeamArt(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    frames.clear();
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = plan.width / 2.0f;
    // Both lights ignore y, which keeps the bar even from top to bottom. They add up: on the
    // centre line the blue light's red of about 0.3 plus the white light's 1 is clamped to 1, so
    // the core turns white and only the flanks stay blue.
    canvas.Glow([&](float x, float) { return Soft(std::fabs(x - c), c); }, CanvasColor{0.3f, 0.8f, 1.0f, 1.0f});
    canvas.Glow([&](float x, float) { return Soft(std::fabs(x - c), c * 0.3f); }, CanvasColor{1.0f, 1.0f, 1.0f, 1.0f});
    Frame(plan, frames, canvas);
}

// A dark finned bomb seen from above; its frames turn it a little as it falls.
void BombArt(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    frames.clear();
    const float c = plan.width / 2.0f;
    for (uint32_t frame = 0; frame < plan.frames; frame++)
    {
        ProceduralCanvas canvas(plan.width, plan.height);
        // The angle is in radians, about 23 degrees more for each frame.
        const float turn = 0.4f * frame;
        // The corner radius equals the half width, which rounds the hull into a capsule. The
        // second box overlaps its lower end as the tail, and the union lets both be turned and
        // filled as one shape without a seam.
        auto body = ProceduralCanvas::Union(ProceduralCanvas::Box(c, c, c * 0.3f, c * 0.6f, c * 0.3f),
                                            ProceduralCanvas::Box(c, c * 1.55f, c * 0.5f, c * 0.12f));
        canvas.Fill(ProceduralCanvas::Rotated(body, c, c, turn), CanvasColor{0.25f, 0.28f, 0.22f, 1.0f});
        // The spot sits above the centre, on the nose side. It needs the same pivot and angle as
        // the hull, or it would slide across the bomb from frame to frame.
        canvas.Fill(ProceduralCanvas::Rotated(ProceduralCanvas::Circle(c, c * 0.65f, c * 0.12f), c, c, turn),
                    CanvasColor{0.9f, 0.8f, 0.2f, 1.0f});
        Frame(plan, frames, canvas);
    }
}

// A scorched hole with a ragged rim.
void CraterArt(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    frames.clear();
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = plan.width / 2.0f;
    canvas.Fill(
        [&](float x, float y) {
            // The rim wanders between 0.72 c and 0.88 c in seven waves around the circle. The
            // count must be a whole number: atan2 jumps from pi to -pi on the left side, and only
            // then does the sine agree on both sides of the jump.
            const float a = std::atan2(y - c, x - c);
            return std::hypot(x - c, y - c) - c * (0.8f + 0.08f * std::sin(a * 7.0f));
        },
        CanvasColor{0.12f, 0.1f, 0.08f, 0.7f});
    canvas.Fill(ProceduralCanvas::Circle(c, c, c * 0.45f), CanvasColor{0.05f, 0.04f, 0.03f, 0.85f});
    Frame(plan, frames, canvas);
}

// Rings of foam spreading over the frames.
void SplashArt(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    frames.clear();
    const float c = plan.width / 2.0f;
    for (uint32_t frame = 0; frame < plan.frames; frame++)
    {
        ProceduralCanvas canvas(plan.width, plan.height);
        // Starts above 0 and ends at exactly 1; four frames give 0.25, 0.5, 0.75 and 1. Over that
        // span the ring widens to 0.85 c, its half thickness falls from 3.5 to 2 and its alpha
        // from 0.85 to 0.4, while the white disc shrinks to radius 0.
        const float age = (frame + 1.0f) / plan.frames;
        canvas.Fill(ProceduralCanvas::Ring(c, c, c * 0.85f * age, 2.0f + 2.0f * (1.0f - age)),
                    CanvasColor{0.85f, 0.95f, 1.0f, 1.0f - 0.6f * age});
        canvas.Fill(ProceduralCanvas::Circle(c, c, c * 0.3f * (1.0f - age)), CanvasColor{1, 1, 1, 0.8f});
        Frame(plan, frames, canvas);
    }
}

// A round white glow the projectile tints.
void GlowArt(const SheetPlan& plan, FontRasterizer&, Frames& frames)
{
    frames.clear();
    ProceduralCanvas canvas(plan.width, plan.height);
    const float c = plan.width / 2.0f;
    // The light reaches zero at distance c, the nearest edge of a square frame, so no hard border
    // shows.
    canvas.Glow([&](float x, float y) { return Soft(std::hypot(x - c, y - c), c); }, CanvasColor{1, 1, 1, 1});
    Frame(plan, frames, canvas);
}

// AddProjectiles makes the sheets in this order, calling each row's painter with the row itself.
// The kinds below refer to these sheets by id, so a new image needs a row here as well as its id
// in the record.
const SheetPlan kProjectileSheets[] = {
    {DataBuilder::kTracerSheet, "Projectile: tracer", 1, 1, 1, 16, 32, 0, 0, 0, 0, TracerArt, nullptr},
    {DataBuilder::kMissileSheet, "Projectile: missile", 4, 2, 2, 16, 32, 0, 12.0, 0, 0, MissileArt, nullptr},
    {DataBuilder::kBeamSheet, "Projectile: beam", 1, 1, 1, 16, 64, 0, 0, 0, 0, BeamArt, nullptr},
    {DataBuilder::kBombSheet, "Projectile: bomb", 4, 2, 2, 32, 32, 0, 0, 0, 0, BombArt, nullptr},
    {DataBuilder::kCraterSheet, "Projectile: bomb crater", 1, 1, 1, 64, 64, 0, 0, 0, 0, CraterArt, nullptr},
    {DataBuilder::kSplashSheet, "Projectile: water splash", 4, 2, 2, 64, 64, 0, 8.0, 0, 0, SplashArt, nullptr},
    {DataBuilder::kGlowSheet, "Projectile: glow", 1, 1, 1, 64, 64, 0, 0, 0, 0, GlowArt, nullptr},
};

} // namespace

// The list is built on the first call and kept, so later calls return a reference to the same
// records, still in host order; AddProjectiles sets the byte order when it writes them.
const std::vector<DataBuilder::ProjectileKind>& DataBuilder::ProjectileKinds()
{
    using Record = ProjectilePropertiesResource;
    // Layers a record in a fixed order: defaults, then the shared death sound, then the kind's own
    // changes. Because change runs last, a kind can replace anything set before it, and a field it
    // leaves out keeps its default.
    auto kind = [](uint32_t id, const char* description, auto change) {
        ProjectileKind made{id, description, {}};
        ProjectileManager::FillDefaultRecord(&made.record);
        // The death sound names a category the scenario has (played only
        // where a kind switches it on).
        made.record.deathSoundID = kExplosionCategory;
        change(made.record);
        return made;
    };
    static const std::vector<ProjectileKind> kinds = {
        kind(1000, "Bullet: tracer", [](Record& r) {
            r.imageID = kTracerSheet, r.projectileType = Record::kBullet;
            r.bulletSpeed = 600, r.bulletLifetime = 1.2f, r.bulletFadeTime = 0.1f, r.bulletRandomSideDirection = 0;
            // A glow takes both the switch and the sheet id; the three colour factors then tint
            // the white glow sheet, here to orange.
            r.useGlowImage = 1, r.glowImageID = kGlowSheet, r.glowRed = 1, r.glowGreen = 0.7f, r.glowBlue = 0.2f;
            r.usePrimaryParticles = 1, r.primaryParticleID = 1000, r.primaryParticleCount = 4;
        }),
        kind(1001, "Missile: homing", [](Record& r) {
            r.imageID = kMissileSheet, r.projectileType = Record::kMissile;
            r.missileGuidance = 2, r.missileLifetime = 3, r.missileMinSpeed = 200, r.missileMaxSpeed = 400;
            r.missileAcceleration = 150, r.missileMinTurnRate = 90, r.missileMaxTurnRate = 270;
            r.acquisitionHalfAngle = 60, r.acquisitionRange = 500, r.showLockWarning = 1;
            r.useFlightParticles = 1, r.flightParticleID = 1001, r.flightParticleRate = 40;
            r.usePrimaryParticles = 1, r.primaryParticleID = 1002, r.primaryParticleCount = 1;
        }),
        kind(1002, "Beam: lance", [](Record& r) {
            r.imageID = kBeamSheet, r.projectileType = Record::kBeam;
            // Equal minimum and maximum speeds leave the beam no range to vary in.
            r.beamLifetime = 0.6f, r.beamMinSpeed = 900, r.beamMaxSpeed = 900, r.beamMaxLength = 180;
            r.beamFadeTime = 0.2f, r.useGlowImage = 1, r.glowImageID = kGlowSheet;
            r.glowRed = 0.3f, r.glowGreen = 0.8f, r.glowBlue = 1;
        }),
        kind(1003, "Bomb: iron", [](Record& r) {
            r.imageID = kBombSheet, r.projectileType = Record::kBomb;
            r.bombStartSpeed = 120, r.bombEndSpeed = 30, r.bombFallTime = 1.2f, r.bombAnimation = 1;
            // The crater and the splash each have their own switch beside the sheet id, and this
            // kind turns on both.
            r.bombBlastRadius = 24, r.useCraterImage = 1, r.craterImageID = kCraterSheet;
            r.useWaterSplashImage = 1, r.waterSplashImageID = kSplashSheet;
            r.usePrimaryParticles = 1, r.primaryParticleID = 1002, r.primaryParticleCount = 1;
            r.useSecondaryParticles = 1, r.secondaryParticleID = 1001, r.secondaryParticleCount = 6;
        }),
        kind(1004, "Bullet: splitter", [](Record& r) {
            r.imageID = kTracerSheet, r.projectileType = Record::kBullet;
            r.bulletSpeed = 300, r.bulletLifetime = 0.5f, r.bulletFadeTime = 0, r.bulletRandomSideDirection = 0;
            // Names the tracer kind above by its number, so renumbering that kind means changing
            // this too. The tracer sets no split fields of its own.
            r.splitProjectileID = 1000, r.splitCount = 3, r.splitSpread = 60, r.maxSplitDepth = 1;
            r.useGlowImage = 1, r.glowImageID = kGlowSheet, r.glowRed = 1, r.glowGreen = 0.3f, r.glowBlue = 0.3f;
        }),
    };
    return kinds;
}

// Makes the sheets first and gives up at the first that fails, before a single projectile record
// is added.
bool DataBuilder::AddProjectiles(std::vector<Record>& records)
{
    for (const SheetPlan& plan : kProjectileSheets)
    {
        std::vector<platform::Picture> frames;
        // The painters share one signature, so the fonts are passed although the ones in this
        // table ignore them. The vector is new for each sheet and holds that sheet's frames only.
        plan.art(plan, fonts, frames);
        if (!MakeSheet(plan.id, plan.what, frames, false, plan.loopFormat, plan.frameRate, plan.tiling, plan.across,
                       plan.down, records))
            return false;
    }
    for (const ProjectileKind& kind : ProjectileKinds())
    {
        // WriteRecord is given only a pointer, so the buffer must already have the record's full
        // size. The order is big-endian on every host.
        std::vector<uint8_t> bytes(sizeof(ProjectilePropertiesResource));
        ProjectileManager::WriteRecord(kind.record, ResourceLayout::kBigEndian, bytes.data());
        records.push_back({ProjectilePropertiesResource::kType, kind.id, kind.description, std::move(bytes)});
    }
    return true;
}
