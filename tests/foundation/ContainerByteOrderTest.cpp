// A big-endian container written byte by byte from the documented layout of
// its header, table of contents and record headers, opened by the reader:
// every number of the three comes out in host order, the magic, the tags and
// the descriptions as stored. The versioned record header that starts every
// data record reads the same way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "StoredRecordCheck.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PlatformFolders.h"
#include "SavedGlobals.h"
#include "TempFolder.h"
#include "VersionedRecordHeader.h"

namespace {

using K = stored_record::Kind;
using Stored = stored_record::StoredRecord;

// True on a little-endian host. It tells VersionedRecordHeader::Read whether the big-endian bytes
// need converting, so the same test holds on both kinds of host.
constexpr bool kForeignHost = ResourceLayout::HostByteOrder() != ResourceLayout::kBigEndian;

// Both the bytes written and the values expected back come from these, so the two cannot drift
// apart.
struct Entry
{
    uint32_t type, id;
    std::string description;
    std::string data;
};

// Two records of two types, in table order.
const Entry kEntries[] = {{stored_record::TagWord("AAAA"), 1000, "first record", "hello"},
                          {stored_record::TagWord("BBBB"), 70000, "second record", "abc"}};
// The 32-byte file header and two 16-byte table entries put the first record at 96.
constexpr uint32_t kRecordsStart = 32 + 16 * 2;

Stored FileHeader()
{
    // Each field group is offset, count, kind and name: six halves from 8 end at 20, two words end
    // at 28, and the tag fills the rest of the 32 bytes.
    Stored r(32, {{0, 8, K::Text, "magic"}, {8, 6, K::Half, "year, month, day, hour, minute, second"},
                  {20, 2, K::Word, "typeCount, resourceCount"}, {28, 4, K::Text, "tag"}});
    // The explicit length 8 keeps the zero after the seven characters; a string made from the
    // literal alone would stop before it.
    r.Text(0, std::string("MRsrc01\0", 8)).Text(28, "RTOC");
    const uint16_t date[6] = {2026, 12, 16, 4, 5, 6};
    for (uint32_t i = 0; i < 6; ++i)
        r.Half(8 + 2 * i, date[i]);
    r.Word(20, 2).Word(24, 2);
    return r;
}

Stored RecordHeader(const Entry& entry)
{
    // Three words from 4 reach 16, and the 40-byte description reaches 56, where the length and
    // the data tag complete the 64 bytes.
    Stored r(64, {{0, 4, K::Text, "tag"}, {4, 3, K::Word, "crc, type, id"}, {16, 40, K::Text, "description"},
                  {56, 1, K::Word, "length"}, {60, 4, K::Text, "dataTag"}});
    r.Text(0, "RSRC").Text(16, entry.description).Text(60, "DATA");
    r.Word(8, entry.type).Word(12, entry.id).Word(56, static_cast<uint32_t>(entry.data.size()));
    return r;
}

class ContainerByteOrderTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Opening may have failed or never been reached, so only an open file is closed. This runs
        // before the members are destroyed, while the temporary folder object still exists.
        if (file.IsOpen())
            file.CloseResourceFile();
    }
    bool Open(const std::vector<uint8_t>& bytes)
    {
        if (!ContainerBuilder::WriteBytes(folder.Join("ByHand.orvx"), bytes))
            return false;
        platform::SetApplicationFolderOverride(folder.Path());
        // The result is kept rather than returned, so the override call below runs on failure too.
        const bool opened = path.InitializePathToApplicationDirectory(nullptr) &&
                            file.OpenResourceFile(&path, "ByHand.orvx");
        platform::SetApplicationFolderOverride("");
        return opened;
    }

    // Members are destroyed in reverse, so this first one outlives the file, the path and the
    // folder.
    SavedGlobals saved{MFile::currentEndianness};
    TempFolder folder;
    MPath path;
    MResourceFile file;
};

TEST_F(ContainerByteOrderTest, HeaderTableAndRecordHeadersComeOutInHostOrder)
{
    const Stored header = FileHeader();
    std::vector<uint8_t> bytes = header.Bytes();
    BigEndianRecordBuilder table(16 * 2);
    std::vector<Stored> recordHeaders;
    uint32_t offset = kRecordsStart;
    for (uint32_t i = 0; i < 2; ++i)
    {
        table.U32(16 * i, kEntries[i].type).U32(16 * i + 4, kEntries[i].id);
        table.U32(16 * i + 8, static_cast<uint32_t>(kEntries[i].data.size())).U32(16 * i + 12, offset);
        // Records follow each other without padding: the first takes 64 + 5 bytes, so the second
        // starts at 96 + 69 = 165.
        offset += 64 + static_cast<uint32_t>(kEntries[i].data.size());
        recordHeaders.push_back(RecordHeader(kEntries[i]));
    }
    // The order header, table, records is what makes the computed offsets true.
    bytes.insert(bytes.end(), table.Data().begin(), table.Data().end());
    for (uint32_t i = 0; i < 2; ++i)
    {
        const std::vector<uint8_t> record = recordHeaders[i].Bytes();
        bytes.insert(bytes.end(), record.begin(), record.end());
        bytes.insert(bytes.end(), kEntries[i].data.begin(), kEntries[i].data.end());
    }
    ASSERT_TRUE(Open(bytes));

    {
        SCOPED_TRACE("file header");
        header.ExpectRead(&file.GetHeader(), sizeof(ResourceLayout::FileHeader));
    }
    for (uint32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE("table entry and record " + std::to_string(i));
        uint32_t type = 0, id = 0, length = 0;
        ASSERT_TRUE(file.GetResourceInformation(i, &type, &id, &length));
        EXPECT_EQ(type, kEntries[i].type);
        EXPECT_EQ(id, kEntries[i].id);
        EXPECT_EQ(length, kEntries[i].data.size());
        // The record is found at the entry's offset only when the offset was converted.
        std::unique_ptr<MResource> resource(file.GetResourceByIndex(i));
        ASSERT_NE(resource, nullptr);
        recordHeaders[i].ExpectRead(resource->GetResourceEntryPointer(), sizeof(ResourceLayout::RecordHeader));
        // The length from the table bounds the string, since the stored data has no terminating
        // zero.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(resource->GetResourceDataPointer()), length),
                  kEntries[i].data);
    }
}

TEST(VersionedRecordHeaderByteOrder, EveryWordComesOutInHostOrder)
{
    const Stored stored(32, {STORED_RECORD_HEADER_AT(0, "WEAP", "\x01\x02\x03\x04")});
    const std::vector<uint8_t> bytes = stored.Bytes();
    VersionedRecordHeader read{};
    ASSERT_TRUE(VersionedRecordHeader::Read(bytes.data(), 32, kForeignHost, &read));
    stored.ExpectRead(&read, sizeof(read));
    EXPECT_TRUE(read.IsValidFor(stored_record::TagWord("WEAP")));
}

} // namespace
