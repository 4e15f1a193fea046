// The demo scenario's rogue: one 'EROG' record, the ace "Red Kestrel" who
// meets the pilot on the second level (DataBuilder.cpp, BuildLevels) at the
// place the second map's boss layer gives (BossLayerPlans.cpp). A crimson
// delta with gold trim, armed with two light guns, as frail as a Gadfly so
// that the demo pilot brings it down; shot down, its pilot bails out under a
// striped canopy that drifts down over the field.
#include <cmath>
#include <cstring>

#include "DataBuilder.h"
#include "EnemyRogueRecord.h"
#include "MFile.h"
#include "ProceduralCanvas.h"

namespace {

constexpr uint32_t kBodySheet = 23800, kCanopySheet = 23801;
constexpr uint32_t kFrameSize = 64;
// Records of the demo scenario the rogue names (EffectKinds, particle kinds,
// the sound categories and WeaponKinds' light gun).
constexpr uint32_t kAircraftExplosion = 1000, kSmallBurst = 1001;
constexpr uint32_t kSmokePuff = 1001;
constexpr uint32_t kExplosionCategory = 1001, kDroneCategory = 1003;
constexpr uint32_t kLightGunWeapon = 1103, kBombWeapon = 1101;

// The delta from above, nose at the top (small y).
platform::Picture DeltaFrame()
{
    ProceduralCanvas canvas(kFrameSize, kFrameSize);
    const CanvasColor crimson{0.72f, 0.08f, 0.10f, 1}, gold{0.95f, 0.78f, 0.25f, 1}, canopy{0.15f, 0.2f, 0.3f, 1};
    canvas.Fill(ProceduralCanvas::Polygon({32, 6, 56, 52, 32, 44, 8, 52}), crimson);
    canvas.Fill(ProceduralCanvas::Polygon({32, 10, 36, 40, 32, 46, 28, 40}), gold);
    canvas.Fill(ProceduralCanvas::Polygon({12, 50, 22, 44, 24, 48, 14, 52}), gold);
    canvas.Fill(ProceduralCanvas::Polygon({52, 50, 42, 44, 40, 48, 50, 52}), gold);
    canvas.Fill(ProceduralCanvas::Circle(32, 22, 3.5f), canopy);
    return canvas.ToPicture();
}

// The pilot's canopy from above: white and red gores round a dark vent.
platform::Picture CanopyFrame()
{
    ProceduralCanvas canvas(48, 48);
    canvas.Fill(ProceduralCanvas::Circle(24, 24, 20), [](float x, float y) {
        const float a = std::atan2(y - 24.0f, x - 24.0f);
        const bool red = static_cast<int>(std::floor((a + 3.1415927f) / (3.1415927f / 4.0f))) % 2 == 0;
        return red ? CanvasColor{0.85f, 0.15f, 0.12f, 1} : CanvasColor{0.95f, 0.95f, 0.92f, 1};
    });
    canvas.Fill(ProceduralCanvas::Circle(24, 24, 3), CanvasColor{0.2f, 0.2f, 0.2f, 1});
    return canvas.ToPicture();
}

} // namespace

bool DataBuilder::BuildEnemyRogues(std::vector<Record>& records)
{
    using namespace EnemyRogueLayout;
    if (!MakeSheet(kBodySheet, "Red Kestrel rogue", {DeltaFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kCanopySheet, "Rogue pilot's parachute", {CanopyFrame()}, false, 0, 0, 0, 0, 0, records))
        return false;
    EnemyRoguePropertiesResource r;
    MakeDefaultEnemyRogueRecord(&r);
    r.hasNormalImage = 1;
    r.normalImageID = kBodySheet;
    r.hasPrimaryWeapon[0] = r.hasPrimaryWeapon[1] = 1;
    r.primaryWeaponID[0] = r.primaryWeaponID[1] = kLightGunWeapon;
    r.hasImpactExplosion = 1;
    r.impactExplosionID = kSmallBurst;
    r.hasDeathExplosion = 1;
    r.deathExplosionID = kAircraftExplosion;
    r.hasDamageSmoke = 1;
    r.damageSmokeParticleID = kSmokePuff;
    r.damageSmokeRate = 20;
    r.smokePoint1Y = -10;
    std::strncpy(r.manufacturerName, "Vossk", sizeof r.manufacturerName - 1);
    std::strncpy(r.modelName, "D-9", sizeof r.modelName - 1);
    std::strncpy(r.nickname, "Red Kestrel", sizeof r.nickname - 1);
    // As frail as a Gadfly: the Kestrel's gun brings it down in about a second.
    r.minHitPoints = r.maxHitPoints = 2;
    r.collisionCircleCount = 2;
    const float circles[2][3] = {{0, 4, 10}, {0, -10, 8}};
    for (uint32_t i = 0; i < 2; i++)
    {
        r.collisionCircleEnabled[i] = 1;
        r.collisionCircleX[i] = circles[i][0];
        r.collisionCircleY[i] = circles[i][1];
        r.collisionCircleRadius[i] = circles[i][2];
    }
    r.minSpeed = 110;
    r.maxSpeed = 130;
    r.turnRate = 120;
    r.turnAcceleration = 240;
    r.awarenessDistance = 320;
    r.canHuntBehind = r.canHuntDirect = r.canWander = 1;
    r.decisionInterval = 4;
    r.deathFadeTime = 0.6f;
    r.destructionScore = 1000;
    r.destructionScorePerLevel = 100;
    r.hasDroneSound = 1;
    r.droneSoundID = kDroneCategory;
    r.hasDeathSound = r.hasImpactSound = r.hasCrashSound = 1;
    r.deathSoundID = r.impactSoundID = r.crashSoundID = kExplosionCategory;
    r.collisionDamage = 2;
    r.aimMode = 2;
    // With the carrier in play she spends half her flight bombing it.
    r.hasBombWeapon = 1;
    r.bombWeaponID = kBombWeapon;
    r.bombChance = 50;
    r.hasParachute = 1;
    r.parachuteImageID = kCanopySheet;
    r.hasBailOutParticles = 1;
    r.bailOutParticleID = kSmokePuff;
    r.bailOutParticleCount = 6;
    r.hasEscapeUnitEffects = r.hasEscapeUnitExplosion = 1;
    r.escapeUnitExplosionID = kSmallBurst;
    r.hasEscapeUnitHitSound = 1;
    r.escapeUnitHitSoundID = kExplosionCategory;
    std::vector<uint8_t> bytes(sizeof r);
    RecordLayout::Write(r, kFields, MFile::hostEndianness != MFile::kBigEndian, bytes.data());
    records.push_back({kType, kFirstID, "Red Kestrel rogue", std::move(bytes)});
    return true;
}
