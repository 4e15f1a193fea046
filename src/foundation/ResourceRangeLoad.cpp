#include "ResourceRangeLoad.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "MResource.h"
#include "MResourceFile.h"
#include "RecordReadingStep.h"

bool ResourceRangeLoad::Run(MResourceFile* file, uint32_t firstID, uint32_t lastID)
{
    const uint32_t resourceType = manager.resourceType;
    // A halving search over the file's sorted table of contents finds the
    // range's entries, and each record is read by its table index: a load
    // costs the records found (plus a search), never the width of the ID range
    // times the entries, and no record is looked up twice. Among entries of
    // equal type and ID only the first is read, as GetResource reads it.
    //
    // A range that is one run of the table with every ID once (any file this
    // program writes) is read as that run, without listing its entries first.
    // The log changes nothing of the way: only what goes wrong is logged.
    std::vector<MResourceFile::ResourceLocation> locations;
    MResourceFile::RangeSpan span;
    uint32_t runFirst = 0, runCount = 0;
    const bool asRun = file->GetResourceRunInRange(resourceType, firstID, lastID, &runFirst, &runCount, &span);
    if (!asRun && !file->GetResourceIndexesInRange(resourceType, firstID, lastID, &locations, &span))
        return false;
    // The range's records come into one block they all point into; each is
    // taken, added and reported in turn. A regular record whose ID lies
    // above all held goes straight to the end of the table, and when the
    // caller lets it, is only reserved in the block: its resource is made
    // when it is first asked for, as the load would have made it (what
    // AddResourceSorted would do with it, minus its trace lines).
    std::optional<MResourceFile::RangeRead> read;
    if (asRun)
        read.emplace(file, runFirst, runCount, span);
    else
        read.emplace(file, locations, &span);
    MResourceFile::RangeRead& range = *read;
    const auto total = asRun ? runCount : static_cast<uint32_t>(locations.size());
    block = range.Block();
    // With the reading pattern's step, a record is set aside only when its
    // data pass the step's checks, converted as they pass; any other is
    // made now and goes through the step's checks with their log lines.
    // Without it, the records are set aside as they lie: each loop over the
    // records is built once with the step's checks and once without, so a
    // plain load asks nothing more of a record than before.
    const auto vet = [step = step](uint8_t* data, uint32_t length, bool foreign) {
        return step->Vet(data, length, foreign);
    };
    const auto reserveAscending = [&](uint32_t n, uint32_t count, uint64_t lowest, uint32_t* lastID) {
        return step == nullptr ? range.ReserveAscending(n, count, lowest, lastID)
                               : range.ReserveAscending(n, count, lowest, lastID, vet);
    };
    const auto reserveEach = [&](uint32_t n, uint32_t count, auto&& accept) {
        return step == nullptr ? range.ReserveEach(n, count, accept) : range.ReserveEach(n, count, accept, vet);
    };
    if (block != nullptr)
        table.ReservedEntries().Hold(block);
    AtEnd();
    constexpr uint32_t kRun = 64;
    MResource* taken[kRun];
    for (uint32_t number = 0; number < total;)
    {
        if (block != nullptr)
        {
            if (callback == nullptr)
            {
                // Records that go to the end of the table in turn are set
                // aside as a run and appended together; the first that does
                // not (or, when none does, the next record) goes the way of
                // one by one below.
                uint32_t lastID = 0;
                const uint32_t room = table.Capacity() - held;
                const uint32_t run = reserveAscending(number, std::min(total - number, room), lowestFree, &lastID);
                if (run > 0)
                {
                    table.AppendReservedRun(block->Slot(number), run);
                    if (step != nullptr && step->Flips())
                        for (uint32_t k = 0; k < run; k++)
                            step->Flip(held + k);
                    held += run;
                    lowestFree = uint64_t(lastID) + 1;
                    number += run;
                    continue;
                }
                const uint32_t one =
                    reserveEach(number, 1, [&](uint32_t, MResource* slot, uint32_t id) { Place(slot, id, true); });
                number += one;
                if (one > 0)
                    continue;
            }
            else
            {
                number += reserveEach(number, total - number, [&](uint32_t at, MResource* slot, uint32_t id) {
                    Place(slot, id, true);
                    callback(at, range.LocationID(at), true);
                });
                if (number == total)
                    continue;
            }
        }
        // Made now, a run at a time (a record that could not be set aside
        // comes here too, alone).
        const uint32_t count = block == nullptr ? std::min(kRun, total - number) : 1;
        if (block == nullptr)
            range.TakeRun(number, count, taken);
        else
            taken[0] = range.Take(number);
        for (uint32_t k = 0; k < count; k++)
        {
            MResource* resource = taken[k];
            if (resource != nullptr)
                Place(resource, resource->GetResourceID(), false);
            if (callback != nullptr)
                callback(number + k, range.LocationID(number + k), resource != nullptr);
        }
        number += count;
    }
    return true;
}

void ResourceRangeLoad::AtEnd()
{
    held = table.Count();
    lowestFree = held > 0 ? uint64_t(table.IDAt(held - 1)) + 1 : 0;
}

void ResourceRangeLoad::Place(MResource* resource, uint32_t id, bool reserved)
{
    uint32_t index = 0;
    if (held < table.Capacity() && id >= lowestFree)
    {
        if (reserved)
            table.AppendReserved(resource);
        else
            table.Append(resource);
        index = held++;
        lowestFree = uint64_t(id) + 1;
    }
    else
    {
        const bool taken = manager.TakeReadResource(reserved ? block->MakeReserved(resource) : resource, &index);
        AtEnd();
        if (!taken)
            return;
    }
    if (step == nullptr)
        return;
    if (reserved)
        step->Flip(index);
    else if (!step->Check(manager, index))
        AtEnd();
}
