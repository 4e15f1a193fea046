// The editing operations of the saved-game manager.
#include "Logger.h"
#include "SavedGameManager.h"

uint32_t SavedGameManager::CreateNewDefaultSavedGame(const MString& name)
{
    TRACE_FUNCTION();
    // Holds no defined content until InitializeSavedGameResource has zeroed it, stamped the
    // current date and marked the unused IDs with kNone.
    SavedGamePropertiesResource record;
    InitializeSavedGameResource(&record);
    const uint32_t index = AddNewRecord(SavedGameLayout::kType, SavedGameLayout::kFirstNamedID, name.Data(), &record,
                                        SavedGameLayout::kRecordSize, "saved game", "saved game");
    LOG_FORMAT("Number of saved game resources now %d.", static_cast<int>(table.Count()));
    return index;
}

// Leaves the record untouched and only computes its big-endian check value; a null record gives 0.
uint32_t SavedGameManager::ResetSavedGame(const SavedGamePropertiesResource* record)
{
    return record != nullptr ? SavedGameLayout::CheckValue(*record) : 0;
}

void SavedGameManager::PrintSavedGameInformation(const SavedGamePropertiesResource*)
{
}
