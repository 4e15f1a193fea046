// Sprite sheets from outside: arbitrary bytes as a 'SPRT' record in a
// container of either byte order, loaded through the sprite manager's range
// loader with textures, looked up and freed again, the way the game loads
// its sheets.
//
// Input: byte 0 picks the container's byte order (bit 0) and the detail
// reduction (bits 1-2); the rest is the record, stored under two IDs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "MResourceFile.h"
#include "OpenedContainer.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FUZZ_REQUIRE(fuzz::DrawingContext());
    if (size < 1)
        return 0;
    fuzz::ByteOrderGuard order;
    constexpr uint32_t kFirst = 53000, kLast = 53001;
    const std::vector<uint8_t> record(data + 1, data + size);
    ContainerBuilder builder(fuzz::OrderOf(data[0]));
    builder.Add(SpriteRecord::kResourceType, kFirst, record).Add(SpriteRecord::kResourceType, kLast, record);
    OpenedContainer opened;
    if (!opened.Open(builder, "Graphics.orvx"))
        return 0;

    SpriteManager* const saved = SpriteManager::spriteManager;
    const uint32_t savedReduction = SpriteImage::loadingReductionFactor;
    SpriteImage::loadingReductionFactor = (data[0] >> 1) & 3;
    {
        SpriteManager manager;
        FUZZ_REQUIRE(manager.Initialize());
        if (manager.InitializeNewSprites(opened.File(), kFirst, kLast, nullptr))
        {
            for (uint32_t id = kFirst; id <= kLast; ++id)
            {
                uint32_t index = 0, texture = 0;
                if (manager.GetSpriteImageIndex(id, &index))
                    manager.GetSpriteTextureID(index, &texture);
            }
            manager.GetTotalVRAMInRange(kFirst, kLast);
            manager.DeleteSprites(kFirst, kLast);
        }
    }
    SpriteImage::loadingReductionFactor = savedReduction;
    SpriteManager::spriteManager = saved;
    return 0;
}
