/*
 * Keeps the one table of record families, built on first use from the game's list, and answers
 * which exist, in what order each pass visits them and which load step reads which.
 * AddRecordFamily appends a row and derives the orders again; spans and row pointers handed out
 * earlier must not be used after that, since the append can move the rows.
 */
#include "RecordFamilies.h"

#include <vector>

#include "Logger.h"
#include "RankedRows.h"
#include "RecordFamilyList.h"

namespace {

// The families' rows and the orders the passes walk them in, worked out once
// from the rows when the table is first asked for and again when a family is
// added.
struct FamilyTable
{
    std::vector<RecordFamily> families;
    std::vector<const RecordFamily*> initialize, references;
};

void Derive(FamilyTable& table)
{
    // A row without the function counts as rank 0 and is left out, so a pass can call the pointer
    // unchecked.
    SortRanked(table.families, table.initialize,
               [](const RecordFamily& family) { return family.initialize != nullptr ? family.initializeRank : 0; });
    SortRanked(table.families, table.references, [](const RecordFamily& family) {
        return family.updateReferences != nullptr ? family.referencesRank : 0;
    });
}

FamilyTable& Table()
{
    static FamilyTable table = [] {
        FamilyTable built;
#define ORVEX_LIST_RECORD_FAMILY(Name) built.families.push_back(record_families::Name);
        ORVEX_RECORD_FAMILIES(ORVEX_LIST_RECORD_FAMILY)
#undef ORVEX_LIST_RECORD_FAMILY
        Derive(built);
        // Moving a vector leaves its elements in place, so the derived pointers into `families`
        // stay valid.
        return built;
    }();
    return table;
}

} // namespace

std::span<const RecordFamily> RecordFamilies()
{
    return Table().families;
}

std::span<const RecordFamily* const> RecordFamiliesByInitializeRank()
{
    return Table().initialize;
}

std::span<const RecordFamily* const> RecordFamiliesByReferencesRank()
{
    return Table().references;
}

int32_t ScenarioLoadStepCount()
{
    return kScenarioLoadStepsBeforeFamilies + static_cast<int32_t>(Table().families.size());
}

const RecordFamily* RecordFamilyOfLoadStep(int32_t step)
{
    const std::vector<RecordFamily>& families = Table().families;
    if (step < kScenarioLoadStepsBeforeFamilies || step >= ScenarioLoadStepCount())
        return nullptr;
    // Step 7 is the first family; with the game's 25 alone, step 31 is the last and 32 gives null.
    return &families[static_cast<size_t>(step - kScenarioLoadStepsBeforeFamilies)];
}

bool AddRecordFamily(const RecordFamily& family)
{
    const char* name = family.name != nullptr ? family.name : "(unnamed)";
    if (family.read == nullptr || family.loadText == nullptr)
    {
        LOG_FORMAT("The record family %s has no load step or no summary line; it is not added.", name);
        return false;
    }
    if (ScenarioLoadStepCount() >= kMaxScenarioLoadSteps)
    {
        LOG_FORMAT("The scenario load has no step left for the record family %s; it is not added.", name);
        return false;
    }
    FamilyTable& table = Table();
    // Copies the row but not the text and deletion ranges it points at, which must outlive the
    // table.
    table.families.push_back(family);
    Derive(table);
    return true;
}
