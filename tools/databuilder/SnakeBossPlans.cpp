// The demo scenario's snake boss: one 'ESBS' kind, the Marsh Serpent, and the
// three sheets its record names (head, body unit and tail), drawn here. It
// swims the second level with six body units; its damage is spread over the
// whole body, so every hit on any part counts, and with about ten hit points
// in all it falls to the Kestrel's gun in a few seconds of hits. A light gun
// turret rides on its head and wakes when the player comes near; it falls
// with the head. It dies in a two-second sequence of explosions and leaves
// goodies behind.
#include <cstring>
#include <vector>

#include "DataBuilder.h"
#include "MFile.h"
#include "ProceduralCanvas.h"
#include "SnakeBossRecord.h"

namespace {

constexpr uint32_t kFirstSheet = 24600;
constexpr uint32_t kHeadSheet = kFirstSheet, kUnitSheet = kFirstSheet + 1, kTailSheet = kFirstSheet + 2;
// Every frame is 64 pixels square; the drawings below are laid out on a
// 48-unit head and 40-unit body and tail and scaled up to it.
constexpr uint32_t kFrame = 64;

// Records of the demo scenario the kind names (EffectKinds, particle kinds,
// the sound categories and GoodyPlans).
constexpr uint32_t kAircraftExplosion = 1000, kSmallBurst = 1001;
constexpr uint32_t kSmokePuff = 1001;
constexpr uint32_t kExplosionCategory = 1001, kDroneCategory = 1003;
constexpr uint32_t kShieldGoody = 1000;
constexpr uint32_t kLightGunTurret = 1000; // TurretPlans

const CanvasColor kSkin{0.22f, 0.45f, 0.30f, 1}, kBelly{0.62f, 0.70f, 0.38f, 1}, kScale{0.14f, 0.30f, 0.20f, 1};

// Seen from above, the front of every part at the top of its frame.
// Scales the points of a drawing laid out on a square of `size` to the frame.
std::vector<float> Scaled(std::initializer_list<float> points, float size)
{
    std::vector<float> out;
    for (float p : points)
        out.push_back(p * kFrame / size);
    return out;
}

platform::Picture HeadFrame()
{
    ProceduralCanvas canvas(kFrame, kFrame);
    const float n = 48, k = kFrame / n, c = n / 2;
    canvas.Fill(ProceduralCanvas::Polygon(Scaled({c, 3, c + 12, 12, c + 15, 30, c + 10, 45, c - 10, 45, c - 15, 30, c - 12, 12}, n)),
                kSkin);
    canvas.Fill(ProceduralCanvas::Polygon(Scaled({c, 8, c + 6, 18, c, 36, c - 6, 18}, n)), kBelly);
    for (float side : {-1.0f, 1.0f})
    {
        canvas.Fill(ProceduralCanvas::Circle((c + side * 8) * k, 16 * k, 3.5f * k), CanvasColor{0.95f, 0.80f, 0.10f, 1});
        canvas.Fill(ProceduralCanvas::Circle((c + side * 8) * k, 16 * k, 1.5f * k), CanvasColor{0.05f, 0.05f, 0.05f, 1});
        canvas.Fill(ProceduralCanvas::Segment((c + side * 4) * k, 4 * k, (c + side * 9) * k, 1 * k, 1.2f * k),
                    CanvasColor{0.8f, 0.2f, 0.15f, 1});
    }
    return canvas.ToPicture();
}

platform::Picture UnitFrame()
{
    ProceduralCanvas canvas(kFrame, kFrame);
    const float n = 40, k = kFrame / n, c = n / 2;
    canvas.Fill(ProceduralCanvas::Circle(c * k, c * k, 17 * k), kSkin);
    canvas.Fill(ProceduralCanvas::Ring(c * k, c * k, 15 * k, 1.2f * k), kScale);
    canvas.Fill(ProceduralCanvas::Polygon(Scaled({c, 6, c + 5, c, c, 34, c - 5, c}, n)), kBelly);
    for (float side : {-1.0f, 1.0f})
        canvas.Fill(ProceduralCanvas::Polygon(Scaled({c + side * 15, c - 4, c + side * 19, c, c + side * 15, c + 4}, n)),
                    CanvasColor{0.8f, 0.2f, 0.15f, 1});
    return canvas.ToPicture();
}

platform::Picture TailFrame()
{
    ProceduralCanvas canvas(kFrame, kFrame);
    const float n = 40, k = kFrame / n, c = n / 2;
    canvas.Fill(ProceduralCanvas::Polygon(Scaled({c - 13, 3, c + 13, 3, c + 6, 24, c, 38, c - 6, 24}, n)), kSkin);
    canvas.Fill(ProceduralCanvas::Polygon(Scaled({c - 4, 5, c + 4, 5, c, 30}, n)), kBelly);
    canvas.Fill(ProceduralCanvas::Segment((c - 9) * k, 7 * k, (c + 9) * k, 7 * k, 1.2f * k), kScale);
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
    r.headTurrets.used[0] = 1;
    r.headTurrets.id[0] = kLightGunTurret;
    r.headTurrets.y[0] = -14;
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
    r.headCircles.y[0] = 10;
    r.headCircles.radius[0] = 16;
    r.headCircles.y[1] = -10;
    r.headCircles.radius[1] = 17;
    r.unitCircles.count = 1;
    r.unitCircles.used[0] = 1;
    r.unitCircles.radius[0] = 25;
    r.tailCircles.count = 1;
    r.tailCircles.used[0] = 1;
    r.tailCircles.y[0] = 8;
    r.tailCircles.radius[0] = 18;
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
    r.unitFrontMargin = r.unitRearMargin = 9;
    r.headRearMargin = 6;
    r.tailFrontMargin = 8;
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
