// The demo scenario's goodies: six 'GOOD' kinds, each a glowing capsule with
// its letter, a pulsing ring under it and a soft glow of its colour, so that
// every effect of a collected goody can be met in play:
//   1000 Shield cell   (S, blue)    - half the shield back;
//   1001 Weapon power  (W, orange)  - the primary weapon one level up;
//   1002 Mega escort   (E, green)   - the escort special for 20 s;
//   1003 Mecha core    (M, red)     - the mecha transformation for 15 s;
//   1004 Bonus points  (P, gold)    - 500 points;
//   1005 Time stop     (T, cyan)    - kept in the goody inventory, stops time for 8 s when used;
//   1006 Fuel cell     (F, lime)    - half a tank more fuel.
// The levels that place them are in DataBuilder.cpp (BuildLevels).
#include <cmath>
#include <cstring>
#include <utility>

#include "DataBuilder.h"
#include "GoodyPropertiesResource.h"
#include "MFile.h"
#include "ProceduralCanvas.h"

namespace {

constexpr uint32_t kFrameSize = 48;
constexpr uint32_t kFirstSheet = 22200;
constexpr uint32_t kGoodyGlowSheet = kFirstSheet + 90;
constexpr uint32_t kGoodyRingSheet = kFirstSheet + 91;
// Records of the demo scenario the kinds name.
constexpr uint32_t kSpark = 1000;               // particle kinds (EffectKinds)
constexpr uint32_t kGoodyCategory = 1002;       // "Goody collected" sounds
constexpr uint32_t kSmallBurst = 1001;          // explosion kinds

enum Effect
{
    kShield,
    kWeapon,
    kEscort,
    kMecha,
    kPoints,
    kTimeStop,
    kFuel
};

struct GoodyPlan
{
    const char* name;
    char letter;
    Effect effect;
    CanvasColor color;
    const char* message;
};

const GoodyPlan kPlans[] = {
    {"Shield cell", 'S', kShield, {0.30f, 0.55f, 1.00f, 1}, "Shields recharged !"},
    {"Weapon power", 'W', kWeapon, {1.00f, 0.55f, 0.15f, 1}, "Weapon power up !"},
    {"Mega escort", 'E', kEscort, {0.30f, 0.95f, 0.35f, 1}, "Mega escort !"},
    {"Mecha core", 'M', kMecha, {1.00f, 0.30f, 0.30f, 1}, "Mecha mode !"},
    {"Bonus points", 'P', kPoints, {1.00f, 0.85f, 0.20f, 1}, "Bonus points !"},
    {"Time stop", 'T', kTimeStop, {0.25f, 0.95f, 1.00f, 1}, "Time stop stored !"},
    {"Fuel cell", 'F', kFuel, {0.60f, 1.00f, 0.25f, 1}, "Fuel tanks topped up !"},
};

// The strokes of each letter on a unit square (x right, y down).
std::vector<std::pair<float, float>> Strokes(char letter)
{
    switch (letter)
    {
    case 'S': return {{0.85f, 0.1f}, {0.15f, 0.1f}, {0.15f, 0.1f}, {0.15f, 0.5f}, {0.15f, 0.5f}, {0.85f, 0.5f},
                      {0.85f, 0.5f}, {0.85f, 0.9f}, {0.85f, 0.9f}, {0.15f, 0.9f}};
    case 'W': return {{0.1f, 0.1f}, {0.3f, 0.9f}, {0.3f, 0.9f}, {0.5f, 0.4f}, {0.5f, 0.4f}, {0.7f, 0.9f},
                      {0.7f, 0.9f}, {0.9f, 0.1f}};
    case 'E': return {{0.2f, 0.1f}, {0.2f, 0.9f}, {0.2f, 0.1f}, {0.85f, 0.1f}, {0.2f, 0.5f}, {0.7f, 0.5f},
                      {0.2f, 0.9f}, {0.85f, 0.9f}};
    case 'M': return {{0.12f, 0.9f}, {0.12f, 0.1f}, {0.12f, 0.1f}, {0.5f, 0.6f}, {0.5f, 0.6f}, {0.88f, 0.1f},
                      {0.88f, 0.1f}, {0.88f, 0.9f}};
    case 'P': return {{0.2f, 0.9f}, {0.2f, 0.1f}, {0.2f, 0.1f}, {0.8f, 0.1f}, {0.8f, 0.1f}, {0.8f, 0.5f},
                      {0.8f, 0.5f}, {0.2f, 0.5f}};
    case 'F': return {{0.2f, 0.1f}, {0.2f, 0.9f}, {0.2f, 0.1f}, {0.85f, 0.1f}, {0.2f, 0.5f}, {0.7f, 0.5f}};
    default: return {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.9f}};
    }
}

// A capsule of the kind's colour with a bright rim and its letter in white.
platform::Picture GoodyFrame(const GoodyPlan& plan)
{
    const float c = kFrameSize / 2.0f;
    ProceduralCanvas canvas(kFrameSize, kFrameSize);
    const CanvasColor dark{plan.color.red * 0.35f, plan.color.green * 0.35f, plan.color.blue * 0.35f, 1};
    canvas.Fill(ProceduralCanvas::Box(c, c, 17, 19, 9), CanvasColor{1, 1, 1, 0.9f});
    canvas.Fill(ProceduralCanvas::Box(c, c, 15, 17, 8), [&](float, float y) {
        const float t = (y - (c - 17)) / 34.0f; // light at the top, deep below
        return CanvasColor{plan.color.red * (1.1f - 0.6f * t), plan.color.green * (1.1f - 0.6f * t),
                           plan.color.blue * (1.1f - 0.6f * t), 1};
    });
    const auto strokes = Strokes(plan.letter);
    ProceduralCanvas::Distance letter = nullptr;
    for (size_t i = 0; i + 1 < strokes.size(); i += 2)
    {
        const float x1 = c - 9 + 18 * strokes[i].first, y1 = c - 11 + 22 * strokes[i].second;
        const float x2 = c - 9 + 18 * strokes[i + 1].first, y2 = c - 11 + 22 * strokes[i + 1].second;
        auto stroke = ProceduralCanvas::Segment(x1, y1, x2, y2, 2.4f);
        letter = letter ? ProceduralCanvas::Union(letter, stroke) : stroke;
    }
    // A dark outline first keeps the letter readable on the bright capsule.
    canvas.Fill([letter](float x, float y) { return letter(x, y) - 1.5f; }, dark);
    canvas.Fill(letter, CanvasColor{1, 1, 1, 1});
    return canvas.ToPicture();
}

} // namespace

bool DataBuilder::BuildGoodies(std::vector<Record>& records)
{
    using namespace GoodyLayout;
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    {
        // The glow: a soft white spot the game tints with each kind's colour.
        ProceduralCanvas glow(96, 96);
        glow.Glow([](float x, float y) {
            const float d = std::hypot(x - 48.0f, y - 48.0f) / 46.0f;
            return d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
        }, CanvasColor{1, 1, 1, 1});
        // The ring under the capsule, tinted and pulsed by the game.
        ProceduralCanvas ring(64, 64);
        ring.Fill(ProceduralCanvas::Ring(32, 32, 27, 2.5f), CanvasColor{1, 1, 1, 1});
        for (int i = 0; i < 4; i++)
        {
            const float a = static_cast<float>(i) * 1.5707964f;
            ring.Fill(ProceduralCanvas::Circle(32 + 27 * std::cos(a), 32 + 27 * std::sin(a), 4.0f),
                      CanvasColor{1, 1, 1, 1});
        }
        if (!MakeSheet(kGoodyGlowSheet, "Goody glow", {glow.ToPicture()}, false, 0, 0, 0, 0, 0, records) ||
            !MakeSheet(kGoodyRingSheet, "Goody ring", {ring.ToPicture()}, false, 0, 0, 0, 0, 0, records))
            return false;
    }
    for (uint32_t k = 0; k < std::size(kPlans); k++)
    {
        const GoodyPlan& plan = kPlans[k];
        const uint32_t sheet = kFirstSheet + k;
        if (!MakeSheet(sheet, (std::string(plan.name) + " goody").c_str(), {GoodyFrame(plan)}, false, 0, 0, 0, 0, 0,
                       records))
            return false;

        GoodyPropertiesResource r;
        MakeDefaultGoodyRecord(&r);
        r.spriteImageID = sheet;
        r.minimumSpeed = 16;
        r.maximumSpeed = 32;
        r.wanderFlag = 1;
        r.minimumTurnRate = 20, r.maximumTurnRate = 40;
        r.minimumHeadingChange = 30, r.maximumHeadingChange = 90;
        r.minimumWanderInterval = 1, r.maximumWanderInterval = 3;
        r.primaryParticleFlag = 1;
        r.primaryParticleID = kSpark;
        r.primaryParticleCount = 16;
        r.glowFlag = 1;
        r.glowImageID = kGoodyGlowSheet;
        r.glowRed = plan.color.red, r.glowGreen = plan.color.green, r.glowBlue = plan.color.blue;
        r.overlayFlag = 1;
        r.overlayImageID = kGoodyRingSheet;
        r.overlayAdditiveFlag = 1;
        r.overlaySpinFlag = 1;
        r.overlayMinimumSpinRate = 45, r.overlayMaximumSpinRate = 90;
        r.overlayRandomSpinDirectionFlag = 1;
        r.overlayRed = plan.color.red, r.overlayGreen = plan.color.green, r.overlayBlue = plan.color.blue;
        r.pulseFlag = 1;
        r.pulseMinimum = 40, r.pulseMaximum = 100, r.pulsePeriod = 1.2f;
        r.fadeOutFlag = 1;
        r.fadeOutTime = 0.4f;
        // Shooting one by mistake only costs the warning: they take many hits.
        r.canBeShotFlag = 0;
        r.hitCount = 3;
        r.damageExplosionFlag = r.destructionExplosionFlag = 1;
        r.damageExplosionID = r.destructionExplosionID = kSmallBurst;
        r.primaryCollectionSoundFlag = 1;
        r.primaryCollectionSoundID = kGoodyCategory;
        std::memset(r.collectionMessage, 0, sizeof r.collectionMessage);
        std::strncpy(r.collectionMessage, plan.message, sizeof r.collectionMessage - 1);
        switch (plan.effect)
        {
        case kShield:
            r.shieldFlag = 1, r.shieldPercentFlag = 1, r.shieldAmount = 50;
            break;
        case kWeapon:
            r.primaryWeaponUpgradeFlag = 1;
            break;
        case kEscort:
            r.megaEscortFlag = 1, r.megaEscortTime = 20;
            r.activationSoundFlag = 1, r.activationSoundID = kGoodyCategory;
            break;
        case kMecha:
            r.mechaModeFlag = 1, r.mechaModeTime = 15;
            break;
        case kPoints:
            r.scoreFlag = 1, r.scoreAmount = 500;
            break;
        case kFuel:
            r.fuelFlag = 1, r.fuelPercentFlag = 1, r.fuelAmount = 50;
            break;
        case kTimeStop:
            r.timeStopFlag = 1, r.timeStopTime = 8;
            r.activationSoundFlag = 1, r.activationSoundID = kGoodyCategory;
            r.inventoryFlag = 1, r.inventoryMaximum = 3;
            r.inventoryImageID = sheet;
            break;
        }
        std::vector<uint8_t> bytes(sizeof(r));
        RecordLayout::Write(r, kFields, swap, bytes.data());
        records.push_back({kType, kFirstID + k, std::string(plan.name) + " goody", std::move(bytes)});
    }
    return true;
}
