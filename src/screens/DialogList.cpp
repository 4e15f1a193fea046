#include "DialogList.h"

#include "Logger.h"

DialogList* DialogList::dialogList = nullptr;
DialogList dialogList;

DialogList::DialogList()
{
    dialogList = this;
}

DialogList::~DialogList()
{
    if (dialogList == this)
        dialogList = nullptr;
}

bool DialogList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The dialog list is not built yet.");
    initialized = 1;
    dialogXOffset = 0.0;
    dialogYOffset = 0.0;
    return true;
}

bool DialogList::AddNewDialog(MResourceFile* file, uint32_t dialogID)
{
    TRACE_FUNCTION();
    (void)file;
    (void)dialogID;
    LOG_MESSAGE("The dialog list is not built yet.");
    return true;
}
