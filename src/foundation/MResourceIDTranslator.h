// The table of resource renumberings: per resource type, which old ID became
// which new ID. The managers' TranslateResourceIDs hooks pass every reference
// of a record through GetTranslatedResourceID; while no translator is
// registered in `resourceIDTranslator` they leave records unchanged.
//
// A look-up is constant time and touches little memory. The old IDs of one
// type mostly form a dense run, so each type first keeps its translations in
// a flat array indexed by old ID minus the run's start (four bytes per ID and
// a bit saying whether the ID is translated): a look-up of any of 100,000
// IDs then reads one word of a few hundred kilobytes, in whatever order the
// IDs come. A type whose old IDs spread out so that the array would be more
// than four times as long as its translations (and longer than a floor of
// 131,072 IDs) moves to an open hash table of its own, of 8-byte slots (old and
// new ID) at most half full, which doubles as it fills; it comes back to an
// array once its IDs fill a third of their run (as when the IDs of a dense
// run come in random order).
#pragma once

#include <cstdint>

class MResourceIDTranslator
{
public:
    // The registered translator (the one constructed last); null when none.
    static MResourceIDTranslator* resourceIDTranslator;

    // The room for translations grows in steps of this many.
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
    // Makes room for kGrowthStep more translations when the room is used up.
    bool AllocateMoreMemory();
    // Forgets every translation; the capacity stays.
    void Clear();

    uint32_t Count() const { return count; }
    uint32_t Capacity() const { return capacity; }

private:
    // One translation in a type's hash table; an empty slot holds kNoKey as
    // its old ID (the translation of that old ID itself is kept aside).
    struct HashSlot
    {
        uint32_t oldID;
        uint32_t newID;
    };
    static constexpr uint32_t kNoKey = 0xFFFFFFFFu;

    // The translations of one type, held in a dense array or, with `sparse`,
    // in a hash table of their own. Types are kept sorted by `type`.
    struct TypeIndex
    {
        uint32_t type = 0;
        bool sparse = false;
        // Dense: old IDs base .. base + span - 1 have a word in `newIDs` and a
        // bit in `present`; only those with their bit set are translated.
        uint32_t base = 0;
        uint32_t span = 0;
        uint32_t* newIDs = nullptr;
        uint64_t* present = nullptr;
        // Sparse: a power of two of slots, at most half full, and the
        // translation of old ID kNoKey.
        HashSlot* slots = nullptr;
        uint32_t slotCount = 0;
        uint32_t slotsUsed = 0;
        bool hasNoKeyTranslation = false;
        uint32_t noKeyTranslation = 0;
        // Translations added (repeats included), and the lowest and highest
        // old ID among them.
        uint32_t pairs = 0;
        uint32_t lowest = 0;
        uint32_t highest = 0;
    };
    // The type's index, made (dense and empty) when `create`; null when it
    // has none or memory runs out.
    TypeIndex* FindType(uint32_t type, bool create);
    const TypeIndex* FindType(uint32_t type) const;
    // Keeps the first translation of the pair. False when out of memory.
    bool IndexPair(uint32_t type, uint32_t oldID, uint32_t newID);
    // Makes the dense array of `index` reach old ID `oldID`, or moves the type
    // to its hash table when it would grow too sparse.
    static bool ReachDense(TypeIndex& index, uint32_t oldID);
    // Moves the type's translations into its hash table.
    static bool MakeSparse(TypeIndex& index);
    // Moves a sparse type whose old IDs have filled in back to a dense array
    // (it stays in its hash table when memory runs out).
    static void MakeDenseAgain(TypeIndex& index);
    static bool HashInsert(TypeIndex& index, uint32_t oldID, uint32_t newID);
    static const HashSlot* HashFind(const TypeIndex& index, uint32_t oldID);
    static void FreeTables(TypeIndex& index);

    int32_t initialized = 0;
    uint32_t count = 0;
    uint32_t capacity = 0;
    TypeIndex* typeIndexes = nullptr;
    uint32_t typeCount = 0;
    uint32_t typeCapacity = 0;
    // The type found last: runs of look-ups of one type skip the search.
    mutable uint32_t lastType = 0;
};
