// The demo scenario's snake boss: one 'ESBS' kind, the Marsh Serpent, and the
// three sheets its record names (head, body unit and tail), drawn here. It
// swims the second level with six body units; its damage is spread over the
// whole body, so every hit on any part counts, and with about ten hit points
// in all it falls to the Kestrel's gun in a few seconds of hits. It dies in
// a two-second sequence of explosions and leaves goodies behind.
#include <cstring>

#include "DataBuilder.h"
#include "MFile.h"
#include "ProceduralCanvas.h"
#include "SnakeBossRecord.h"

namespace {

constexpr uint32_t kFirstSheet = 24600;
constexpr uint32_t kHeadSheet = kFirstSheet, kUnitSheet = kFirstSheet + 1, kTailSheet = kFirstSheet + 2;
constexpr uint32_t kHeadSize = 48, kUnitSize = 40, kTailSize = 40;

// Records of the demo scenario the kind names (EffectKinds, particle kinds,
// the sound categories and GoodyPlans).
constexpr uint32_t kAircraftExplosion = 1000, kSmallBurst = 1001;
constexpr uint32_t kSmokePuff = 1001;
constexpr uint32_t kExplosionCategory = 1001, kDroneCategory = 1003;
constexpr uint32_t kShieldGoody = 1000;

const CanvasColor kSkin{0.22f, 0.45f, 0.30f, 1}, kBelly{0.62f, 0.70f, 0.38f, 1}, kScale{0.14f, 0.30f, 0.20f, 1};

// Seen from above, the front of every part at the top of its frame.
platform::Picture HeadFrame()
{
    ProceduralCanvas canvas(kHeadSize, kHeadSize);
    const float c = kHeadSize / 2.0f;
    canvas.Fill(ProceduralCanvas::Polygon({c, 3, c + 12, 12, c + 15, 30, c + 10, 45, c - 10, 45, c - 15, 30, c - 12, 12}),
                kSkin);
    canvas.Fill(ProceduralCanvas::Polygon({c, 8, c + 6, 18, c, 36, c - 6, 18}), kBelly);
    for (float side : {-1.0f, 1.0f})
    {
        canvas.Fill(ProceduralCanvas::Circle(c + side * 8, 16, 3.5f), CanvasColor{0.95f, 0.80f, 0.10f, 1});
        canvas.Fill(ProceduralCanvas::Circle(c + side * 8, 16, 1.5f), CanvasColor{0.05f, 0.05f, 0.05f, 1});
        canvas.Fill(ProceduralCanvas::Segment(c + side * 4, 4, c + side * 9, 1, 1.2f), CanvasColor{0.8f, 0.2f, 0.15f, 1});
    }
    return canvas.ToPicture();
}

platform::Picture UnitFrame()
{
    ProceduralCanvas canvas(kUnitSize, kUnitSize);
    const float c = kUnitSize / 2.0f;
    canvas.Fill(ProceduralCanvas::Circle(c, c, 17), kSkin);
    canvas.Fill(ProceduralCanvas::Ring(c, c, 15, 1.2f), kScale);
    canvas.Fill(ProceduralCanvas::Polygon({c, 6, c + 5, c, c, 34, c - 5, c}), kBelly);
    for (float side : {-1.0f, 1.0f})
        canvas.Fill(ProceduralCanvas::Polygon({c + side * 15, c - 4, c + side * 19, c, c + side * 15, c + 4}),
                    CanvasColor{0.8f, 0.2f, 0.15f, 1});
    return canvas.ToPicture();
}

platform::Picture TailFrame()
{
    ProceduralCanvas canvas(kTailSize, kTailSize);
    const float c = kTailSize / 2.0f;
    canvas.Fill(ProceduralCanvas::Polygon({c - 13, 3, c + 13, 3, c + 6, 24, c, 38, c - 6, 24}), kSkin);
    canvas.Fill(ProceduralCanvas::Polygon({c - 4, 5, c + 4, 5, c, 30}), kBelly);
    canvas.Fill(ProceduralCanvas::Segment(c - 9, 7, c + 9, 7, 1.2f), kScale);
    return canvas.ToPicture();
}

} // namespace

bool DataBuilder::BuildSnakeBosses(std::vector<Record>& records)
{
    using namespace SnakeBossLayout;
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    if (!MakeSheet(kHeadSheet, "Marsh Serpent snake boss, head", {HeadFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kUnitSheet, "Marsh Serpent snake boss, body", {UnitFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kTailSheet, "Marsh Serpent snake boss, tail", {TailFrame()}, false, 0, 0, 0, 0, 0, records))
        return false;

    SnakeBossPropertiesResource r;
    MakeDefaultSnakeBossRecord(&r);
    r.headImage = {1, kHeadSheet, 0};
    r.unitImage = {1, kUnitSheet, 0};
    r.tailImage = {1, kTailSheet, 0};
    r.impactExplosion = {1, kSmallBurst, kNone};
    r.headDestructionExplosion = r.unitDestructionExplosion = r.tailDestructionExplosion = {1, kSmallBurst, kNone};
    r.headFinalExplosion = r.unitFinalExplosion = r.tailFinalExplosion = {1, kAircraftExplosion, kNone};
    r.headInitialExplosion = {1, kAircraftExplosion, kNone};
    r.damageImages[1] = 1;
    r.smokeParticleID[0] = r.smokeParticleID[1] = kSmokePuff;
    r.smokeRate = 12;
    std::strncpy(r.name, "Marsh", sizeof(r.name) - 1);
    std::strncpy(r.nameSuffix, "Serpent", sizeof(r.nameSuffix) - 1);
    r.hitPointsMin = 9;
    r.hitPointsMax = 11;
    // The head bites with two circles, every unit and the tail with one.
    r.headCircles.count = 2;
    r.headCircles.used[0] = r.headCircles.used[1] = 1;
    r.headCircles.y[0] = 8;
    r.headCircles.radius[0] = 12;
    r.headCircles.y[1] = -8;
    r.headCircles.radius[1] = 13;
    r.unitCircles.count = 1;
    r.unitCircles.used[0] = 1;
    r.unitCircles.radius[0] = 16;
    r.tailCircles.count = 1;
    r.tailCircles.used[0] = 1;
    r.tailCircles.y[0] = 4;
    r.tailCircles.radius[0] = 12;
    r.tailCircles.explosionPoint[0] = 1;
    r.awarenessDistance = 320;
    r.destructionScore = 1500;
    r.destructionScorePerLevel = 250;
    r.speedMin = 95;
    r.speedMax = 115;
    r.wanderTurnRateMin = 25;
    r.maxTurnRate = 70;
    r.turnAccelerationMin = 60;
    r.turnAcceleration = 140;
    r.unitCount = 6;
    // The units overlap a little so the body reads as one.
    r.unitFrontMargin = r.unitRearMargin = 6;
    r.headRearMargin = 6;
    r.tailFrontMargin = 6;
    r.bendLimitFirst = 30;
    r.bendLimitLast = 50;
    r.droneSound = {1, kDroneCategory, kNone};
    r.impactSound = {1, kExplosionCategory, kNone};
    r.deathStartSound = {1, kExplosionCategory, kNone};
    r.finalDeathSound = {1, kExplosionCategory, kNone};
    r.goodiesEnabled = 1;
    r.goodyUsed[0] = 1;
    r.goodyID[0] = kShieldGoody;
    r.goodyCountMin[0] = 1;
    r.goodyCountMax[0] = 2;
    r.dyingDuration = 2;
    r.arrivalDistortion = 5;
    r.destructionDistortion = 7;
    // A wake of spray behind the tail.
    r.trailParticleID[3] = kSmokePuff;
    r.trailRate[3] = 10;
    r.spreadDamage = 1;

    std::vector<uint8_t> bytes(sizeof(r));
    RecordLayout::Write(r, kFields, swap, bytes.data());
    records.push_back({kType, kFirstID, "Marsh Serpent snake boss", std::move(bytes)});
    return true;
}
