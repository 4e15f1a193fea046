#include "DistortionList.h"

#include "Logger.h"

DistortionList* DistortionList::distortionList = nullptr;
DistortionList distortionList;

DistortionList::DistortionList()
{
    distortionList = this;
}

DistortionList::~DistortionList()
{
    if (distortionList == this)
        distortionList = nullptr;
}

bool DistortionList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The distortion list is not built yet.");
    initialized = 1;
    return true;
}

bool DistortionList::SetUpDistortions()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The distortion list is not built yet.");
    return true;
}
