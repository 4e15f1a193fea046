// The demo scenario's enemy helicopters: two 'EHEL' kinds and the sheets
// their records name, body and rotors drawn here:
//   1000 Wasp   - a light scout with one main rotor that wanders, hovers and
//                 slides round when the player points at it;
//   1001 Hornet - a tandem-rotor gunship that hunts the player directly,
//                 backtracks and turns on the spot, smoking from two points.
// The banked and pitched frames are drawn at the middle of the tilt range the
// game shows each for: frames of the first half tilt positive, of the second
// half negative, from small to large.
#include <cmath>
#include <cstring>

#include "DataBuilder.h"
#include "EnemyHelicopterRecord.h"
#include "MFile.h"
#include "ProceduralCanvas.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kFrameSize = 64;
constexpr uint32_t kTiltFrames = 8;
constexpr uint32_t kFirstSheet = 22600;

// Records of the demo scenario the kinds name (EffectKinds, particle kinds,
// the sound categories and WeaponKinds' gun and light gun).
constexpr uint32_t kAircraftExplosion = 1000, kSmallBurst = 1001;
constexpr uint32_t kSmokePuff = 1001;
constexpr uint32_t kExplosionCategory = 1001, kDroneCategory = 1003;
constexpr uint32_t kGunWeapon = 1100, kLightGunWeapon = 1103;

struct HelicopterPlan
{
    const char* maker;
    const char* model;
    const char* nickname;
    CanvasColor body, trim;
    bool tandem; // two rotors fore and aft, else one main rotor and a tail boom
    float speed, turnRate, hitPoints, maxTilt;
    uint32_t weapon;
    uint32_t huntDirect, wander;
    uint32_t hover, slideTurn, backtrack, quickTurn;
    uint32_t smokePoints;
    uint32_t score;
};

const HelicopterPlan kPlans[2] = {
    {"Kell", "R-2", "Wasp", {0.62f, 0.58f, 0.30f, 1}, {0.2f, 0.2f, 0.2f, 1}, false, 90, 120, 1.5f, 25,
     kLightGunWeapon, 0, 1, 1, 1, 0, 0, 1, 120},
    {"Vossk", "H-40", "Hornet", {0.28f, 0.36f, 0.30f, 1}, {0.85f, 0.2f, 0.15f, 1}, true, 70, 90, 3, 30, kGunWeapon,
     1, 0, 0, 0, 1, 1, 2, 250},
};

CanvasColor Darker(CanvasColor c, float by)
{
    return {c.red * (1 - by), c.green * (1 - by), c.blue * (1 - by), c.alpha};
}

// The helicopter from above over a 32-unit square, nose at the top (small
// y), its width scaled by `across` and its length by `along`; the side that
// dips is shaded by `lowSide` (negative: left), the nose by `lowNose`.
platform::Picture HelicopterFrame(const HelicopterPlan& plan, double across, double along, double lowSide,
                                  double lowNose)
{
    ProceduralCanvas canvas(kFrameSize, kFrameSize);
    const float c = kFrameSize / 2.0f, k = kFrameSize / 34.0f;
    const float ax = static_cast<float>(across), ay = static_cast<float>(along);
    auto px = [&](float x) { return c + (x - 16) * k * ax; };
    auto py = [&](float y) { return c + (y - 16) * k * ay; };
    auto polygon = [&](std::initializer_list<std::pair<float, float>> points) {
        std::vector<float> flat;
        for (const auto& [x, y] : points)
        {
            flat.push_back(px(x));
            flat.push_back(py(y));
        }
        return ProceduralCanvas::Polygon(flat);
    };
    const float side = static_cast<float>(std::fabs(lowSide)) * 0.5f;
    const float nose = static_cast<float>(std::fabs(lowNose)) * 0.4f;
    // The skids, the dipping one darker.
    canvas.Fill(polygon({{10, 9}, {11, 9}, {11, 22}, {10, 22}}), Darker(plan.trim, lowSide < 0 ? side : 0));
    canvas.Fill(polygon({{21, 9}, {22, 9}, {22, 22}, {21, 22}}), Darker(plan.trim, lowSide > 0 ? side : 0));
    if (plan.tandem)
    {
        canvas.Fill(polygon({{13, 3}, {19, 3}, {20, 6}, {20, 27}, {19, 30}, {13, 30}, {12, 27}, {12, 6}}),
                    Darker(plan.body, lowNose > 0 ? nose : 0));
        canvas.Fill(polygon({{12.5f, 17}, {19.5f, 17}, {19.5f, 29}, {12.5f, 29}}),
                    Darker(plan.body, lowNose < 0 ? nose : 0.1f));
    }
    else
    {
        canvas.Fill(polygon({{15.3f, 17}, {16.7f, 17}, {16.5f, 30}, {15.5f, 30}}), Darker(plan.body, 0.2f));
        canvas.Fill(polygon({{13, 28}, {19, 28}, {19, 29.5f}, {13, 29.5f}}), Darker(plan.body, 0.2f));
        canvas.Fill(polygon({{16, 4}, {19.5f, 7}, {20, 14}, {18, 19}, {14, 19}, {12, 14}, {12.5f, 7}}),
                    Darker(plan.body, lowNose > 0 ? nose : 0));
    }
    // The canopy and a marking.
    canvas.Fill(polygon({{16, 4.5f}, {18, 7}, {16, 9}, {14, 7}}), CanvasColor{0.75f, 0.9f, 1.0f, 0.95f});
    canvas.Fill(polygon({{14, 12}, {18, 12}, {18, 13.5f}, {14, 13.5f}}), plan.trim);
    return canvas.ToPicture();
}

// A rotor disc: a faint blur of the swept circle under two crossed blades.
platform::Picture RotorFrame(float radius)
{
    ProceduralCanvas canvas(kFrameSize, kFrameSize);
    const float c = kFrameSize / 2.0f;
    canvas.Fill(ProceduralCanvas::Circle(c, c, radius), CanvasColor{0.15f, 0.15f, 0.15f, 0.25f});
    const CanvasColor blade{0.1f, 0.1f, 0.1f, 0.95f};
    canvas.Fill(ProceduralCanvas::Segment(c - radius, c, c + radius, c, 1.3f), blade);
    canvas.Fill(ProceduralCanvas::Segment(c, c - radius, c, c + radius, 1.3f), blade);
    canvas.Fill(ProceduralCanvas::Circle(c, c, 2.5f), CanvasColor{0.3f, 0.3f, 0.3f, 1});
    return canvas.ToPicture();
}

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// The tilt a frame stands for: half a step past the dead zone plus whole steps.
double TiltOfFrame(uint32_t frame, double maxTilt)
{
    const double step = maxTilt / (kTiltFrames / 2.0);
    const double size = step * (frame % (kTiltFrames / 2) + 1);
    return frame < kTiltFrames / 2 ? size : -size;
}

} // namespace

bool DataBuilder::BuildEnemyHelicopters(std::vector<Record>& records)
{
    using namespace EnemyHelicopterLayout;
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    const uint32_t kRotorSheet = kFirstSheet + 90, kSmallRotorSheet = kFirstSheet + 91;
    if (!MakeSheet(kRotorSheet, "Enemy helicopter main rotor", {RotorFrame(27)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kSmallRotorSheet, "Enemy helicopter tandem rotor", {RotorFrame(19)}, false, 0, 0, 0, 0, 0,
                   records))
        return false;
    for (uint32_t h = 0; h < 2; h++)
    {
        const HelicopterPlan& plan = kPlans[h];
        const uint32_t sheetBase = kFirstSheet + 10 * h;
        const std::string title = std::string(plan.nickname) + " enemy helicopter, ";
        if (!MakeSheet(sheetBase, (title + "level").c_str(), {HelicopterFrame(plan, 1, 1, 0, 0)}, false, 0, 0, 0, 0,
                       0, records))
            return false;
        std::vector<platform::Picture> rolling, pitching;
        for (uint32_t f = 0; f < kTiltFrames; f++)
        {
            const double t = TiltOfFrame(f, plan.maxTilt);
            rolling.push_back(HelicopterFrame(plan, std::cos(Radians(t)), 1, std::sin(Radians(t)), 0));
            pitching.push_back(HelicopterFrame(plan, 1, std::cos(Radians(t)), 0, std::sin(Radians(t))));
        }
        if (!MakeSheet(sheetBase + 1, (title + "banking").c_str(), rolling, false, 0, 0, 0, 0, 0, records) ||
            !MakeSheet(sheetBase + 2, (title + "pitching").c_str(), pitching, false, 0, 0, 0, 0, 0, records))
            return false;

        EnemyHelicopterPropertiesResource r;
        MakeDefaultEnemyHelicopterRecord(&r);
        r.hasNormalImage = 1;
        r.normalImageID = sheetBase;
        r.hasRollingImage = 1;
        r.rollingImageID = sheetBase + 1;
        r.rollingFrameCount = kTiltFrames;
        r.hasPitchingImage = 1;
        r.pitchingImageID = sheetBase + 2;
        r.pitchingFrameCount = kTiltFrames;
        r.maxRollAngle = r.maxPitchAngle = plan.maxTilt;
        r.hasRotorImage = r.hasRotor = 1;
        r.rotorImageID = plan.tandem ? kSmallRotorSheet : kRotorSheet;
        r.rotorFrameCount = 1;
        r.rotorHeight = 4;
        if (plan.tandem)
        {
            r.rotorY = 11;
            r.hasSecondRotorImage = r.hasSecondRotor = 1;
            r.secondRotorImageID = kSmallRotorSheet;
            r.secondRotorFrameCount = 1;
            r.secondRotorY = -11;
            r.secondRotorHeight = 4;
        }
        else
            r.rotorY = 4;
        r.rotorSpinRate = 1440;
        r.secondRotorSpinRate = -1440;
        r.hasPrimaryWeapon = 1;
        r.primaryWeaponID = plan.weapon;
        r.hasImpactExplosion = 1;
        r.impactExplosionID = kSmallBurst;
        r.hasDeathExplosion = 1;
        r.deathExplosionID = kAircraftExplosion;
        r.hasDamageSmoke = 1;
        r.damageSmokeParticleID = kSmokePuff;
        r.damageSmokeRate = 20;
        r.hasSecondSmokePoint = plan.smokePoints >= 2;
        r.smokePoint1Y = -6;
        r.smokePoint2Y = 8;
        std::strncpy(r.manufacturerName, plan.maker, sizeof(r.manufacturerName) - 1);
        std::strncpy(r.modelName, plan.model, sizeof(r.modelName) - 1);
        std::strncpy(r.nickname, plan.nickname, sizeof(r.nickname) - 1);
        r.minHitPoints = plan.hitPoints * 0.8f;
        r.maxHitPoints = plan.hitPoints * 1.2f;
        const float circles[2][3] = {{0, 4, 8}, {0, -9, 5}};
        r.collisionCircleCount = 2;
        for (uint32_t i = 0; i < 2; i++)
        {
            r.collisionCircleEnabled[i] = 1;
            r.collisionCircleX[i] = circles[i][0];
            r.collisionCircleY[i] = circles[i][1];
            r.collisionCircleRadius[i] = circles[i][2];
        }
        r.minSpeed = plan.speed * 0.9f;
        r.maxSpeed = plan.speed * 1.1f;
        r.turnRate = plan.turnRate;
        r.turnAcceleration = plan.turnRate * 2;
        r.evasiveManeuverTime = 1.6f;
        r.awarenessDistance = 300;
        r.canHuntDirect = plan.huntDirect;
        r.canWander = plan.wander;
        r.canHover = plan.hover;
        r.canSlideTurn = plan.slideTurn;
        r.canBacktrack = plan.backtrack;
        r.canQuickTurn = plan.quickTurn;
        r.decisionInterval = 3;
        r.deathFadeTime = 0.6f;
        r.destructionScore = plan.score;
        r.destructionScorePerLevel = plan.score / 10;
        r.hasDroneSound = 1;
        r.droneSoundID = kDroneCategory;
        r.hasDeathSound = r.hasImpactSound = r.hasCrashSound = 1;
        r.deathSoundID = r.impactSoundID = r.crashSoundID = kExplosionCategory;
        r.collisionDamage = plan.hitPoints;
        r.aimMode = 2;

        std::vector<uint8_t> bytes(sizeof(r));
        RecordLayout::Write(r, kFields, swap, bytes.data());
        records.push_back({kType, kFirstID + h, std::string(plan.nickname) + " enemy helicopter", std::move(bytes)});
    }
    return true;
}
