// The demo scenario's player aircraft: three 'SHIP' records and, for each,
// the sheets its record names: the level-flight image (two frames of engine
// flicker), the banking frames, for two of them the full-roll frames, and the
// loop frames. Every frame is the aircraft drawn at the middle of the angle
// range the game shows it for, by the same angle steps the aircraft derives
// from the record's frame counts.
#include <cmath>
#include <cstring>

#include "DataBuilder.h"
#include "MFile.h"
#include "PlayerAircraftRecord.h"
#include "ProceduralCanvas.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kFrameSize = 64;
constexpr uint32_t kRollFrames = 8;
constexpr uint32_t kFullRollFrames = 14;
constexpr uint32_t kLoopFrames = 15;

struct AircraftPlan
{
    const char* name1;
    const char* name2;
    const char* name3;
    CanvasColor body, belly, trim;
    bool fullRollImages;
    bool loopImages;
    float cruiseSpeed, maximumSpeed, accelerationTime, turnRate;
    uint32_t fullRoll, fullLoop, halfLoop, knifeEdge, strafing, aerobrake;
    uint32_t price;
};

const AircraftPlan kAircraft[3] = {
    {"Kestrel", "K-7", "Interceptor", {0.80f, 0.84f, 0.92f, 1}, {0.35f, 0.38f, 0.45f, 1}, {0.2f, 0.5f, 1, 1}, true,
     true, 220, 420, 1.5f, 200, 1, 1, 1, 1, 1, 1, 0},
    {"Bison", "B-2", "Strike", {0.55f, 0.60f, 0.42f, 1}, {0.28f, 0.30f, 0.22f, 1}, {0.9f, 0.6f, 0.1f, 1}, false,
     true, 160, 260, 2.5f, 140, 0, 0, 1, 0, 0, 1, 1500},
    {"Wisp", "", "Scout", {0.92f, 0.45f, 0.40f, 1}, {0.45f, 0.2f, 0.18f, 1}, {1, 1, 1, 1}, true, false, 260, 380,
     1.0f, 240, 1, 0, 1, 1, 1, 0, 2500},
};

// Each aircraft's supplies and loss effects. A full tank flies a level
// through at cruise, and most of one on the afterburner, with the fuel cells
// of the levels to top it up: the Kestrel is the long-range fighter; the
// Bison carries a mecha image for the mecha goody; the Wisp, the reserve,
// has the smallest tank.
struct SupplyPlan
{
    float fuelCapacity, fuelBurnRate, afterburnerFuelFactor, refuelTime;
    float shieldCapacity, shieldRegenerationTime;
    uint32_t smokePoints;
    bool mechaImage;
};

const SupplyPlan kSupplies[3] = {
    {240, 0.4f, 2.0f, 8, 100, 20, 3, false},
    {260, 0.6f, 2.0f, 12, 160, 30, 2, true},
    {150, 0.5f, 3.0f, 6, 70, 15, 1, false},
};

// The demo effects the aircraft's losses use (the builder's explosion,
// particle and sound category IDs).
constexpr uint32_t kAircraftExplosion = 1000, kSmallBurst = 1001;
constexpr uint32_t kSparkParticle = 1000, kSmokeParticle = 1001;
constexpr uint32_t kExplosionSound = 1001, kFuelWarningSpeech = 1005, kOutOfFuelSpeech = 1006,
                   kShieldWarningSpeech = 1007, kAircraftLostSpeech = 1008, kFallingSound = 1009;

CanvasColor Mix(CanvasColor a, CanvasColor b, float t)
{
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
            a.alpha + (b.alpha - a.alpha) * t};
}

// The aircraft seen from above, nose up, its span scaled by `across` and its
// length by `along` (negative values mirror it), the wing toward `lowSide`
// darkened by the bank, the exhaust lit by `flame`.
platform::Picture AircraftFrame(const AircraftPlan& plan, double across, double along, double lowSide, bool belly,
                                float flame)
{
    ProceduralCanvas canvas(kFrameSize, kFrameSize);
    const float c = kFrameSize / 2.0f, k = kFrameSize / 34.0f;
    auto at = [&](float x, float y, std::vector<float>& points) {
        points.push_back(c + (x - 16) * k * static_cast<float>(across));
        points.push_back(c + (y - 16) * k * static_cast<float>(along));
    };
    const CanvasColor body = belly ? plan.belly : plan.body;
    std::vector<float> fuselage, leftWing, rightWing;
    for (const auto& p : {std::pair{16.0f, 1.0f}, {18, 8}, {18, 20}, {17.5f, 26}, {22, 29}, {22, 31}, {16, 30},
                          {10, 31}, {10, 29}, {14.5f, 26}, {14, 20}, {14, 8}})
        at(p.first, p.second, fuselage);
    for (const auto& p : {std::pair{14.0f, 12.0f}, {1, 19}, {1, 22}, {14, 20}})
        at(p.first, p.second, leftWing);
    for (const auto& p : {std::pair{18.0f, 12.0f}, {31, 19}, {31, 22}, {18, 20}})
        at(p.first, p.second, rightWing);
    const float shade = static_cast<float>(std::fabs(lowSide)) * 0.5f;
    canvas.Fill(ProceduralCanvas::Polygon(leftWing), Mix(body, plan.belly, lowSide < 0 ? shade : 0));
    canvas.Fill(ProceduralCanvas::Polygon(rightWing), Mix(body, plan.belly, lowSide > 0 ? shade : 0));
    canvas.Fill(ProceduralCanvas::Polygon(fuselage), body);
    if (!belly)
        canvas.Fill(ProceduralCanvas::Box(c, c - 7 * k * static_cast<float>(along), 1.4f * k * static_cast<float>(std::fabs(across)),
                                          3 * k * static_cast<float>(std::fabs(along)), 1.4f * k),
                    plan.trim);
    if (flame > 0)
        canvas.Fill(ProceduralCanvas::Circle(c, c + 15.5f * k * static_cast<float>(along), 1.6f * k * flame),
                    CanvasColor{1.0f, 0.7f, 0.25f, 0.9f});
    return canvas.ToPicture();
}

// The mecha the aircraft becomes, seen from above: shoulders, arms, a head
// and the aircraft's wings folded back as a backpack; twice as large as the
// aircraft, so that its weapons' mounts spread by that much. The frame fills
// its sheet: the pieces are cut from the whole texture.
platform::Picture MechaFrame(const AircraftPlan& plan)
{
    constexpr uint32_t kSize = kFrameSize * 2;
    ProceduralCanvas canvas(kSize, kSize);
    const float c = kSize / 2.0f, k = kSize / 34.0f;
    auto box = [&](float x, float y, float w, float h) {
        return ProceduralCanvas::Box(c + (x - 16) * k, c + (y - 16) * k, w * k, h * k, 0.6f * k);
    };
    canvas.Fill(ProceduralCanvas::Polygon({c - 14 * k, c + 6 * k, c, c - 2 * k, c + 14 * k, c + 6 * k, c, c + 2 * k}),
                plan.belly);
    canvas.Fill(box(16, 16, 7, 5), plan.body);
    canvas.Fill(box(6, 15, 2.5f, 7), plan.body);
    canvas.Fill(box(26, 15, 2.5f, 7), plan.body);
    canvas.Fill(box(6, 6, 1.2f, 3), plan.trim);
    canvas.Fill(box(26, 6, 1.2f, 3), plan.trim);
    canvas.Fill(ProceduralCanvas::Circle(c, c - 5 * k, 3 * k), plan.belly);
    canvas.Fill(ProceduralCanvas::Circle(c, c - 6 * k, 1.2f * k), plan.trim);
    return canvas.ToPicture();
}

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

} // namespace

bool DataBuilder::BuildPlayerAircraft(std::vector<Record>& records)
{
    using namespace PlayerAircraftLayout;
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    for (uint32_t a = 0; a < 3; a++)
    {
        const AircraftPlan& plan = kAircraft[a];
        const uint32_t sheetBase = 21000 + 10 * a;
        std::string title = std::string(plan.name1) + " aircraft, ";

        // The angle steps the aircraft takes from the frame counts.
        const double rollStep = 360.0 / (kRollFrames + 1.0 + (plan.fullRollImages ? kFullRollFrames : 16));
        const double half = rollStep / 2, maxBank = kRollFrames * half + half;
        const double loopStep = 360.0 / (kLoopFrames + 1.0);

        std::vector<platform::Picture> normal{AircraftFrame(plan, 1, 1, 0, false, 1.0f),
                                              AircraftFrame(plan, 1, 1, 0, false, 0.6f)};
        if (!MakeSheet(sheetBase, (title + "level flight").c_str(), normal, false, 0, 12, 0, 0, 0, records))
            return false;
        std::vector<platform::Picture> roll;
        for (uint32_t f = 0; f < kRollFrames; f++)
        {
            // Frames 0-3 bank to positive angles, 4-7 to negative ones.
            const double b = (f < kRollFrames / 2 ? 1 : -1) * (half + (f % (kRollFrames / 2) + 0.5) * rollStep);
            roll.push_back(AircraftFrame(plan, std::cos(Radians(b)), 1, std::sin(Radians(b)), false, 0.6f));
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
                full.push_back(AircraftFrame(plan, across, 1, std::sin(Radians(b)), across < 0, 0.6f));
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
                loop.push_back(AircraftFrame(plan, 1, along, 0, along < 0, 0.6f));
            }
            if (!MakeSheet(sheetBase + 3, (title + "loop").c_str(), loop, false, 0, 0, 0, 0, 0, records))
                return false;
        }

        const SupplyPlan& supplies = kSupplies[a];
        if (supplies.mechaImage &&
            !MakeSheet(sheetBase + 4, (title + "mecha").c_str(), {MechaFrame(plan)}, false, 0, 0, 0, 0, 0, records))
            return false;

        PlayerAircraftPropertiesResource r;
        MakeDefaultPlayerAircraftRecord(&r);
        r.normalImageEnabled = 1;
        r.normalImageID = sheetBase;
        r.rollImageEnabled = 1;
        r.rollImageID = sheetBase + 1;
        r.rollFrameCount = kRollFrames;
        if (plan.fullRollImages)
        {
            r.fullRollImageEnabled = 1;
            r.fullRollImageID = sheetBase + 2;
            r.fullRollFrameCount = kFullRollFrames;
        }
        if (plan.loopImages)
        {
            r.loopImageEnabled = 1;
            r.loopImageID = sheetBase + 3;
            r.loopFrameCount = kLoopFrames;
        }
        std::strncpy(r.name1, plan.name1, sizeof(r.name1) - 1);
        std::strncpy(r.name2, plan.name2, sizeof(r.name2) - 1);
        std::strncpy(r.name3, plan.name3, sizeof(r.name3) - 1);
        r.shieldCapacity = supplies.shieldCapacity;
        r.shieldRegenerationTime = supplies.shieldRegenerationTime;
        r.fuelCapacity = supplies.fuelCapacity;
        r.fuelBurnRate = supplies.fuelBurnRate;
        r.afterburnerFuelFactor = supplies.afterburnerFuelFactor;
        r.refuelTime = supplies.refuelTime;
        r.invincibilityDuration = 3;
        r.invincibilityFadeTime = 1;
        r.ejectGlideTime = 1.5f;
        r.impactExplosionEnabled = 1;
        r.impactExplosionID = kSmallBurst;
        r.deathExplosionEnabled = 1;
        r.deathExplosionID = kAircraftExplosion;
        r.soundEnabled[kImpactSound] = r.soundEnabled[kDeathSound] = 1;
        r.soundID[kImpactSound] = r.soundID[kDeathSound] = kExplosionSound;
        r.deathFallSound = {1, kFallingSound, kNone};
        r.fuelLowSpeech = {1, kFuelWarningSpeech, kNone};
        r.fuelCriticalSpeech = {1, kFuelWarningSpeech, kNone};
        r.outOfFuelSpeech = {1, kOutOfFuelSpeech, kNone};
        // The game has no fuel gauge: the guide's bingo call at half a tank.
        r.bingoFuelSpeech = {1, kFuelWarningSpeech, kNone};
        r.shieldLowSpeech = {1, kShieldWarningSpeech, kNone};
        r.shieldCriticalSpeech = {1, kShieldWarningSpeech, kNone};
        r.destroyedSpeech = {1, kAircraftLostSpeech, kNone};
        r.damageSmokeEnabled = 1;
        r.damageSmokeParticleID = kSmokeParticle;
        r.damageSmokeRate = 12;
        r.damageSmokeSecondEmitter = supplies.smokePoints >= 2;
        r.damageSmokeThirdEmitter = supplies.smokePoints >= 3;
        const float smokePoints[3][2] = {{0, -12}, {-10, -2}, {10, -2}};
        std::memcpy(r.damageSmokeOffset1, smokePoints[0], sizeof(r.damageSmokeOffset1));
        std::memcpy(r.damageSmokeOffset2, smokePoints[1], sizeof(r.damageSmokeOffset2));
        std::memcpy(r.damageSmokeOffset3, smokePoints[2], sizeof(r.damageSmokeOffset3));
        r.ejectParticlesEnabled = 1;
        r.ejectParticleID = kSparkParticle;
        r.ejectParticleCount = 8;
        if (supplies.mechaImage)
        {
            r.mechaImageEnabled = 1;
            r.mechaImageID = sheetBase + 4;
        }
        r.collisionCircleCount = 3;
        const float circles[3][3] = {{0, 6, 6}, {-9, -2, 5}, {9, -2, 5}};
        for (uint32_t i = 0; i < 3; i++)
        {
            r.collisionCircleUsed[i] = 1;
            r.collisionCircleX[i] = circles[i][0];
            r.collisionCircleY[i] = circles[i][1];
            r.collisionCircleRadius[i] = circles[i][2];
        }
        r.cruiseSpeed = plan.cruiseSpeed;
        r.maximumSpeed = plan.maximumSpeed;
        r.accelerationTime = plan.accelerationTime;
        r.maximumTurnRate = plan.turnRate;
        r.fullRollEnabled = plan.fullRoll;
        r.fullLoopEnabled = plan.fullLoop;
        r.halfLoopEnabled = plan.halfLoop;
        r.knifeEdgeEnabled = plan.knifeEdge;
        r.strafingEnabled = plan.strafing;
        r.aerobrakeEnabled = plan.aerobrake;
        r.maneuverRepeatDelay = 2;
        r.rollDuration = 0.6f;
        r.loopDuration = 1.0f;
        r.rollOutDuration = 0.5f;
        r.rollHoldTime = 0.2f;
        r.loopHoldTime = 0.2f;
        r.halfLoopHoldTime = 0.2f;
        r.knifeEdgeHoldTime = 0.5f;
        r.contrailEnabled = 1;
        r.contrailPoint1[0] = -15;
        r.contrailPoint2[0] = 15;
        r.swooshEnabled = 1;
        r.swooshColor[0] = plan.trim.red;
        r.swooshColor[1] = plan.trim.green;
        r.swooshColor[2] = plan.trim.blue;
        r.price = plan.price;
        r.scrapValue = plan.price / 2;
        ArmAircraft(a, r);

        std::vector<uint8_t> bytes(sizeof(r));
        RecordLayout::Write(r, kFields, swap, bytes.data());
        records.push_back({kType, kFirstID + a, std::string(plan.name1) + " player aircraft", std::move(bytes)});
    }
    return true;
}
