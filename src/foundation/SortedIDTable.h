// The ID-sorted table under every manager of numbered things (resource
// records, sprite sheets): owned pointers in strictly ascending ID order, a
// fixed capacity, and the look-ups the managers share.
//
// The table keeps its entries packed and ordered; the managers keep their own
// checks, messages and ownership rules around it. `IDOf` reads an entry's ID.
//
// Costs: finding, inserting at the end, counting or bounding a range and
// finding the next unused ID are logarithmic; inserting or removing in the
// middle moves the entries after it.
//
// With a `Reserved` policy other than NoReservedEntries, the table may also
// hold reserved entries: places of entries not made yet (AppendReserved).
// The policy names them (IDOf), makes one when it is first asked for through
// operator[] (Make; the table keeps what it made), and lets go of one that
// leaves the table unmade (Drop). A reserved place is marked in the slot's
// lowest address bit, which no entry's address has. Making one writes to the
// table, so such a table is read from one thread at a time.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// The policy of a table that never holds reserved entries.
struct NoReservedEntries
{
};

template <class Entry, uint32_t (*IDOf)(const Entry&), class Reserved = NoReservedEntries>
class SortedIDTable
{
    static constexpr bool kReserves = !std::is_same_v<Reserved, NoReservedEntries>;

public:
    SortedIDTable() = default;
    ~SortedIDTable() { Clear(); }
    SortedIDTable(const SortedIDTable&) = delete;
    SortedIDTable& operator=(const SortedIDTable&) = delete;

    // Makes room for `capacity` entries (at least one slot). False when the
    // memory cannot be had; the table is then left without slots.
    bool Allocate(uint32_t capacity)
    {
        Clear();
        slots = new (std::nothrow) Entry*[capacity == 0 ? 1 : capacity]();
        if (slots == nullptr)
            return false;
        limit = capacity;
        return true;
    }

    // Destroys every entry and the slots.
    void Clear()
    {
        if (slots != nullptr)
        {
            if constexpr (kReserves)
            {
                // The reserved places gather at the front, to be let go of together.
                uint32_t places = 0;
                for (uint32_t i = 0; i < size; i++)
                {
                    if (IsReserved(slots[i]))
                        slots[places++] = Unmarked(slots[i]);
                    else
                        delete slots[i];
                }
                reserved.DropAll(slots, places);
                reserved.Forget();
            }
            else
                for (uint32_t i = 0; i < size; i++)
                    delete slots[i];
            delete[] slots;
        }
        slots = nullptr;
        size = 0;
        limit = 0;
    }

    bool Allocated() const { return slots != nullptr; }
    uint32_t Count() const { return size; }
    uint32_t Capacity() const { return limit; }
    bool Full() const { return size >= limit; }
    // The entry at `index`, made now if it was reserved.
    Entry* operator[](uint32_t index) const
    {
        Entry* entry = slots[index];
        if constexpr (kReserves)
            if (IsReserved(entry))
            {
                entry = reserved.Make(Unmarked(entry));
                slots[index] = entry;
            }
        return entry;
    }
    uint32_t IDAt(uint32_t index) const
    {
        if constexpr (kReserves)
            if (IsReserved(slots[index]))
                return reserved.IDOf(Unmarked(slots[index]));
        return IDOf(*slots[index]);
    }
    // The policy, to tell it of what reserved entries will come from.
    Reserved& ReservedEntries() { return reserved; }

    // The position of the first entry whose ID is not below `id` (the count
    // of entries below it): the insertion point of a new ID.
    uint32_t LowerBound(uint32_t id) const
    {
        uint32_t low = 0;
        uint32_t high = size;
        // Records read in order arrive above the last one, and a search for
        // a family's first ID starts below the first: no search needed.
        if (size > 0 && IDAt(size - 1) < id)
            return size;
        if (size > 0 && IDAt(0) >= id)
            return 0;
        while (low < high)
        {
            uint32_t middle = low + (high - low) / 2;
            if (IDAt(middle) < id)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // The position of the first entry whose ID is above `id`.
    uint32_t UpperBound(uint32_t id) const
    {
        if (id == UINT32_MAX)
            return size;
        return LowerBound(id + 1);
    }

    // The halving search of the stored lookup: starts in the middle and
    // halves its step (rounded up) each probe, clamped to the table; three
    // probes at a step of one without a match mean the ID is absent. Adds
    // each probe to `probes` when given.
    bool Find(uint32_t id, uint32_t* outIndex, uint32_t* probes = nullptr) const
    {
        if (size == 0)
            return false;
        if (size == 1)
        {
            if (IDAt(0) != id)
                return false;
            if (probes != nullptr)
                (*probes)++;
            if (outIndex != nullptr)
                *outIndex = 0;
            return true;
        }
        int64_t position = (size + 1) / 2;
        int64_t step = position;
        uint32_t passesAtOne = 0;
        for (;;)
        {
            if (probes != nullptr)
                (*probes)++;
            if (step == 1 && ++passesAtOne > 2)
                return false;
            step = (step + 1) / 2;
            uint32_t entryID = IDAt(static_cast<uint32_t>(position));
            if (entryID > id)
            {
                position -= step;
                if (position < 0)
                    position = 0;
            }
            else if (entryID < id)
            {
                position += step;
                if (position > static_cast<int64_t>(size) - 1)
                    position = static_cast<int64_t>(size) - 1;
            }
            else
            {
                if (outIndex != nullptr)
                    *outIndex = static_cast<uint32_t>(position);
                return true;
            }
        }
    }

    // Puts an entry at `position` (from LowerBound), moving the later ones up.
    // The caller has checked for room and for an equal ID.
    void InsertAt(uint32_t position, Entry* entry)
    {
        std::memmove(&slots[position + 1], &slots[position], (size - position) * sizeof(Entry*));
        slots[position] = entry;
        size++;
    }

    // Puts an entry after the last one. The caller has checked for room and
    // that its ID is above every ID held.
    void Append(Entry* entry) { slots[size++] = entry; }
    // Puts the reserved place `place` after the last entry, under the same
    // conditions as Append.
    void AppendReserved(Entry* place)
    {
        static_assert(kReserves);
        slots[size++] = reinterpret_cast<Entry*>(reinterpret_cast<uintptr_t>(place) | 1);
    }

    // AppendReserved for each of the `count` places first, first + 1, ...
    // in turn.
    void AppendReservedRun(Entry* first, uint32_t count)
    {
        static_assert(kReserves);
        const auto address = reinterpret_cast<uintptr_t>(first);
        Entry** end = slots + size;
        for (uint32_t k = 0; k < count; k++)
            end[k] = reinterpret_cast<Entry*>((address + uintptr_t(k) * sizeof(Entry)) | 1);
        size += count;
    }

    // Takes the entries [begin, end) out of the table (not destroying them;
    // a reserved one, which nobody else can hold yet, is let go), moving the
    // later ones down and clearing the freed slots.
    void RemoveRun(uint32_t begin, uint32_t end)
    {
        if constexpr (kReserves)
            for (uint32_t i = begin; i < end; i++)
                if (IsReserved(slots[i]))
                    reserved.Drop(Unmarked(slots[i]));
        std::memmove(&slots[begin], &slots[end], (size - end) * sizeof(Entry*));
        for (uint32_t i = size - (end - begin); i < size; i++)
            slots[i] = nullptr;
        size -= end - begin;
    }

    // The number of entries with an ID in [first, last].
    uint32_t CountInRange(uint32_t first, uint32_t last) const
    {
        if (first > last)
            return 0;
        return UpperBound(last) - LowerBound(first);
    }

    // The largest ID in [first, last]; 0 when there is none.
    uint32_t LargestInRange(uint32_t first, uint32_t last) const
    {
        if (first > last)
            return 0;
        uint32_t end = UpperBound(last);
        if (end == 0 || IDAt(end - 1) < first)
            return 0;
        return IDAt(end - 1);
    }

    // The first ID at or above `first` that no entry has; 0 when every ID up
    // to the largest one is taken. IDs are unique and ascending, so a run of
    // taken IDs from position p is exactly the entries whose ID minus their
    // position is constant: its end is found by halving, not by walking.
    uint32_t NextUnusedID(uint32_t first) const
    {
        uint32_t position = LowerBound(first);
        if (position == size || IDAt(position) != first)
            return first;
        // Largest k with IDAt(position + k) == first + k.
        uint32_t low = 0;
        uint32_t high = size - 1 - position;
        // Records added one after another leave no gap: the run reaches the
        // last entry, and a table of any size answers at once.
        if (static_cast<uint64_t>(IDAt(size - 1)) == static_cast<uint64_t>(first) + high)
            low = high;
        while (low < high)
        {
            uint32_t middle = low + (high - low + 1) / 2;
            if (static_cast<uint64_t>(IDAt(position + middle)) == static_cast<uint64_t>(first) + middle)
                low = middle;
            else
                high = middle - 1;
        }
        uint64_t next = static_cast<uint64_t>(first) + low + 1;
        return next > UINT32_MAX ? 0 : static_cast<uint32_t>(next);
    }

    // The first ID at or above `first` that starts `length` unused IDs, trying
    // at most `tries` runs: each try that meets taken IDs moves on past the
    // highest of them. 0 when the tries run out or a run would pass the
    // largest ID.
    uint32_t NextUnusedIDRange(uint32_t first, uint32_t length, uint64_t tries) const
    {
        uint32_t start = NextUnusedID(first);
        for (uint64_t attempt = 0; attempt < tries; attempt++)
        {
            if (length == 0)
                return start;
            uint64_t last = static_cast<uint64_t>(start) + length - 1;
            if (last > UINT32_MAX)
                return 0;
            uint32_t end = UpperBound(static_cast<uint32_t>(last));
            if (end == LowerBound(start))
                return start;
            start = NextUnusedID(IDAt(end - 1));
            if (start == 0)
                return 0;
        }
        return 0;
    }

    // The first entry in table order whose name, as `nameMatches(entry)`
    // judges it, is the wanted one.
    template <class Matches>
    bool FindFirst(Matches nameMatches, uint32_t* outID, uint32_t* outIndex) const
    {
        for (uint32_t i = 0; i < size; i++)
        {
            const Entry* entry = (*this)[i];
            if (entry == nullptr || !nameMatches(*entry))
                continue;
            if (outID != nullptr)
                *outID = IDAt(i);
            if (outIndex != nullptr)
                *outIndex = i;
            return true;
        }
        return false;
    }

private:
    static bool IsReserved(const Entry* entry) { return (reinterpret_cast<uintptr_t>(entry) & 1) != 0; }
    static Entry* Unmarked(Entry* entry) { return reinterpret_cast<Entry*>(reinterpret_cast<uintptr_t>(entry) & ~uintptr_t(1)); }
    Entry** slots = nullptr;
    uint32_t size = 0;
    uint32_t limit = 0;
    [[no_unique_address]] Reserved reserved;
};
