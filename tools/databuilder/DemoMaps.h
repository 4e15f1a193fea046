// The demo scenario's three maps, painted through the layer classes' own
// setters and written through their own writers: for each map its 'BMAP'
// record, its bottom background mesh ('LYRB'), its tile layer ('LYRT') and its
// type layer ('LYRW') with water and the player, enemy and boss areas. The
// middle and top meshes and the placement layers are left out, so that the
// game makes them, empty, when a level starts on the map.
//
// Map n is 1000 + n and serves level n + 1: "Coastline" (First Light),
// "Storm Shelf" (Crosswind), "Ash Ridge" (Last Stand). The sheets they use
// are the generated textures from 30000 and tiles from 40000.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SpriteArt.h"

namespace DemoMaps {

constexpr uint32_t kMapCount = 3;
constexpr uint32_t kHorizontalNodes = 10, kVerticalNodes = 16;
constexpr uint32_t kTriangleSize = 256;

struct Record
{
    uint32_t type;
    uint32_t id;
    std::string description;
    std::vector<uint8_t> bytes;
};

// The texture sheets (30000 + variant) and the tile sheets (40000 + variant).
const std::vector<SheetPlan>& TextureSheets();
const std::vector<SheetPlan>& TileSheets();

// Paints the maps and appends their records, big-endian. False, with the
// reason, when a layer refuses its setup.
bool Build(std::vector<Record>& records, std::string* reason);

} // namespace DemoMaps
