// 'PICT' records from outside: arbitrary bytes as the splash picture record
// of a container in either byte order, loaded and drawn on a 64 x 64 mode.
//
// Input: byte 0 picks the container's byte order (bit 0); the rest is the record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "GLBuffer.h"
#include "MResourceFile.h"
#include "OpenedContainer.h"
#include "PictureResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FUZZ_REQUIRE(fuzz::DrawingContext());
    if (size < 1)
        return 0;
    fuzz::ByteOrderGuard order;
    static const bool drawable = [] {
        glBuffer.drawableWidth = 64;
        glBuffer.drawableHeight = 64;
        return true;
    }();
    (void)drawable;

    ContainerBuilder builder(fuzz::OrderOf(data[0]));
    builder.Add(PictureResource::kResourceType, 1000, std::vector<uint8_t>(data + 1, data + size));
    OpenedContainer opened;
    if (!opened.Open(builder, "SplashScreen.orvx"))
        return 0;
    PictureResource picture;
    if (picture.InitializeFromResourceFile(opened.File(), 1000))
        picture.DrawPicture(32, 32, 64, 64);
    picture.Deactivate();
    return 0;
}
