// The table of resource renumberings: per resource type, which old ID became
// which new ID. The managers' TranslateResourceIDs hooks pass every reference
// of a record through GetTranslatedResourceID; while no translator is
// registered in `resourceIDTranslator` they leave records unchanged.
//
// A look-up is constant time on average: beside the three arrays an open
// hash table holds the first translation of each (type, old ID) pair, whole,
// so a look-up touches one place in memory; it doubles as it fills, apart
// from the arrays' own growth.
#pragma once

#include <cstdint>

class MResourceIDTranslator
{
public:
    // The registered translator (the one constructed last); null when none.
    static MResourceIDTranslator* resourceIDTranslator;

    // Entries are added in blocks of this many.
    static constexpr uint32_t kGrowthStep = 1024;

    MResourceIDTranslator();
    ~MResourceIDTranslator();
    MResourceIDTranslator(const MResourceIDTranslator&) = delete;
    MResourceIDTranslator& operator=(const MResourceIDTranslator&) = delete;

    // Appends a translation (no check for an existing one); false when the
    // table cannot grow.
    bool AddNewTranslation(uint32_t type, uint32_t oldID, uint32_t newID);
    // The new ID of the first translation of that type and old ID; the old ID
    // itself when none is recorded.
    uint32_t GetTranslatedResourceID(uint32_t type, uint32_t oldID) const;
    // Makes room for kGrowthStep more translations when the table is full.
    bool AllocateMoreMemory();
    // Forgets every translation and keeps the memory for reuse.
    void Clear();

    uint32_t Count() const { return count; }
    uint32_t Capacity() const { return capacity; }

private:
    struct Slot
    {
        uint32_t type;
        uint32_t oldID;
        uint32_t newID;
        uint32_t used;
    };
    // Slot for the pair: the one holding its first translation, or the empty
    // one where it would go.
    Slot& FindSlot(uint32_t type, uint32_t oldID) const;
    void IndexTranslation(uint32_t type, uint32_t oldID, uint32_t newID);
    // Room for one more pair in the hash table at no more than half full.
    bool ReserveIndex();

    int32_t initialized = 0;
    uint32_t* types = nullptr;
    uint32_t* oldIDs = nullptr;
    uint32_t* newIDs = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
    // A power of two in size, at most half full.
    Slot* slots = nullptr;
    uint32_t slotCount = 0;
    uint32_t indexedPairs = 0;
};
