// The demo maps' boss placement layers: where the second level's teleporter
// pair and its rogue appear. A map without a row here has no stored layer and
// the game makes it empty, so every boss, rogue and teleporter of its level
// takes a random point.
#include <map>
#include <string>

#include "BossLayer.h"
#include "DataBuilder.h"

namespace {

struct Placement
{
    uint32_t map;
    BossLayer::BossType type;
    uint32_t slot;
    float x, y;
};

// Map 1 (Storm Shelf, 2176 wide): the portals stand on two islands off the
// middle, away from the pilot's way up the map; the rogue waits in the north.
constexpr Placement kPlacements[] = {
    {1, BossLayer::kTeleporter, 0, 560.0f, 1300.0f},
    {1, BossLayer::kTeleporter, 1, 1620.0f, 2500.0f},
    {1, BossLayer::kRogue, 0, 1088.0f, 2900.0f},
};

template <uint32_t Slots>
void Put(BossLayerRecord::Block<Slots>& block, const Placement& p)
{
    block.anyPlacementOn = 1;
    block.placementOn[p.slot] = 1;
    block.x[p.slot] = p.x;
    block.y[p.slot] = p.y;
}

} // namespace

bool DataBuilder::BuildBossLayers(std::vector<Record>& records)
{
    std::map<uint32_t, BossLayerRecord::Record> layers;
    for (const Placement& p : kPlacements)
    {
        if (p.slot >= BossLayer::UsableSlots(p.type))
            return false;
        BossLayerRecord::Record& r = layers[p.map];
        switch (p.type)
        {
        case BossLayer::kGroundBoss: Put(r.groundBoss, p); break;
        case BossLayer::kAirBoss: Put(r.airBoss, p); break;
        case BossLayer::kSnakeBoss: Put(r.snakeBoss, p); break;
        case BossLayer::kRogue: Put(r.rogue, p); break;
        case BossLayer::kExtraGroundBoss: Put(r.extraGroundBoss, p); break;
        case BossLayer::kTeleporter: Put(r.teleporter, p); break;
        default: return false;
        }
    }
    for (const auto& [map, layer] : layers)
    {
        std::vector<uint8_t> bytes(BossLayerRecord::kSize);
        BossLayerRecord::Write(layer, ResourceLayout::kBigEndian, bytes.data());
        records.push_back({BossLayerRecord::kType, 90000 + map, "Boss layer: Index " + std::to_string(map),
                           std::move(bytes)});
    }
    return true;
}
