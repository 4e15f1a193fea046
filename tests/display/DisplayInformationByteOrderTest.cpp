// The saved display choice as a big-endian machine stores it, written by hand
// from its documented layout. The program keeps it in its own order and never
// converts it; its field table still has to name every word, so reading the
// bytes with conversion asked for gives every value back in host order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DisplayInformation.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;
using Stored = stored_record::StoredRecord;

constexpr uint32_t kDisplayBlocks = 52, kDisplayBlockSize = 9220, kModeEntrySize = 36;

TEST(DisplayInformationByteOrder, EveryWordComesOutInHostOrder)
{
    std::vector<stored_record::Field> layout = {
        {0, 13, K::Word,
         "numberOfDisplays, selectedDisplay, selectedMode, colourDepth, gameWidth, gameHeight, "
         "use16BitGraphics, scaleGraphics, useSquarePixels, useFullScreen, runInWindow, saveChoice, "
         "useCurrentResolution"}};
    for (uint32_t d = 0; d < 16; ++d)
    {
        const uint32_t block = kDisplayBlocks + d * kDisplayBlockSize;
        layout.push_back({block, 1, K::Word, "modeCount"});
        for (uint32_t m = 0; m < 256; ++m)
            layout.push_back({block + 4 + m * kModeEntrySize, 9, K::Word,
                              "modeID, width, height, refreshRate, has16Bit, has32Bit, isSafe, isStretched, "
                              "flagBit2"});
    }
    const Stored stored(147572, layout);
    const std::vector<uint8_t> bytes = stored.Bytes();
    auto read = std::make_unique<DisplayInformation>();
    ASSERT_TRUE(RecordLayout::Read(bytes.data(), bytes.size(), kDisplayInformationFields,
                                   ResourceLayout::HostByteOrder() != ResourceLayout::kBigEndian, *read));
    stored.ExpectRead(read.get(), sizeof(DisplayInformation));
}

} // namespace
