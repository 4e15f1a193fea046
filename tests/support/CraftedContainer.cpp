#include "CraftedContainer.h"

#include <algorithm>

#include "ResourceContainerLayout.h"

namespace crafted_container {

using namespace ResourceLayout;

std::vector<uint8_t> FullOfLongClaims(const ContainerBuilder& builder, size_t size)
{
    std::vector<uint8_t> bytes = builder.Build();
    for (size_t i = 0; i < 8 && i < bytes.size(); ++i)
        bytes[i] = 'X';
    // One record header of the builder's order, from a file of one empty record.
    ContainerBuilder one(builder.ByteOrder());
    one.Add(FourCharCode("CLAM"), 1, {});
    const std::vector<uint8_t> single = one.Build();
    const uint64_t at = RecordsStart(1);
    std::vector<uint8_t> claim(single.begin() + long(at), single.begin() + long(at + kRecordHeaderSize));
    while (bytes.size() + kRecordHeaderSize <= size)
    {
        const size_t start = bytes.size();
        bytes.insert(bytes.end(), claim.begin(), claim.end());
        const auto length = static_cast<uint32_t>(size - start - kRecordHeaderSize);
        builder.PutWord(bytes, start + offsetof(RecordHeader, length), length);
        builder.PutWord(bytes, start + offsetof(RecordHeader, crc), 0xC1A1C1A1u ^ length);
    }
    bytes.resize(size, 0);
    return bytes;
}

std::vector<uint8_t> IntactOfSize(int order, uint32_t type, uint32_t firstID, size_t size)
{
    // Records of 4 KiB: a settings file of this size holds many.
    constexpr size_t kRecord = 4096;
    ContainerBuilder builder(order);
    const size_t count = std::max<size_t>(1, size / (kRecord + kRecordHeaderSize + kTOCEntrySize));
    for (size_t i = 0; i < count; ++i)
    {
        std::vector<uint8_t> data(kRecord);
        for (size_t j = 0; j < kRecord; ++j)
            data[j] = static_cast<uint8_t>(i * 31 + j * 7);
        builder.Add(type, firstID + static_cast<uint32_t>(i), std::move(data));
    }
    return builder.Build();
}

} // namespace crafted_container
