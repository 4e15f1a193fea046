/*
 * Keeps dialogs in a fixed array filled from the front, with dialogCount marking the used part.
 * Adding and selecting both search that part by id before taking a new slot. Offsets have to be
 * set after Initialize, which zeroes them, and before the adds that pass them to each build.
 * Entries stay in place, so currentDialog can point straight into the array.
 */
#include "DialogList.h"

#include "Logger.h"

// Constant-initialized to null before the global below is constructed, so the constructor's
// assignment is not overwritten.
DialogList* DialogList::dialogList = nullptr;
DialogList dialogList;

DialogList::DialogList()
{
    dialogList = this;
}

DialogList::~DialogList()
{
    // Inside the class this name means the static pointer, not the global object; another
    // instance's registration is left alone.
    if (dialogList == this)
        dialogList = nullptr;
}

bool DialogList::Initialize()
{
    TRACE_FUNCTION();
    dialogCount = 0;
    currentDialog = nullptr;
    xOffset = 0.0;
    yOffset = 0.0;
    return true;
}

DialogDefinition* DialogList::FindDialog(int16_t id)
{
    // Ids match on their low 16 bits, so a stored 0x10005 is found as 5.
    for (int32_t i = 0; i < dialogCount; ++i)
        if (static_cast<int16_t>(dialogs[i].resourceID & 0xFFFF) == id)
            return &dialogs[i];
    return nullptr;
}

bool DialogList::AddNewDialog(MResourceFile* file, unsigned long id)
{
    TRACE_FUNCTION();
    if (dialogCount >= kMaxDialogs)
    {
        LOG_FORMAT("The dialog list is full; dialog %d is not added.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    if (FindDialog(static_cast<int16_t>(id & 0xFFFF)) != nullptr)
        return true;
    DialogDefinition& entry = dialogs[dialogCount++];
    // Counted under its id even when the build fails, so that it is not read twice.
    entry.resourceID = static_cast<uint32_t>(id);
    if (!entry.InitializeFromResourceFile(file, id, xOffset, yOffset))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool DialogList::AddNewDialog(int16_t id)
{
    TRACE_FUNCTION();
    if (dialogCount >= kMaxDialogs)
    {
        TRACE_FAILURE();
        return false;
    }
    if (FindDialog(id) != nullptr)
        return true;
    DialogDefinition& entry = dialogs[dialogCount++];
    if (!entry.Initialize(id, xOffset, yOffset))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool DialogList::SetUpDialog(int16_t id)
{
    TRACE_FUNCTION();
    if (DialogDefinition* found = FindDialog(id))
    {
        currentDialog = found;
        return true;
    }
    if (dialogCount >= kMaxDialogs)
    {
        LOG_FORMAT("The dialog list is full; dialog %d cannot be set up.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    DialogDefinition& entry = dialogs[dialogCount++];
    if (!entry.Initialize(id, xOffset, yOffset))
    {
        TRACE_FAILURE();
        return false;
    }
    // Reached only after a successful build; a failure leaves the previous dialog current.
    currentDialog = &entry;
    return true;
}
