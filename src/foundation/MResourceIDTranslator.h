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
// than four times as long as its translations (and longer than a small
// floor) moves to an open hash table shared by such types, which holds the
// first translation of each (type, old ID) pair whole and doubles as it
// fills; it comes back to an array once its IDs fill half their run (as
// when the IDs of a dense run come in random order). The three arrays keep every translation in the order added.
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
    // The translations of one type held densely, or, with `sparse`, in the
    // hash table. Types are kept sorted by `type`.
    struct TypeIndex
    {
        uint32_t type = 0;
        bool sparse = false;
        // Old IDs base .. base + span - 1 have a word in `newIDs` and a bit in
        // `present`; only those with their bit set are translated.
        uint32_t base = 0;
        uint32_t span = 0;
        uint32_t* newIDs = nullptr;
        uint64_t* present = nullptr;
        uint32_t pairs = 0;
        // The lowest and highest old ID added (while pairs is not 0).
        uint32_t lowest = 0;
        uint32_t highest = 0;
    };
    // The type's index, made (dense and empty) when `create`; null when it
    // has none or memory runs out.
    TypeIndex* FindType(uint32_t type, bool create);
    const TypeIndex* FindType(uint32_t type) const;
    // Makes the dense array of `index` reach old ID `oldID`, or moves the type
    // to the hash table when it would grow too sparse. False when out of memory.
    bool ReachDense(TypeIndex& index, uint32_t oldID);
    // Moves the type's translations into the hash table.
    bool MakeSparse(TypeIndex& index);
    // Moves a sparse type whose old IDs have filled in back to a dense array
    // (its pairs stay in the hash table unread: each is the first translation).
    void MakeDenseAgain(TypeIndex& index);
    static void FreeDense(TypeIndex& index);
    // Keeps the first translation of the pair.
    bool IndexPair(uint32_t type, uint32_t oldID, uint32_t newID);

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
    TypeIndex* typeIndexes = nullptr;
    uint32_t typeCount = 0;
    uint32_t typeCapacity = 0;
    // The type found last: runs of look-ups of one type skip the search.
    mutable uint32_t lastType = 0;
};
