// The boss placement layer ('LYRO') of the current map: where the level's
// ground bosses, air bosses, snake bosses, rogues, second-wave ground bosses
// and teleporters appear. Not a list but a fixed table: per kind a few slots,
// each switched on or off and holding a world position. A slot that is off,
// or one past the usable ones, means "no placement": the caller picks a point
// of its own.
//
// The stored record is exactly the layer's memory image (BossLayerRecord.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "BossLayerRecord.h"
#include "MResource.h"
#include "PlacementLayer.h"

class TextRenderer;

class BossLayer
{
public:
    enum BossType : uint32_t
    {
        kNoType = 0,
        kGroundBoss = 1,
        kAirBoss = 2,
        kSnakeBoss = 3,
        kRogue = 4,
        kExtraGroundBoss = 5,
        kTeleporter = 6,
    };
    static constexpr uint32_t kStoredSlots = 8;
    static constexpr uint32_t kUsableSlots = 5;
    static constexpr uint32_t kStoredTeleporterSlots = 32;
    static constexpr uint32_t kUsableTeleporterSlots = 20;
    // The square drawn around a placement, and how far from it a pointer picks it.
    static constexpr double kSquareHalf = 64.0;
    static constexpr double kPickDistance = 256.0;

    BossLayer() = default;
    ~BossLayer() { initialized = 0; }
    BossLayer(const BossLayer&) = delete;
    BossLayer& operator=(const BossLayer&) = delete;

    // Makes the layer empty and usable; false without the text renderer.
    bool InitializeLayer();
    // Fills the layer from a stored record; its flag words tell the order it
    // was written in (with every flag off, its container's order is taken).
    bool InitializeLayerFromResource(const MResource* resource);
    // The layer as a new resource the caller owns (host order, or the chosen
    // ResourceLayout::ByteOrder); null when not set up.
    MResource* GetBossLayerResource(uint32_t resourceID, const char* description) const;
    MResource* GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;
    // Recomputes every kind's "any on" word from its stored slots.
    void ProcessBossLayer();

    bool GetBossPlacementOn(BossType type, uint32_t slot) const;
    // Stores the slot's position through whichever pointer is not null.
    bool GetBossPlacementLocation(BossType type, uint32_t slot, double* x, double* y) const;

    // Editing.
    void SetBossPlacementOn(BossType type, uint32_t slot);
    void SetBossPlacementOff(BossType type, uint32_t slot);
    bool AddNewBoss(BossType type, uint32_t slot, double x, double y);
    bool SetNewBossPosition(BossType type, uint32_t slot, double x, double y);

    // Picking and drawing over the map view.
    bool ConvertPositionToBossLocation(double px, double py, double ox, double oy, BossType* type,
                                       uint32_t* slot) const;
    bool DrawHighlightedBoss(double px, double py, double ox, double oy, BossType* type, uint32_t* slot,
                             double scale) const;
    bool DrawHighlightedBoss(BossType type, uint32_t slot, double ox, double oy, double scale) const;
    void DrawBossLayer(double left, double right, double bottom, double top) const;
    void DrawBossLayerEdges(double left, double right, double bottom, double top) const;
    void DrawBossLayerNodes(double left, double right, double bottom, double top, double unused) const;

    // The stored image, table in host order (for tests and the data builder).
    const BossLayerRecord::Record& Image() const { return image; }

    // A kind's "any on" word; 0 for no kind.
    uint32_t AnyPlacementOn(BossType type) const;
    // The stored slots of a kind (0 for no kind) and the usable ones.
    static uint32_t StoredSlots(BossType type);
    static uint32_t UsableSlots(BossType type);

    uint32_t initialized = 0;
    TextRenderer* textRenderer = nullptr;

private:
    // A view of one kind's block in the image; empty for no kind.
    struct Slots
    {
        uint32_t* any = nullptr;
        uint32_t* on = nullptr;
        float* x = nullptr;
        float* y = nullptr;
        uint32_t stored = 0;
        uint32_t usable = 0;
    };
    Slots SlotsOf(BossType type);
    Slots SlotsOf(BossType type) const { return const_cast<BossLayer*>(this)->SlotsOf(type); }
    // Places a slot and switches it on; false when the layer is not set up.
    bool Place(BossType type, uint32_t slot, double x, double y);

    BossLayerRecord::Record image{};
};
