/*
 * Damages a built container in one chosen way and tells which records should survive it. Damaged
 * finds its targets through the table of the bytes it is given, so these must be undamaged and in
 * the builder's byte order. IntactAfter has to pick the same record indexes as Damaged. The
 * remaining functions collect the kept copies and notices, and clear the registry around a test.
 */
#include "DamagedContainer.h"

#include <filesystem>

#include "DamagedFiles.h"

namespace damaged_container {

using namespace ResourceLayout;

std::vector<uint8_t> Damaged(const ContainerBuilder& builder, std::vector<uint8_t> bytes, Damage damage)
{
    const size_t count = builder.RecordCount();
    // In a table entry the record's length lies at byte 8 and its offset at byte 12.
    const auto offsetOf = [&](uint32_t i) { return builder.GetWord(bytes, ContainerBuilder::TOCEntryPosition(i) + 12); };
    const auto lengthOf = [&](uint32_t i) { return builder.GetWord(bytes, ContainerBuilder::TOCEntryPosition(i) + 8); };
    switch (damage)
    {
    case Damage::truncated:
    {
        // Needs at least one record, the last with data: of 100 data bytes, 50 remain.
        const uint32_t last = static_cast<uint32_t>(count - 1);
        bytes.resize(offsetOf(last) + kRecordHeaderSize + lengthOf(last) / 2);
        break;
    }
    case Damage::badEntry:
        // Needs a second record. Only its table entry changes; the record itself stays whole, so
        // IntactAfter still counts it.
        builder.PutWord(bytes, ContainerBuilder::TOCEntryPosition(1) + 12, static_cast<uint32_t>(bytes.size()) + 100);
        break;
    case Damage::badMagic:
        for (size_t i = 0; i < 8; i++)
            bytes[i] = 'X';
        break;
    case Damage::badMiddleRecord:
    {
        const auto middle = static_cast<uint32_t>(count / 2);
        // XOR with a nonzero value is sure to change the byte, so the data no longer matches its
        // stored CRC.
        bytes[offsetOf(middle) + kRecordHeaderSize + lengthOf(middle) / 2] ^= 0x5A;
        break;
    }
    }
    return bytes;
}

std::vector<bool> IntactAfter(Damage damage, size_t count)
{
    std::vector<bool> intact(count, true);
    if (damage == Damage::truncated)
        intact[count - 1] = false;
    if (damage == Damage::badMiddleRecord)
        intact[count / 2] = false;
    return intact;
}

std::vector<std::string> KeptCopies(const std::string& folder, const std::string& name)
{
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string file = entry.path().filename().string();
        // A search limited to position 0 is a prefix test.
        if (file.rfind(name + ".damaged", 0) == 0)
            copies.push_back(entry.path().string());
    }
    return copies;
}

std::vector<std::string> TakeNotices()
{
    std::vector<std::string> notices;
    std::string notice;
    while (damaged_files::TakeNotice(&notice))
        notices.push_back(notice);
    return notices;
}

ForgetDamagedFiles::ForgetDamagedFiles()
{
    damaged_files::Forget();
}

ForgetDamagedFiles::~ForgetDamagedFiles()
{
    damaged_files::Forget();
}

} // namespace damaged_container
