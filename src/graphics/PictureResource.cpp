#include "PictureResource.h"

#include "Logger.h"

PictureResource::PictureResource() = default;

PictureResource::~PictureResource() = default;

bool PictureResource::InitializeFromResourceFile(MResourceFile* file, int32_t id)
{
    TRACE_FUNCTION();
    (void)file;
    (void)id;
    LOG_MESSAGE("Pictures are not built yet.");
    TRACE_FAILURE();
    return false;
}

bool PictureResource::DrawPicture(double x, double y)
{
    TRACE_FUNCTION();
    (void)x;
    (void)y;
    LOG_MESSAGE("Pictures are not built yet.");
    TRACE_FAILURE();
    return false;
}

void PictureResource::Deactivate()
{
    TRACE_FUNCTION();
    initialized = 0;
}
