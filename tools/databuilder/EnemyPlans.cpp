// The demo scenario's enemy aircraft: four 'EAIR' kinds and the sheets their
// records name. Each kind has its own outline, colours, speed, weapon and
// maneuvers:
//   1000 Gadfly  - a nimble fighter that hunts behind the player, rolls and loops;
//   1001 Carrion - a slow, tough bomber that wanders and flees, smoking from three points;
//   1002 Lancer  - a fast interceptor that dives straight at the player, with an
//                  afterburner glow, rolls, reversals and turn sequences;
//   1003 Moth    - a light scout that wanders and loops.
// Every frame is drawn at the middle of the angle range the game shows it for,
// by the angle steps the aircraft derives from the record's frame counts.
#include <cmath>
#include <cstring>

#include "DataBuilder.h"
#include "EnemyAircraftRecord.h"
#include "MFile.h"
#include "ProceduralCanvas.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kFrameSize = 64;
constexpr uint32_t kRollFrames = 8;
constexpr uint32_t kFullRollFrames = 14;
constexpr uint32_t kLoopFrames = 15;
constexpr uint32_t kFirstSheet = 22000;

// Records of the demo scenario the kinds name.
constexpr uint32_t kAircraftExplosion = 1000, kSmallBurst = 1001; // EffectKinds
constexpr uint32_t kSmokePuff = 1001;                             // particle kinds
constexpr uint32_t kExplosionCategory = 1001, kDroneCategory = 1003;
// The weapons of the kinds' records ('WEAP' 1100 to 1103 of WeaponKinds: gun,
// bomb rack, missile pair, light gun).
constexpr uint32_t kGunWeapon = 1100, kBombWeapon = 1101, kMissileWeapon = 1102, kLightGunWeapon = 1103;

enum Outline
{
    kSweptFighter,
    kStraightBomber,
    kDelta,
    kHighWing
};

struct EnemyPlan
{
    const char* maker;
    const char* model;
    const char* nickname;
    Outline outline;
    CanvasColor body, trim;
    bool fullRollImages, loopImages, glow;
    float minSpeed, maxSpeed, turnRate, turnAcceleration, hitPoints;
    uint32_t primaryWeapon;
    // How the primary weapon aims: 2 at the player, 3 where the player will be.
    uint32_t aim;
    uint32_t huntBehind, huntDirect, wander, flee;
    uint32_t roll, loop, invert, bank;
    uint32_t programmed[5];
    uint32_t smokePoints;
    uint32_t score;
};

// The Gadfly is the threat of every level: at Medium it flies faster than the
// player's cruise, so that it closes on a pilot who does not turn to meet it,
// and leads its shots; at Easy it is no faster than the cruise.
const EnemyPlan kPlans[4] = {
    {"Harrow", "G-3", "Gadfly", kSweptFighter, {0.55f, 0.22f, 0.20f, 1}, {0.95f, 0.85f, 0.3f, 1}, true, true, false,
     205, 255, 150, 300, 2, kGunWeapon, 3, 1, 0, 1, 0, 1, 1, 1, 0, {0, 0, 0, 0, 0}, 1, 150},
    {"Vossk", "B-9", "Carrion", kStraightBomber, {0.30f, 0.32f, 0.26f, 1}, {0.75f, 0.15f, 0.1f, 1}, false, false,
     false, 80, 100, 60, 90, 6, kBombWeapon, 2, 0, 0, 1, 1, 0, 0, 0, 0, {1, 1, 0, 0, 0}, 3, 400},
    {"Harrow", "L-7", "Lancer", kDelta, {0.25f, 0.27f, 0.35f, 1}, {0.3f, 0.8f, 1, 1}, true, true, true, 240, 280,
     120, 240, 3, kMissileWeapon, 3, 0, 1, 0, 0, 1, 0, 1, 1, {0, 1, 1, 1, 0}, 2, 300},
    {"Kell", "", "Moth", kHighWing, {0.70f, 0.62f, 0.42f, 1}, {0.35f, 0.25f, 0.2f, 1}, false, true, false, 120,
     140, 200, 400, 1.5f, kLightGunWeapon, 2, 0, 0, 1, 0, 0, 1, 0, 0, {1, 0, 0, 0, 0}, 1, 80},
};

CanvasColor Darker(CanvasColor c, float by)
{
    return {c.red * (1 - by), c.green * (1 - by), c.blue * (1 - by), c.alpha};
}

// The outline's wings and fuselage as polygons over a 32-unit square, nose at
// the top (small y).
void Shapes(Outline outline, std::vector<std::vector<std::pair<float, float>>>& wings,
            std::vector<std::pair<float, float>>& fuselage)
{
    switch (outline)
    {
    case kSweptFighter:
        fuselage = {{16, 2}, {18, 9}, {18, 24}, {16, 30}, {14, 24}, {14, 9}};
        wings = {{{14, 11}, {3, 22}, {3, 24}, {14, 19}}, {{18, 11}, {29, 22}, {29, 24}, {18, 19}},
                 {{14.5f, 25}, {10, 30}, {14.5f, 29}}, {{17.5f, 25}, {22, 30}, {17.5f, 29}}};
        break;
    case kStraightBomber:
        fuselage = {{16, 3}, {19, 7}, {19, 27}, {16, 31}, {13, 27}, {13, 7}};
        wings = {{{13, 12}, {1, 13}, {1, 17}, {13, 17}}, {{19, 12}, {31, 13}, {31, 17}, {19, 17}},
                 {{13.5f, 26}, {8, 27}, {8, 29}, {13.5f, 29}}, {{18.5f, 26}, {24, 27}, {24, 29}, {18.5f, 29}}};
        break;
    case kDelta:
        fuselage = {{16, 1}, {17.5f, 8}, {17.5f, 28}, {16, 30}, {14.5f, 28}, {14.5f, 8}};
        wings = {{{15, 8}, {2, 28}, {15, 27}}, {{17, 8}, {30, 28}, {17, 27}}};
        break;
    case kHighWing:
        fuselage = {{16, 5}, {17.5f, 8}, {17, 28}, {16, 30}, {15, 28}, {14.5f, 8}};
        wings = {{{15, 10}, {2, 10}, {2, 14}, {15, 14}}, {{17, 10}, {30, 10}, {30, 14}, {17, 14}},
                 {{15.2f, 26}, {11, 26}, {11, 28.5f}, {15.2f, 28.5f}},
                 {{16.8f, 26}, {21, 26}, {21, 28.5f}, {16.8f, 28.5f}}};
        break;
    }
}

// The aircraft from above, its span scaled by `across` and its length by
// `along` (negative values mirror it), the wing toward `lowSide` darkened by
// the bank, the underside shown darker.
platform::Picture EnemyFrame(const EnemyPlan& plan, double across, double along, double lowSide, bool belly)
{
    ProceduralCanvas canvas(kFrameSize, kFrameSize);
    const float c = kFrameSize / 2.0f, k = kFrameSize / 34.0f;
    auto polygon = [&](const std::vector<std::pair<float, float>>& points) {
        std::vector<float> flat;
        for (const auto& [x, y] : points)
        {
            flat.push_back(c + (x - 16) * k * static_cast<float>(across));
            flat.push_back(c + (y - 16) * k * static_cast<float>(along));
        }
        return ProceduralCanvas::Polygon(flat);
    };
    std::vector<std::vector<std::pair<float, float>>> wings;
    std::vector<std::pair<float, float>> fuselage;
    Shapes(plan.outline, wings, fuselage);
    const CanvasColor body = belly ? Darker(plan.body, 0.45f) : plan.body;
    const float shade = static_cast<float>(std::fabs(lowSide)) * 0.5f;
    for (const auto& wing : wings)
    {
        const bool left = wing.front().first < 16;
        const bool low = (left && lowSide < 0) || (!left && lowSide > 0);
        canvas.Fill(polygon(wing), Darker(body, low ? shade : 0));
    }
    canvas.Fill(polygon(fuselage), body);
    if (!belly)
    {
        // A marking across the fuselage and the canopy.
        canvas.Fill(polygon({{14.5f, 20}, {17.5f, 20}, {17.5f, 22}, {14.5f, 22}}), plan.trim);
        canvas.Fill(polygon({{16, 6}, {17, 9}, {16, 12}, {15, 9}}), CanvasColor{0.75f, 0.9f, 1.0f, 0.95f});
    }
    return canvas.ToPicture();
}

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

} // namespace

bool DataBuilder::BuildEnemyAircraft(std::vector<Record>& records)
{
    using namespace EnemyAircraftLayout;
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    const uint32_t kGlowSheet = kFirstSheet + 90;
    {
        // The afterburner glow: a soft round spot the game tints and adds.
        ProceduralCanvas glow(32, 32);
        glow.Fill(ProceduralCanvas::Circle(16, 16, 12), CanvasColor{1, 1, 1, 0.55f});
        glow.Fill(ProceduralCanvas::Circle(16, 16, 6), CanvasColor{1, 1, 1, 1});
        if (!MakeSheet(kGlowSheet, "Enemy afterburner glow", {glow.ToPicture()}, false, 0, 0, 0, 0, 0, records))
            return false;
    }
    for (uint32_t a = 0; a < 4; a++)
    {
        const EnemyPlan& plan = kPlans[a];
        const uint32_t sheetBase = kFirstSheet + 10 * a;
        const std::string title = std::string(plan.nickname) + " enemy aircraft, ";
        const double rollStep = 360.0 / (kRollFrames + 1.0 + (plan.fullRollImages ? kFullRollFrames : 16));
        const double half = rollStep / 2, maxBank = kRollFrames * half + half;
        const double loopStep = 360.0 / (kLoopFrames + 1.0);

        if (!MakeSheet(sheetBase, (title + "level flight").c_str(), {EnemyFrame(plan, 1, 1, 0, false)}, false, 0,
                       0, 0, 0, 0, records))
            return false;
        std::vector<platform::Picture> roll;
        for (uint32_t f = 0; f < kRollFrames; f++)
        {
            // Frames 0-3 bank to positive angles, 4-7 to negative ones.
            const double b = (f < kRollFrames / 2 ? 1 : -1) * (half + (f % (kRollFrames / 2) + 0.5) * rollStep);
            roll.push_back(EnemyFrame(plan, std::cos(Radians(b)), 1, std::sin(Radians(b)), false));
        }
        if (!MakeSheet(sheetBase + 1, (title + "banking").c_str(), roll, false, 0, 0, 0, 0, 0, records))
            return false;
        if (plan.fullRollImages)
        {
            std::vector<platform::Picture> full;
            for (uint32_t f = 0; f < kFullRollFrames; f++)
            {
                const double b = maxBank + (f + 0.5) * rollStep;
                const double across = std::cos(Radians(b));
                full.push_back(EnemyFrame(plan, across, 1, std::sin(Radians(b)), across < 0));
            }
            if (!MakeSheet(sheetBase + 2, (title + "full roll").c_str(), full, false, 0, 0, 0, 0, 0, records))
                return false;
        }
        if (plan.loopImages)
        {
            std::vector<platform::Picture> loop;
            for (uint32_t f = 0; f < kLoopFrames; f++)
            {
                const double p = loopStep / 2 + (f + 0.5) * loopStep;
                const double along = std::cos(Radians(p));
                loop.push_back(EnemyFrame(plan, 1, along, 0, along < 0));
            }
            if (!MakeSheet(sheetBase + 3, (title + "loop").c_str(), loop, false, 0, 0, 0, 0, 0, records))
                return false;
        }

        EnemyAircraftPropertiesResource r;
        MakeDefaultEnemyAircraftRecord(&r);
        r.hasNormalImage = 1;
        r.normalImageID = sheetBase;
        r.hasRollingImage = 1;
        r.rollingImageID = sheetBase + 1;
        r.rollingFrameCount = kRollFrames;
        if (plan.fullRollImages)
        {
            r.hasFullRollImage = 1;
            r.fullRollImageID = sheetBase + 2;
            r.fullRollFrameCount = kFullRollFrames;
        }
        if (plan.loopImages)
        {
            r.hasLoopingImage = 1;
            r.loopingImageID = sheetBase + 3;
            r.loopingFrameCount = kLoopFrames;
        }
        r.hasPrimaryWeapon = 1;
        r.primaryWeaponID = plan.primaryWeapon;
        r.hasImpactExplosion = 1;
        r.impactExplosionID = kSmallBurst;
        r.hasDeathExplosion = 1;
        r.deathExplosionID = kAircraftExplosion;
        r.hasDamageSmoke = 1;
        r.damageSmokeParticleID = kSmokePuff;
        r.damageSmokeRate = 24;
        r.hasSecondSmokePoint = plan.smokePoints >= 2;
        r.hasThirdSmokePoint = plan.smokePoints >= 3;
        r.smokePoint1Y = -10;
        r.smokePoint2X = -12, r.smokePoint2Y = 0;
        r.smokePoint3X = 12, r.smokePoint3Y = 0;
        if (plan.glow)
        {
            r.hasGlow = 1;
            r.glowImageID = kGlowSheet;
            r.glowOffsetY = -30; // just behind the tail
            r.glowRed = 1, r.glowGreen = 0.55f, r.glowBlue = 0.2f;
        }
        std::strncpy(r.manufacturerName, plan.maker, sizeof(r.manufacturerName) - 1);
        std::strncpy(r.modelName, plan.model, sizeof(r.modelName) - 1);
        std::strncpy(r.nickname, plan.nickname, sizeof(r.nickname) - 1);
        r.minHitPoints = plan.hitPoints * 0.8f;
        r.maxHitPoints = plan.hitPoints * 1.2f;
        const float circles[3][3] = {{0, 4, 7}, {-10, -2, 5}, {10, -2, 5}};
        r.collisionCircleCount = 3;
        for (uint32_t i = 0; i < 3; i++)
        {
            r.collisionCircleEnabled[i] = 1;
            r.collisionCircleX[i] = circles[i][0];
            r.collisionCircleY[i] = circles[i][1];
            r.collisionCircleRadius[i] = circles[i][2];
        }
        // The bomber breaks up at its wing roots.
        r.collisionCircleExplodes[1] = r.collisionCircleExplodes[2] = plan.outline == kStraightBomber;
        r.minSpeed = plan.minSpeed;
        r.maxSpeed = plan.maxSpeed;
        r.turnRate = plan.turnRate;
        r.turnAcceleration = plan.turnAcceleration;
        r.awarenessDistance = 320;
        r.canHuntBehind = plan.huntBehind;
        r.canHuntDirect = plan.huntDirect;
        r.canWander = plan.wander;
        r.canFlee = plan.flee;
        r.canRoll = plan.roll;
        r.canLoop = plan.loop;
        r.canInvert = plan.invert;
        r.canBank = plan.bank;
        std::memcpy(r.canProgrammedTurns, plan.programmed, sizeof(r.canProgrammedTurns));
        r.decisionInterval = 3;
        r.rollHalfTime = 0.6f;
        r.loopHalfTime = 1.0f;
        r.invertHalfTime = 0.8f;
        r.bankHalfTime = 0.5f;
        r.rollPauseTime = 0.1f;
        r.bankPauseTime = 0.4f;
        r.deathFadeTime = 0.6f;
        r.destructionScore = plan.score;
        r.destructionScorePerLevel = plan.score / 10;
        r.hasDroneSound = 1;
        r.droneSoundID = kDroneCategory;
        r.hasDeathSound = r.hasImpactSound = r.hasCrashSound = 1;
        r.deathSoundID = r.impactSoundID = r.crashSoundID = kExplosionCategory;
        r.collisionDamage = plan.hitPoints;
        r.aimMode = plan.aim;
        if (plan.outline == kStraightBomber)
        {
            r.hasBombWeapon = 1;
            r.bombWeaponID = kBombWeapon;
            r.bombChancePhase1 = 30, r.bombChancePhase2 = 50, r.bombChancePhase3 = 70;
        }
        // The fighters and the interceptors fly in formations of their own
        // kind: those launched together (a level's opening groups, a wave)
        // come in as one.
        if (plan.outline == kSweptFighter || plan.outline == kDelta)
        {
            r.formationEnabled = 1;
            r.formationChance = 100;
            r.formationSameTypeOnly = 1;
            r.formationSpeedMatch = 1;
        }

        std::vector<uint8_t> bytes(sizeof(r));
        RecordLayout::Write(r, kFields, swap, bytes.data());
        records.push_back({kType, kFirstID + a, std::string(plan.nickname) + " enemy aircraft", std::move(bytes)});
    }
    return true;
}
