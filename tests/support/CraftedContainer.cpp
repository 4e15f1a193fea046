#include "CraftedContainer.h"

#include <algorithm>
#include <cstddef>

#include "ResourceContainerLayout.h"

namespace crafted_container {

using namespace ResourceLayout;

namespace {

// `builder`'s file with the first bytes of its header overwritten.
std::vector<uint8_t> DamagedStart(const ContainerBuilder& builder)
{
    std::vector<uint8_t> bytes = builder.Build();
    for (size_t i = 0; i < 8 && i < bytes.size(); ++i)
        bytes[i] = 'X';
    return bytes;
}

// One record header of the builder's order, from a file of one empty record.
std::vector<uint8_t> OneHeader(const ContainerBuilder& builder)
{
    ContainerBuilder one(builder.ByteOrder());
    one.Add(FourCharCode("CLAM"), 1, {});
    const std::vector<uint8_t> single = one.Build();
    const uint64_t at = RecordsStart(1);
    return std::vector<uint8_t>(single.begin() + long(at), single.begin() + long(at + kRecordHeaderSize));
}

// The CRC written into a claim of `length` bytes: never the CRC of its bytes
// in the files made here.
uint32_t WrongCRC(uint32_t length)
{
    return 0xC1A1C1A1u ^ length;
}

} // namespace

std::vector<uint8_t> FullOfLongClaims(const ContainerBuilder& builder, size_t size)
{
    std::vector<uint8_t> bytes = DamagedStart(builder);
    const std::vector<uint8_t> claim = OneHeader(builder);
    while (bytes.size() + kRecordHeaderSize <= size)
    {
        const size_t start = bytes.size();
        bytes.insert(bytes.end(), claim.begin(), claim.end());
        const auto length = static_cast<uint32_t>(size - start - kRecordHeaderSize);
        builder.PutWord(bytes, start + offsetof(RecordHeader, length), length);
        builder.PutWord(bytes, start + offsetof(RecordHeader, crc), WrongCRC(length));
    }
    bytes.resize(size, 0);
    return bytes;
}

std::vector<uint8_t> FullOfDenseClaims(const ContainerBuilder& builder, size_t size)
{
    constexpr size_t kCell = 16;
    static_assert(offsetof(RecordHeader, length) % kCell == 8 && offsetof(RecordHeader, dataTag) % kCell == 12,
                  "a header's length and data tag fall on a later cell's length and data tag");
    std::vector<uint8_t> bytes = DamagedStart(builder);
    const std::vector<uint8_t> header = OneHeader(builder);
    const size_t first = bytes.size();
    while (bytes.size() + kCell <= size)
    {
        const size_t cell = bytes.size();
        bytes.insert(bytes.end(), header.begin(), header.begin() + 4);
        bytes.resize(cell + 12);
        bytes.insert(bytes.end(), header.begin() + offsetof(RecordHeader, dataTag), header.end());
        // The claim of the header at this cell, and the length of the one three cells back.
        const size_t claimStart = cell + kRecordHeaderSize;
        const auto length = static_cast<uint32_t>(claimStart <= size ? size - claimStart : 0);
        builder.PutWord(bytes, cell + 4, WrongCRC(length));
        if (cell >= first + 3 * kCell)
            builder.PutWord(bytes, cell + 8, static_cast<uint32_t>(size - (cell - 3 * kCell) - kRecordHeaderSize));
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
