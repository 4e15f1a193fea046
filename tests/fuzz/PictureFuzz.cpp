// 'PICT' records from outside: arbitrary bytes as the splash picture record
// of a container in either byte order, loaded and drawn on a 64 x 64 mode.
//
// Input: byte 0 picks the container's byte order (bit 0); the rest is the record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DisplayControl.h"
#include "FuzzSupport.h"
#include "GLBuffer.h"
#include "MResourceFile.h"
#include "OpenedContainer.h"
#include "PictureResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || !fuzz::DrawingContext())
        return 0;
    fuzz::ByteOrderGuard order;
    static DisplayControl* display = [] {
        auto* made = new DisplayControl;
        made->numberOfDisplays = 1;
        made->selectedDisplay = 0;
        made->selectedMode = 0;
        made->displays[0].modeCount = 1;
        made->displays[0].modes[0].width = 64;
        made->displays[0].modes[0].height = 64;
        glBuffer.drawableWidth = 64;
        glBuffer.drawableHeight = 64;
        return made;
    }();
    DisplayControl::displayControl = display;

    ContainerBuilder builder(fuzz::OrderOf(data[0]));
    builder.Add(PictureResource::kResourceType, 1000, std::vector<uint8_t>(data + 1, data + size));
    OpenedContainer opened;
    if (!opened.Open(builder, "SplashScreen.orvx"))
        return 0;
    PictureResource picture;
    if (picture.InitializeFromResourceFile(opened.File(), 1000))
        picture.DrawPicture(32, 32);
    picture.Deactivate();
    return 0;
}
