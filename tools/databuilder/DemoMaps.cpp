#include "DemoMaps.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "BackgroundLayer.h"
#include "MResource.h"
#include "MapRecord.h"
#include "TileLayer.h"
#include "TypeLayer.h"

namespace DemoMaps {

namespace {

using A = SpriteArt;

enum Texture : uint32_t { kGrass, kSand, kRock, kWater, kForest };
enum Tile : uint32_t { kPad, kRoad, kCrater, kRooftop };

constexpr uint32_t kTextureBase = 30000, kTileBase = 40000;
constexpr uint32_t kCell = 64;
constexpr uint32_t kColumns = 4 * kHorizontalNodes - 6, kRows = 4 * kVerticalNodes - 4;
constexpr double kWidth = (kHorizontalNodes - 1.5) * kTriangleSize;

// A repeatable value in [0, 1) for a place and a purpose.
double Hash(uint32_t a, uint32_t b, uint32_t salt)
{
    uint32_t h = a * 73856093u ^ b * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return double(h & 0xFFFFFF) / double(0x1000000);
}

struct MapPlan
{
    const char* name;
    const char* description;
    const char* location;
    Texture (*terrain)(double x, double y);
};

// First Light: land on the left, the sea on the right behind a sandy shore.
Texture Coastline(double x, double y)
{
    const double coast = 1350 + 260 * std::sin(y / 520.0) + 90 * std::sin(y / 170.0);
    if (x > coast)
        return kWater;
    if (x > coast - 170)
        return kSand;
    const double wood = std::sin(x / 230.0) * std::sin(y / 310.0);
    return wood > 0.45 ? kForest : kGrass;
}

// Crosswind: open sea with a chain of islands.
Texture StormShelf(double x, double y)
{
    const struct
    {
        double x, y, radius;
    } islands[] = {{700, 500, 430}, {1500, 1300, 380}, {600, 2100, 460}, {1550, 2900, 420}, {800, 3500, 330}};
    double best = 1e9;
    for (const auto& island : islands)
        best = std::min(best, std::hypot(x - island.x, y - island.y) - island.radius);
    if (best > 0)
        return kWater;
    if (best > -120)
        return kSand;
    return best < -300 ? kForest : kGrass;
}

// Last Stand: rock and ash with a river winding up the middle.
Texture AshRidge(double x, double y)
{
    const double river = kWidth / 2 + 380 * std::sin(y / 600.0);
    const double distance = std::fabs(x - river);
    if (distance < 150)
        return kWater;
    if (distance < 280)
        return kGrass;
    return std::sin(x / 260.0 + y / 410.0) > 0.2 ? kSand : kRock;
}

const MapPlan kPlans[kMapCount] = {
    {"Coastline", "A quiet shore at dawn: farmland, woods and the open sea.", "Eastern coast", Coastline},
    {"Storm Shelf", "Islands strung across a grey sea under the storm front.", "Outer shelf", StormShelf},
    {"Ash Ridge", "Burnt ridges along the last river before the enemy's gate.", "Northern front", AshRidge},
};

// The node whose staggered grid place is (column, row).
void NodePlace(uint32_t column, uint32_t row, double* x, double* y)
{
    *x = (row % 2 == 0 ? double(column) : std::max(0.0, double(column) - 0.5)) * kTriangleSize;
    *y = double(row) * kTriangleSize;
}

bool Take(MResource* made, uint32_t type, uint32_t id, const char* description, std::vector<Record>& records)
{
    std::unique_ptr<MResource> resource(made);
    if (!resource)
        return false;
    const uint8_t* data = resource->GetResourceDataPointer();
    records.push_back({type, id, description, std::vector<uint8_t>(data, data + resource->GetResourceLength())});
    return true;
}

bool PaintMap(uint32_t n, const MapPlan& plan, std::vector<Record>& records, std::string* reason)
{
    char description[40];
    const auto fail = [&](const char* what) {
        *reason = std::string(what) + " of map " + plan.name + " could not be made.";
        return false;
    };

    // The bottom mesh, painted as an editor paints it: the whole mesh
    // filled with grass, then every node under the brush given the texture
    // of the ground under it, a little shade of its own and, inside the map,
    // a small push.
    BackgroundLayer mesh;
    if (!mesh.InitializeLayer(kHorizontalNodes, kVerticalNodes, kTriangleSize, kTriangleSize, kTextureBase))
        return fail("The background mesh");
    BackgroundLayer::NodeSelection everything;
    // The rectangle reaches past the nodes on the left and bottom edges,
    // which a selection leaves out, and past the grid on the right.
    if (!mesh.ConvertRectangleToNodeLocations(-0.5 * kTriangleSize - 1, -1, kHorizontalNodes * double(kTriangleSize),
                                              (kVerticalNodes - 1) * double(kTriangleSize) + 1, 0, 0, &everything,
                                              nullptr, nullptr, nullptr) ||
        !mesh.FillRectangularArea(kTextureBase + kGrass, everything))
        return fail("The background mesh's ground");
    for (uint32_t row = 0; row < kVerticalNodes; ++row)
        for (uint32_t column = 0; column < kHorizontalNodes; ++column)
        {
            double x, y;
            NodePlace(column, row, &x, &y);
            const Texture texture = plan.terrain(x, y);
            const bool inside = row > 0 && row + 1 < kVerticalNodes && column > 0 && column + 1 < kHorizontalNodes;
            const auto push = [&](uint32_t salt) {
                return inside ? static_cast<int16_t>(int(Hash(column, row, salt) * 3) - 1) : int16_t(0);
            };
            const uint8_t shade = static_cast<uint8_t>(215 + 40 * Hash(column, row, n + 7));
            // The pointer on the node: even rows at whole triangles, odd rows
            // half a triangle to the left.
            const double pointerX = (row % 2 == 0 ? double(column) : double(column) - 0.5) * kTriangleSize;
            const double pointerY = double(row) * kTriangleSize;
            if (!mesh.SetNewNodeTexture(kTextureBase + texture, pointerX, pointerY, 0, 0) ||
                !mesh.SetNewNodeColor(shade, shade, shade, 255, pointerX, pointerY, 0, 0))
                return fail("A node of the background mesh");
            mesh.MoveNodePosition(column, row, push(1), push(2));
        }
    std::snprintf(description, sizeof description, "Bottom layer: Index %u", n);
    if (!Take(mesh.GetBackgroundLayerResource(10000 + n, description, ResourceLayout::kBigEndian),
              MapRecord::kLayerTypes[MapRecord::kBottomLayer], 10000 + n, description, records))
        return fail("The background mesh record");

    // Tiles: a road up the land nearest the left edge, a landing pad where
    // the player starts, rooftops beside the road, craters here and there.
    TileLayer tiles;
    if (!tiles.InitializeLayer(kColumns, kRows, kCell, kCell, kTileBase))
        return fail("The tile layer");
    const auto cellTerrain = [&](uint32_t column, uint32_t row) {
        return plan.terrain((column + 0.5) * kCell, (row + 0.5) * kCell);
    };
    const auto land = [&](uint32_t column, uint32_t row) {
        const Texture t = cellTerrain(column, row);
        return t != kWater && t != kSand;
    };
    // Each tile is painted under the pointer at its centre.
    const auto paint = [&](uint32_t column, uint32_t row, Tile tile) {
        return tiles.SetNewTileImage(kTileBase + tile, (column + 0.5) * kCell, (row + 0.5) * kCell, 0, 0);
    };
    for (uint32_t row = 0; row < kRows; ++row)
        for (uint32_t column = 0; column < kColumns; ++column)
        {
            if (!land(column, row))
                continue;
            const double roll = Hash(column, row, 40 + n);
            bool painted = true;
            if (column % 12 == 4)
                painted = paint(column, row, kRoad);
            else if ((column % 12 == 3 || column % 12 == 5) && roll < 0.3)
                painted = paint(column, row, kRooftop);
            else if (roll > 0.985)
            {
                // A crater, pushed a little across and faded.
                painted = paint(column, row, kCrater) &&
                          tiles.SetNewTileColor(255, 255, 255, 220, (column + 0.5) * kCell, (row + 0.5) * kCell, 0, 0);
                tiles.MoveTilePosition(column, row, static_cast<int16_t>(static_cast<int16_t>(roll * 1000) % 3 - 1), 0);
            }
            if (!painted)
                return fail("A tile");
        }
    for (uint32_t column = 2; column < kColumns; ++column)
        if (land(column, 3) && column % 12 != 4)
        {
            if (!paint(column, 3, kPad))
                return fail("The landing pad");
            break;
        }
    std::snprintf(description, sizeof description, "Tile layer: Index %u", n);
    if (!Take(tiles.GetTileLayerResource(40000 + n, description, ResourceLayout::kBigEndian),
              MapRecord::kLayerTypes[MapRecord::kTileLayer], 40000 + n, description, records))
        return fail("The tile layer record");

    // Types: water where the ground is water; the player starts in the
    // bottom ten rows, enemies come from the upper three quarters, the air
    // boss from the top sixteen rows, the ground boss on land and the snake
    // boss in water in the upper half.
    TypeLayer types;
    if (!types.InitializeLayer(kColumns, kRows, kCell, kCell))
        return fail("The type layer");
    for (uint32_t row = 0; row < kRows; ++row)
        for (uint32_t column = 0; column < kColumns; ++column)
        {
            const bool water = cellTerrain(column, row) == kWater;
            uint16_t flags = water ? TypeLayer::kWater : 0;
            if (row >= 10)
                flags |= TypeLayer::kOutsidePlayerArea;
            if (row < 15)
                flags |= TypeLayer::kOutsideEnemyArea;
            if (row < 40 || water)
                flags |= TypeLayer::kOutsideGroundBossArea;
            if (row < kRows - 16)
                flags |= TypeLayer::kOutsideAirBossArea;
            if (row < kRows / 2 || !water)
                flags |= TypeLayer::kOutsideSnakeBossArea;
            if (flags != 0)
                types.SetTileProperties(column, row, flags, true, 1);
        }
    std::snprintf(description, sizeof description, "Type layer: Index %u", n);
    if (!Take(types.GetTypeLayerResource(80000 + n, description, ResourceLayout::kBigEndian),
              MapRecord::kLayerTypes[MapRecord::kTypeLayer], 80000 + n, description, records))
        return fail("The type layer record");

    const MapRecord::MapPropertiesResource map = MapRecord::Make(
        n, plan.name, plan.description, plan.location, "Orvex Saltra demo", kHorizontalNodes, kVerticalNodes,
        kTriangleSize, kTriangleSize);
    std::vector<uint8_t> bytes(sizeof map);
    MapRecord::Store(map, ResourceLayout::kBigEndian, bytes.data());
    records.push_back({MapRecord::kType, MapRecord::kFirstMapID + n, plan.name, std::move(bytes)});
    return true;
}

} // namespace

const std::vector<SheetPlan>& TextureSheets()
{
    static const std::vector<SheetPlan> sheets = {
        {kTextureBase + kGrass, "Map texture: grass", 1, 1, 1, 128, 128, 0, 0, 1, kGrass, A::Terrain, nullptr},
        {kTextureBase + kSand, "Map texture: sand", 1, 1, 1, 128, 128, 0, 0, 1, kSand, A::Terrain, nullptr},
        {kTextureBase + kRock, "Map texture: rock", 1, 1, 1, 128, 128, 0, 0, 1, kRock, A::Terrain, nullptr},
        {kTextureBase + kWater, "Map texture: water", 1, 1, 1, 128, 128, 0, 0, 1, kWater, A::Terrain, nullptr},
        {kTextureBase + kForest, "Map texture: forest", 1, 1, 1, 128, 128, 0, 0, 1, kForest, A::Terrain, nullptr},
    };
    return sheets;
}

const std::vector<SheetPlan>& TileSheets()
{
    static const std::vector<SheetPlan> sheets = {
        {kTileBase + kPad, "Map tile: landing pad", 1, 1, 1, 64, 64, 0, 0, 0, kPad, A::MapTile, nullptr},
        {kTileBase + kRoad, "Map tile: road", 1, 1, 1, 64, 64, 0, 0, 0, kRoad, A::MapTile, nullptr},
        {kTileBase + kCrater, "Map tile: crater", 1, 1, 1, 64, 64, 0, 0, 0, kCrater, A::MapTile, nullptr},
        {kTileBase + kRooftop, "Map tile: rooftop", 1, 1, 1, 64, 64, 0, 0, 0, kRooftop, A::MapTile, nullptr},
    };
    return sheets;
}

bool Build(std::vector<Record>& records, std::string* reason)
{
    for (uint32_t n = 0; n < kMapCount; ++n)
        if (!PaintMap(n, kPlans[n], records, reason))
            return false;
    return true;
}

} // namespace DemoMaps
