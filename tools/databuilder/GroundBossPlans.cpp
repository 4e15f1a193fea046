// The demo scenario's ground boss: one 'EGBS' kind, a tracked crawler
// fortress with a turning gun dome, two light gun turrets, a searchlight beam that sweeps toward the
// player, flak bursts, a launch bay for fighters, smoke as it is hurt and a
// short dying phase; its wreck releases the Marsh Serpent (SnakeBossPlans.cpp).
// The third level's ground boss list names it
// (DataBuilder.cpp, BuildLevels). It is kept weak enough for the demo pilot:
// a few seconds of the Kestrel's gun bring it down.
#include <cmath>

#include "DataBuilder.h"
#include "GroundBossPropertiesResource.h"
#include "MFile.h"
#include "ProceduralCanvas.h"

namespace {

constexpr uint32_t kCrawlerFirstSheet = 24400;
constexpr uint32_t kCrawlerHullSheet = kCrawlerFirstSheet, kCrawlerDomeSheet = kCrawlerFirstSheet + 1,
                   kCrawlerHullWreckSheet = kCrawlerFirstSheet + 2, kCrawlerDomeWreckSheet = kCrawlerFirstSheet + 3,
                   kCrawlerBeamSheet = kCrawlerFirstSheet + 4, kCrawlerLampSheet = kCrawlerFirstSheet + 5;
// The names carry the family's prefix: DataBuilder's own constants would
// hide plain ones inside its member function.
constexpr uint32_t kCrawlerSpark = 1000, kCrawlerSmokePuff = 1001;          // particle kinds (EffectKinds)
constexpr uint32_t kCrawlerBigExplosion = 1000, kCrawlerSmallBurst = 1001; // explosion kinds (EffectKinds)
constexpr uint32_t kCrawlerFighter = 1000;                                  // enemy aircraft kind (EnemyPlans)
constexpr uint32_t kCrawlerShieldGoody = 1000;                              // goody kind (GoodyPlans)
constexpr uint32_t kCrawlerLightGun = 1000;                                 // turret kind (TurretPlans)
constexpr uint32_t kCrawlerSerpent = 1000;                                  // snake boss kind (SnakeBossPlans)

// The hull seen from above, its front up: two tracks and a plated deck.
platform::Picture HullFrame(bool wrecked)
{
    ProceduralCanvas canvas(160, 192);
    const float dim = wrecked ? 0.35f : 1.0f;
    const CanvasColor track{0.18f * dim, 0.17f * dim, 0.15f * dim, 1};
    canvas.Fill(ProceduralCanvas::Box(28, 96, 20, 90, 8), track);
    canvas.Fill(ProceduralCanvas::Box(132, 96, 20, 90, 8), track);
    for (int i = 0; i < 12; i++)
    {
        const float y = 14.0f + 14.0f * static_cast<float>(i);
        const CanvasColor tread{0.32f * dim, 0.30f * dim, 0.26f * dim, 1};
        canvas.Fill(ProceduralCanvas::Box(28, y, 18, 2.5f), tread);
        canvas.Fill(ProceduralCanvas::Box(132, y, 18, 2.5f), tread);
    }
    canvas.Fill(ProceduralCanvas::Box(80, 100, 48, 80, 14), [dim](float x, float y) {
        const float shade = 0.8f + 0.2f * std::cos((x - 80.0f) / 30.0f) - 0.1f * (y / 192.0f);
        return CanvasColor{0.42f * shade * dim, 0.46f * shade * dim, 0.30f * shade * dim, 1};
    });
    canvas.Fill(ProceduralCanvas::Polygon({48, 28, 112, 28, 96, 8, 64, 8}),
                CanvasColor{0.52f * dim, 0.55f * dim, 0.36f * dim, 1});
    if (wrecked)
        for (int i = 0; i < 5; i++)
        {
            const float cx = 50.0f + 15.0f * static_cast<float>(i), cy = 60.0f + 22.0f * static_cast<float>(i % 3);
            canvas.Fill(ProceduralCanvas::Circle(cx, cy, 9), CanvasColor{0.05f, 0.04f, 0.03f, 0.9f});
        }
    return canvas.ToPicture();
}

// The gun dome: a round turret with a twin barrel pointing up (forward).
platform::Picture DomeFrame(bool wrecked)
{
    ProceduralCanvas canvas(96, 112);
    const float dim = wrecked ? 0.35f : 1.0f;
    if (!wrecked)
    {
        canvas.Fill(ProceduralCanvas::Box(40, 24, 4, 22, 2), CanvasColor{0.2f, 0.2f, 0.2f, 1});
        canvas.Fill(ProceduralCanvas::Box(56, 24, 4, 22, 2), CanvasColor{0.2f, 0.2f, 0.2f, 1});
    }
    canvas.Fill(ProceduralCanvas::Circle(48, 64, 34), [dim](float x, float y) {
        const float d = std::hypot(x - 40.0f, y - 56.0f) / 44.0f;
        const float shade = 1.0f - 0.55f * d;
        return CanvasColor{0.60f * shade * dim, 0.30f * shade * dim, 0.22f * shade * dim, 1};
    });
    canvas.Fill(ProceduralCanvas::Circle(48, 64, 10), CanvasColor{0.9f * dim, 0.75f * dim, 0.2f * dim, 1});
    return canvas.ToPicture();
}

// The searchlight's beam: a soft cone from the bottom edge (the lamp) to the
// top (the far end), drawn additively and stretched to its length.
platform::Picture BeamFrame()
{
    ProceduralCanvas canvas(64, 128);
    canvas.Glow([](float x, float y) {
        const float along = 1.0f - y / 128.0f; // 0 at the lamp, 1 at the end
        const float halfWidth = 4.0f + 26.0f * along;
        const float across = std::fabs(x - 32.0f) / halfWidth;
        if (across >= 1.0f)
            return 0.0f;
        return (1.0f - across * across) * (0.35f + 0.65f * (1.0f - along));
    }, CanvasColor{1.0f, 0.95f, 0.7f, 1});
    return canvas.ToPicture();
}

// A warning lamp on an outrigger, a detail sprite.
platform::Picture LampFrame()
{
    ProceduralCanvas canvas(24, 24);
    canvas.Fill(ProceduralCanvas::Circle(12, 12, 9), CanvasColor{0.15f, 0.15f, 0.15f, 1});
    canvas.Fill(ProceduralCanvas::Circle(12, 12, 6), CanvasColor{1.0f, 0.25f, 0.1f, 1});
    return canvas.ToPicture();
}

} // namespace

bool DataBuilder::BuildGroundBosses(std::vector<Record>& records)
{
    using namespace GroundBossLayout;
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    if (!MakeSheet(kCrawlerHullSheet, "Crawler hull", {HullFrame(false)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kCrawlerDomeSheet, "Crawler dome", {DomeFrame(false)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kCrawlerHullWreckSheet, "Crawler hull wreck", {HullFrame(true)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kCrawlerDomeWreckSheet, "Crawler dome wreck", {DomeFrame(true)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kCrawlerBeamSheet, "Crawler searchlight", {BeamFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kCrawlerLampSheet, "Crawler lamp", {LampFrame()}, false, 0, 0, 0, 0, 0, records))
        return false;

    GroundBossPropertiesResource r;
    MakeDefaultGroundBossRecord(&r);
    r.hullImageFlag = 1, r.hullImageID = kCrawlerHullSheet;
    r.topImageFlag = 1, r.topImageID = kCrawlerDomeSheet;
    r.hullWreckImageFlag = 1, r.hullWreckImageID = kCrawlerHullWreckSheet;
    r.topWreckImageFlag = 1, r.topWreckImageID = kCrawlerDomeWreckSheet;
    r.topPivotX = 0, r.topPivotY = -10;
    r.topAimMode = 6; // the dome follows the player
    r.topTurnRate = 90, r.topTurnAcceleration = 120;
    // A slow circle around its place.
    r.movementPattern = 4;
    r.speed = 30;
    r.patternSize = 320;
    r.impactExplosion = {1, kCrawlerSmallBurst, kNone};
    r.destructionExplosion = {1, kCrawlerBigExplosion, kNone};
    r.finalExplosion = {1, kCrawlerBigExplosion, kNone};
    r.dyingDuration = 2;
    // Smoke from the first two stages.
    r.damageImages[0] = r.damageImages[1] = 1;
    r.smokeParticleID[0] = r.smokeParticleID[1] = kCrawlerSmokePuff;
    r.smokeX[0] = -30, r.smokeY[0] = 20;
    r.smokeX[1] = 30, r.smokeY[1] = -40;
    r.smokeRate = 8;
    // Weak: the Kestrel's gun brings it down in a few seconds.
    r.hitPointsMin = 10, r.hitPointsMax = 12;
    r.circleCount = 3;
    const float circles[3][3] = {{0, 40, 50}, {0, -30, 55}, {0, -80, 40}};
    for (uint32_t k = 0; k < 3; k++)
    {
        r.circleUsed[k] = 1;
        r.circleX[k] = circles[k][0], r.circleY[k] = circles[k][1], r.circleRadius[k] = circles[k][2];
        r.circleExplosionPoint[k] = 1;
    }
    r.awarenessDistance = 600;
    r.destructionScore = 2000, r.destructionScorePerLevel = 500;
    // One bay sends out a fighter now and then.
    r.launchBaysEnabled = 1;
    r.launchBayUsed[0] = 1, r.launchBayAircraftID[0] = kCrawlerFighter;
    r.launchBayX[0] = 0, r.launchBayY[0] = -100, r.launchBayAngle[0] = 180;
    r.launchInterval = 25;
    // Flak bursts of sparks near the player, harmless enough.
    r.attackTrail = {1, kCrawlerSpark, kNone};
    r.attackTrailRate = 30;
    r.attackRadius = 40;
    r.attackTimeMin = 1, r.attackTimeMax = 2;
    r.attackDamage = 0.5f;
    r.attackPauseMin = 3, r.attackPauseMax = 5;
    r.attackRangeMin = 160, r.attackRangeMax = 320;
    r.attackAimMode = 2;
    r.attackTriggerDistance = 500;
    // The searchlight.
    r.glowImageFlag = 1, r.glowImageID = kCrawlerBeamSheet;
    r.glowIntensity = 0.6f;
    r.glowSweepMin = 30, r.glowSweepMax = 70;
    r.glowTimeMin = 1.5f, r.glowTimeMax = 2.5f;
    r.glowTriggerDistance = 700;
    // Two warning lamps on outriggers behind the tracks (details lie
    // beneath the hull, so they stand clear of it).
    r.detailUsed[0] = r.detailUsed[1] = 1;
    r.detailImageID[0] = r.detailImageID[1] = kCrawlerLampSheet;
    r.detailX[0] = -56, r.detailY[0] = -104;
    r.detailX[1] = 56, r.detailY[1] = -104;
    // Trails of dust behind the tracks.
    r.trailParticleID[0] = r.trailParticleID[1] = kCrawlerSmokePuff;
    r.trailRate[0] = r.trailRate[1] = 3;
    r.trailX[0] = -52, r.trailY[0] = -90;
    r.trailX[1] = 52, r.trailY[1] = -90;
    // A light gun turret (TurretPlans.cpp) at each front corner of the hull;
    // they fall as its hit points do.
    for (uint32_t i = 0; i < 2; i++)
    {
        r.turretUsed[i] = 1, r.turretID[i] = kCrawlerLightGun;
        r.turretX[i] = i == 0 ? -44.0f : 44.0f, r.turretY[i] = 60;
        r.turretOnHull[i] = 1;
    }
    r.turretHeight = 4;
    r.goodiesEnabled = 1;
    r.goodyUsed[0] = 1, r.goodyID[0] = kCrawlerShieldGoody, r.goodyCountMin[0] = 1, r.goodyCountMax[0] = 2;
    // Its wreck lets the Marsh Serpent loose.
    r.releaseSnakeBossesEnabled = 1;
    r.releaseSnakeBossID[0] = kCrawlerSerpent;
    std::snprintf(r.name, sizeof r.name, "Crawler");
    std::snprintf(r.nameSuffix, sizeof r.nameSuffix, "Fortress");
    std::vector<uint8_t> bytes(sizeof(r));
    RecordLayout::Write(r, kFields, swap, bytes.data());
    records.push_back({kType, kFirstID, "Crawler fortress", std::move(bytes)});
    return true;
}
