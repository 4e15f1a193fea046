// The demo scenario's air boss: one 'BOSS' kind, the Stormcrow, a broad
// four-engined bomber whose propellers spin as overlays, with two light gun
// turrets and a twin flak turret in the tail. It flies over the
// third level (DataBuilder.cpp, BuildLevels), greets the pilot over the radio,
// smokes where it was hit, dies in a short burning fall and breaks up into
// two escort fighters. It is kept weak: a pilot who keeps the guns on it
// brings it down in five seconds of steady fire.
#include <cmath>
#include <cstdio>

#include "BossManager.h"
#include "DataBuilder.h"
#include "ProceduralCanvas.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kFirstSheet = 24100;
constexpr uint32_t kBodySheet = kFirstSheet, kPropellerSheet = kFirstSheet + 1;
constexpr uint32_t kBodySize = 192, kPropellerSize = 40, kPropellerFrames = 4;

// Records of the demo scenario the kind names (EffectKinds, the particle
// kinds, the sound categories, the enemy aircraft and goody kinds).
constexpr uint32_t kAircraftExplosion = 1000, kSmallBurst = 1001;
constexpr uint32_t kSmokePuff = 1001;
constexpr uint32_t kExplosionCategory = 1001, kVoiceCategory = 1004;
constexpr uint32_t kEscortFighter = 1000;
constexpr uint32_t kRewardGoody = 1004;
constexpr uint32_t kLightGunTurret = 1000, kTwinFlakTurret = 1001; // TurretPlans.cpp

// Engine places on the wings, in the boss frame (x right, y forward).
constexpr float kEngineX[4] = {-66, -36, 36, 66};
constexpr float kEngineY = 18;

// The bomber from above, nose at the top of the picture (small y): a long
// fuselage, broad straight wings with four engine nacelles, a twin tail.
platform::Picture BodyFrame()
{
    ProceduralCanvas canvas(kBodySize, kBodySize);
    const float c = kBodySize / 2.0f;
    auto polygon = [&](std::initializer_list<std::pair<float, float>> points) {
        std::vector<float> flat;
        for (const auto& [x, y] : points)
        {
            flat.push_back(c + x);
            flat.push_back(c - y);
        }
        return ProceduralCanvas::Polygon(flat);
    };
    const CanvasColor hull{0.36f, 0.38f, 0.42f, 1}, dark{0.22f, 0.23f, 0.26f, 1}, stripe{0.75f, 0.18f, 0.12f, 1};
    // Wings and tailplane.
    canvas.Fill(polygon({{-92, 14}, {92, 14}, {88, 30}, {-88, 30}}), hull);
    canvas.Fill(polygon({{-92, 14}, {92, 14}, {90, 10}, {-90, 10}}), dark);
    canvas.Fill(polygon({{-40, -66}, {40, -66}, {38, -56}, {-38, -56}}), hull);
    canvas.Fill(polygon({{-34, -70}, {-28, -70}, {-28, -54}, {-34, -54}}), dark);
    canvas.Fill(polygon({{28, -70}, {34, -70}, {34, -54}, {28, -54}}), dark);
    // The fuselage, rounded at the nose.
    canvas.Fill(ProceduralCanvas::Box(c, c + 2, 13, 74, 11), hull);
    canvas.Fill(ProceduralCanvas::Box(c, c + 2, 4, 66, 3), dark);
    // Nacelles.
    for (float x : kEngineX)
        canvas.Fill(ProceduralCanvas::Box(c + x, c - kEngineY - 2, 6, 16, 5), dark);
    // Glazed nose and cockpit, a red band on each wing.
    canvas.Fill(ProceduralCanvas::Circle(c, c - 66, 8), CanvasColor{0.65f, 0.85f, 1.0f, 0.95f});
    canvas.Fill(polygon({{-7, 52}, {7, 52}, {6, 44}, {-6, 44}}), CanvasColor{0.65f, 0.85f, 1.0f, 0.95f});
    canvas.Fill(polygon({{-80, 16}, {-72, 16}, {-72, 28}, {-80, 28}}), stripe);
    canvas.Fill(polygon({{72, 16}, {80, 16}, {80, 28}, {72, 28}}), stripe);
    return canvas.ToPicture();
}

// A spinning three-bladed propeller: the blur disc and the blades at one
// step of the turn.
platform::Picture PropellerFrame(uint32_t frame)
{
    ProceduralCanvas canvas(kPropellerSize, kPropellerSize);
    const float c = kPropellerSize / 2.0f;
    canvas.Fill(ProceduralCanvas::Circle(c, c, 17), CanvasColor{0.2f, 0.2f, 0.2f, 0.22f});
    for (int blade = 0; blade < 3; blade++)
    {
        const float a = static_cast<float>(frame) * (2 * kPi / 3 / kPropellerFrames) + blade * 2 * kPi / 3;
        canvas.Fill(ProceduralCanvas::Segment(c, c, c + 16 * std::cos(a), c + 16 * std::sin(a), 1.6f),
                    CanvasColor{0.08f, 0.08f, 0.08f, 0.95f});
    }
    canvas.Fill(ProceduralCanvas::Circle(c, c, 3), CanvasColor{0.55f, 0.55f, 0.6f, 1});
    return canvas.ToPicture();
}

void Reference(BossReference& reference, uint32_t id)
{
    reference.flag = 1;
    reference.id = id;
}

} // namespace

bool DataBuilder::BuildBosses(std::vector<Record>& records)
{
    using namespace BossLayout;
    std::vector<platform::Picture> propeller;
    for (uint32_t frame = 0; frame < kPropellerFrames; frame++)
        propeller.push_back(PropellerFrame(frame));
    if (!MakeSheet(kBodySheet, "Stormcrow air boss", {BodyFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kPropellerSheet, "Stormcrow propeller", propeller, false, 0, 24, 0, 0, 0, records))
        return false;

    BossPropertiesResource r;
    MakeDefaultBossRecord(&r);
    r.baseImageFlag = 1, r.baseImageID = kBodySheet;
    for (uint32_t i = 0; i < 4; i++)
    {
        r.overlayFlag[i] = 1, r.overlayImageID[i] = kPropellerSheet;
        r.overlayX[i] = kEngineX[i], r.overlayY[i] = kEngineY + 16;
    }
    // Light guns on the inner wings and a twin flak turret in the tail,
    // looking back; they go one by one as the bomber loses hit points.
    const struct
    {
        uint32_t id;
        float x, y, angle;
    } turrets[] = {{kLightGunTurret, -24, 14, 0}, {kLightGunTurret, 24, 14, 0}, {kTwinFlakTurret, 0, -40, 180}};
    for (uint32_t i = 0; i < 3; i++)
    {
        r.turretFlag[i] = 1, r.turretID[i] = turrets[i].id;
        r.turretX[i] = turrets[i].x, r.turretY[i] = turrets[i].y, r.turretAngle[i] = turrets[i].angle;
        r.turretAltitude[i] = 48;
    }
    r.turretLossFlag = 1;
    r.impactExplosionFlag = 1, r.impactExplosionID = kSmallBurst;
    r.deathExplosionFlag = 1, r.deathExplosionID = kAircraftExplosion;
    r.impactSound = {1, kExplosionCategory, kNone};
    r.deathSound = {1, kExplosionCategory, kNone};
    // A few smoking hits; the first stage gives it one threshold.
    r.damageStageFlag[0] = 1;
    r.damageSpotParticleID[0] = kSmokePuff;
    r.damageSpotRate = 10, r.damageSpotMaximum = 6;
    r.altitude = 48;
    r.minimumHitPoints = 120, r.maximumHitPoints = 140;
    // Fuselage, tail and the two wings; the wings burst at the end.
    const struct
    {
        float x, y, radius;
        uint32_t death;
    } circles[] = {{0, 8, 32, 0}, {0, -52, 22, 0}, {-62, 20, 28, 1}, {62, 20, 28, 1}};
    r.circleCount = 4;
    for (uint32_t i = 0; i < 4; i++)
    {
        r.circleFlag[i] = 1;
        r.circleX[i] = circles[i].x, r.circleY[i] = circles[i].y, r.circleRadius[i] = circles[i].radius;
        r.circleDeathFlag[i] = circles[i].death;
    }
    r.awarenessDistance = 420;
    r.minimumSpeed = r.maximumSpeed = 55;
    r.minimumTurnRate = 18, r.maximumTurnRate = 30;
    r.minimumTurnAcceleration = r.maximumTurnAcceleration = 24;
    r.minimumWanderAngle = 30, r.maximumWanderAngle = 70;
    // Two escort fighters break away from the wreck, left and right.
    r.splitFlag = 1;
    for (uint32_t i = 0; i < 2; i++)
    {
        r.aircraftSplitFlag[i] = 1, r.aircraftSplitID[i] = kEscortFighter;
        r.aircraftSplitX[i] = i == 0 ? -60.0f : 60.0f;
        r.aircraftSplitMinimumHeading[i] = i == 0 ? 0.0f : 20.0f;
        r.aircraftSplitMaximumHeading[i] = i == 0 ? 10.0f : 40.0f;
    }
    std::snprintf(r.text1, sizeof r.text1, "%s", "Stormcrow");
    std::snprintf(r.text2, sizeof r.text2, "%s", "Heavy bomber");
    std::snprintf(r.text3, sizeof r.text3, "%s", "Varga");
    std::snprintf(r.text4, sizeof r.text4, "%s", "Colonel");
    r.baseScore = 2000, r.scorePerLevel = 500;
    r.collisionDamage = 2;
    r.goodyFlag = 1;
    r.goodySlotFlag[0] = 1, r.goodyID[0] = kRewardGoody;
    r.goodyMinimumCount[0] = 1, r.goodyMaximumCount[0] = 2;
    // The colonel greets the pilot on sight and has a last word.
    r.pilotFlag = 1;
    Reference(r.radio[0], kVoiceCategory);
    Reference(r.radio[3], kVoiceCategory);
    r.minimumRadioPause = 20, r.maximumRadioPause = 30;
    r.dyingSequenceFlag = 1, r.secondDeathExplosionID = kAircraftExplosion;
    r.dyingTime = 2.5f;
    Reference(r.preDeathExplosion, kSmallBurst);
    // Exhaust from the outer engines.
    for (uint32_t i = 0; i < 2; i++)
    {
        r.emitterParticleID[i] = kSmokePuff;
        r.emitterRate[i] = 3;
        r.emitterX[i] = kEngineX[i == 0 ? 0 : 3], r.emitterY[i] = kEngineY - 16;
    }
    std::vector<uint8_t> bytes(sizeof(r));
    BossManager::WriteRecord(r, ResourceLayout::kBigEndian, bytes.data());
    records.push_back({kType, kFirstID, "Stormcrow air boss", std::move(bytes)});
    return true;
}
