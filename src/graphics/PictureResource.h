// A picture ('PICT') held as pixels, drawn centred on the game display.
//
// Not built yet: only what start-up calls is here; loading reports that
// pictures are not there yet, so nothing is drawn.
#pragma once

#include <cstdint>

class MResourceFile;

class PictureResource
{
public:
    PictureResource();
    ~PictureResource();
    PictureResource(const PictureResource&) = delete;
    PictureResource& operator=(const PictureResource&) = delete;

    bool InitializeFromResourceFile(MResourceFile* file, int32_t id);
    bool DrawPicture(double x, double y);
    void Deactivate();

    int32_t initialized = 0;
};
