// The demo maps' point layers, for the first two levels:
//   decorations ('LYRX') - trees in the woods and fields, rocks on the sand,
//     fishing boats (their wake animated) on the sea, and a farmhouse;
//   ambient sound emitters ('LYRS') - the surf along the shore, a low
//     rumbling noise loop ("Explosion 2", heard within about 250 units);
//   particle emitters ('LYRP') - smoke from the farmhouse chimneys.
// The sprites are made here (sheets 22500 to 22504, numbers 2500 to 2504 of
// the decoration layer). Every position follows from the map's terrain
// function (DemoMaps.cpp), so the boats float and the trees stand on land.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "AmbientSoundLayer.h"
#include "DataBuilder.h"
#include "ExtraLayer.h"
#include "ParticleLayer.h"
#include "ProceduralCanvas.h"

namespace {

constexpr uint32_t kFirstSheet = 22500;
constexpr uint32_t kTree = 0, kPine = 1, kRock = 2, kBoat = 3, kHouse = 4;
constexpr uint32_t kBoatFrames = 4;
constexpr uint32_t kSurfSound = 20003;   // "Explosion 2": a rumbling noise burst
constexpr uint32_t kSmokeParticle = 1001;

const CanvasColor kShadow{0, 0, 0, 0.35f};

platform::Picture Tree()
{
    ProceduralCanvas c(56, 56);
    c.Fill(ProceduralCanvas::Circle(31, 31, 22), kShadow);
    const float lobes[][3] = {{28, 20, 12}, {18, 30, 12}, {37, 31, 12}, {27, 36, 11}, {28, 27, 13}};
    for (const auto& l : lobes)
        c.Fill(ProceduralCanvas::Circle(l[0], l[1], l[2]), [&](float x, float y) {
            const float light = 1.0f - 0.5f * std::hypot(x - l[0] + 4, y - l[1] + 4) / l[2];
            return CanvasColor{0.10f + 0.15f * light, 0.35f + 0.35f * light, 0.08f + 0.1f * light, 1};
        });
    return c.ToPicture();
}

platform::Picture Pine()
{
    ProceduralCanvas c(48, 48);
    c.Fill(ProceduralCanvas::Circle(27, 27, 18), kShadow);
    for (int ring = 0; ring < 3; ring++)
    {
        const float r = 17.0f - 5.0f * ring;
        const float shade = 0.25f + 0.12f * ring;
        c.Fill(ProceduralCanvas::Polygon({24, 24 - r, 24 + r * 0.95f, 24 + r * 0.3f, 24 + r * 0.55f, 24 + r,
                                          24 - r * 0.55f, 24 + r, 24 - r * 0.95f, 24 + r * 0.3f}),
               CanvasColor{0.05f, shade, 0.12f, 1});
    }
    c.Fill(ProceduralCanvas::Circle(24, 24, 2.5f), CanvasColor{0.35f, 0.22f, 0.1f, 1});
    return c.ToPicture();
}

platform::Picture Rock()
{
    ProceduralCanvas c(40, 40);
    c.Fill(ProceduralCanvas::Polygon({9, 24, 14, 11, 27, 8, 35, 18, 32, 31, 17, 34}), kShadow);
    c.Fill(ProceduralCanvas::Polygon({6, 21, 11, 8, 24, 5, 32, 15, 29, 28, 14, 31}), [](float x, float y) {
        const float light = 1.0f - (x + y) / 70.0f;
        return CanvasColor{0.40f + 0.3f * light, 0.38f + 0.3f * light, 0.36f + 0.3f * light, 1};
    });
    c.Fill(ProceduralCanvas::Segment(13, 12, 22, 20, 0.8f), CanvasColor{0.25f, 0.24f, 0.23f, 1});
    return c.ToPicture();
}

// A fishing boat heading up the frame; its wake of foam moves down frame by frame.
platform::Picture Boat(uint32_t frame)
{
    ProceduralCanvas c(40, 72);
    for (int i = 0; i < 5; i++)
    {
        const float y = 52.0f + 4.0f * i + 4.0f * (frame % kBoatFrames) / kBoatFrames;
        const float spread = 3.0f + 2.2f * i;
        const float alpha = 0.7f - 0.12f * i;
        c.Fill(ProceduralCanvas::Circle(20 - spread, y, 1.8f), CanvasColor{alpha, alpha, alpha, alpha});
        c.Fill(ProceduralCanvas::Circle(20 + spread, y, 1.8f), CanvasColor{alpha, alpha, alpha, alpha});
    }
    c.Fill(ProceduralCanvas::Polygon({20, 6, 29, 20, 28, 50, 12, 50, 11, 20}), CanvasColor{0.55f, 0.25f, 0.15f, 1});
    c.Fill(ProceduralCanvas::Polygon({20, 10, 26, 21, 25, 47, 15, 47, 14, 21}), CanvasColor{0.85f, 0.8f, 0.65f, 1});
    c.Fill(ProceduralCanvas::Box(20, 34, 4, 5, 1), CanvasColor{0.2f, 0.35f, 0.6f, 1});
    return c.ToPicture();
}

// A farmhouse seen from above: a red roof with its ridge and a chimney at
// (33, 13) of the 64-pixel frame, where the smoke rises.
platform::Picture House()
{
    ProceduralCanvas c(64, 64);
    c.Fill(ProceduralCanvas::Box(36, 36, 22, 17), kShadow);
    c.Fill(ProceduralCanvas::Box(32, 32, 22, 17), [](float, float y) {
        return y < 32 ? CanvasColor{0.75f, 0.22f, 0.15f, 1} : CanvasColor{0.55f, 0.15f, 0.1f, 1};
    });
    c.Fill(ProceduralCanvas::Segment(11, 32, 53, 32, 1.2f), CanvasColor{0.35f, 0.08f, 0.05f, 1});
    c.Fill(ProceduralCanvas::Box(41, 21, 4, 4), CanvasColor{0.3f, 0.28f, 0.26f, 1});
    c.Fill(ProceduralCanvas::Box(41, 21, 2, 2), CanvasColor{0.05f, 0.05f, 0.05f, 1});
    return c.ToPicture();
}

// The chimney's place from the house's centre, in world units (y grows upward).
constexpr double kChimneyX = 9, kChimneyY = 11;

double Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a * 73856093u ^ b * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / double(0x1000000);
}

struct MapPlan
{
    uint32_t map;
    // The land, as DemoMaps paints it: 0 water, 1 sand, 2 land.
    int (*ground)(double x, double y);
};

int Coastline(double x, double y)
{
    const double coast = 1350 + 260 * std::sin(y / 520.0) + 90 * std::sin(y / 170.0);
    return x > coast ? 0 : x > coast - 170 ? 1 : 2;
}

int StormShelf(double x, double y)
{
    const double islands[][3] = {{700, 500, 430}, {1500, 1300, 380}, {600, 2100, 460}, {1550, 2900, 420}, {800, 3500, 330}};
    double best = 1e9;
    for (const auto& island : islands)
        best = std::min(best, std::hypot(x - island[0], y - island[1]) - island[2]);
    return best > 0 ? 0 : best > -120 ? 1 : 2;
}

constexpr double kWidth = 2304, kHeight = 3840, kStep = 64;

// The points of a grid over the map on `ground`, thinned by a hash.
template <class Use>
void Scatter(const MapPlan& plan, int ground, double keep, uint32_t salt, Use use)
{
    for (double y = kStep; y < kHeight - kStep; y += kStep)
        for (double x = kStep; x < kWidth - kStep; x += kStep)
        {
            const uint32_t i = uint32_t(x / kStep), j = uint32_t(y / kStep);
            if (plan.ground(x, y) != ground || Hash(i + salt, j) >= keep)
                continue;
            const double jx = x + (Hash(i, j + salt) - 0.5) * kStep * 0.6;
            const double jy = y + (Hash(i + 7, j + salt) - 0.5) * kStep * 0.6;
            if (plan.ground(jx, jy) == ground)
                use(jx, jy, Hash(i + 3 * salt, j + 11));
        }
}

// Where the sand meets the water along each row: the surf.
template <class Use>
void Shore(const MapPlan& plan, double every, Use use)
{
    for (double y = every / 2; y < kHeight; y += every)
        for (double x = 8; x < kWidth; x += 8)
            if (plan.ground(x - 8, y) != 0 && plan.ground(x, y) == 0)
                use(x, y);
}

} // namespace

bool DataBuilder::BuildLayerPlans(std::vector<Record>& records)
{
    if (!MakeSheet(kFirstSheet + kTree, "Decoration: tree", {Tree()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kFirstSheet + kPine, "Decoration: pine", {Pine()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kFirstSheet + kRock, "Decoration: rock", {Rock()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kFirstSheet + kBoat, "Decoration: boat",
                   {Boat(0), Boat(1), Boat(2), Boat(3)}, false, 0, 8.0, 0, 0, 0, records) ||
        !MakeSheet(kFirstSheet + kHouse, "Decoration: farmhouse", {House()}, false, 0, 0, 0, 0, 0, records))
        return false;
    const uint32_t number = kFirstSheet - ExtraLayer::kSpriteIDBase;
    const MapPlan plans[] = {{0, Coastline}, {1, StormShelf}};
    for (const MapPlan& plan : plans)
    {
        std::vector<ExtraLayerRecord::Entry> decorations;
        std::vector<ParticleLayerRecord::Entry> smoke;
        std::vector<AmbientSoundLayerRecord::Entry> surf;
        Scatter(plan, 2, 0.22, 1, [&](double x, double y, double roll) {
            ExtraLayerRecord::Entry e;
            e.spriteNumber = number + (roll < 0.5 ? kTree : kPine);
            e.x = x, e.y = y, e.rotation = roll * 12.0;
            decorations.push_back(e);
        });
        Scatter(plan, 1, 0.12, 2, [&](double x, double y, double roll) {
            ExtraLayerRecord::Entry e;
            e.spriteNumber = number + kRock;
            e.x = x, e.y = y, e.rotation = roll * 6.283;
            // Some rocks darker and reddish, stored with their colour.
            if (roll > 0.6)
                e.red = 230, e.green = 200, e.blue = 180;
            decorations.push_back(e);
        });
        Scatter(plan, 0, 0.02, 3, [&](double x, double y, double roll) {
            ExtraLayerRecord::Entry e;
            e.spriteNumber = number + kBoat;
            e.x = x, e.y = y, e.rotation = roll * 6.283;
            decorations.push_back(e);
        });
        // A farmhouse on land near the start of the level and two further up, each smoking.
        uint32_t houses = 0;
        for (double y = 360; y < kHeight && houses < 3; y += 1100)
            for (double x = 300; x < kWidth && houses * 1100 + 360 <= y; x += 64)
                if (plan.ground(x, y) == 2 && plan.ground(x + 60, y) == 2 && plan.ground(x - 60, y) == 2)
                {
                    ExtraLayerRecord::Entry e;
                    e.spriteNumber = number + kHouse;
                    e.x = x, e.y = y;
                    decorations.push_back(e);
                    smoke.push_back({kSmokeParticle, x + kChimneyX, y + kChimneyY, 6});
                    houses++;
                }
        Shore(plan, 160, [&](double x, double y) { surf.push_back({kSurfSound, x, y, 60, 200}); });

        char description[48];
        std::snprintf(description, sizeof description, "Extra layer: Index %u", plan.map);
        records.push_back({ExtraLayerRecord::kType, 50000 + plan.map, description,
                           ExtraLayerRecord::Write(decorations, ResourceLayout::kBigEndian)});
        std::snprintf(description, sizeof description, "Particle layer: Index %u", plan.map);
        records.push_back({ParticleLayerRecord::kType, 90000 + plan.map, description,
                           ParticleLayerRecord::Write(smoke, ResourceLayout::kBigEndian)});
        std::snprintf(description, sizeof description, "Ambient sound layer: Index %u", plan.map);
        records.push_back({AmbientSoundLayerRecord::kType, 100000 + plan.map, description,
                           AmbientSoundLayerRecord::Write(surf, ResourceLayout::kBigEndian)});
    }
    return true;
}
