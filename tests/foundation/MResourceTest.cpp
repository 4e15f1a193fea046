/*
 * Exercises a resource object from creation through resizing, copying, comparing and reading from
 * raw record bytes, checking its stored checksum along the way. Most tests build their objects
 * with Make and compare contents with DataOf; the read tests instead cut a record out of a built
 * container and feed it in after setting the process-wide byte order. Two checksum getters matter
 * throughout: GetResourceIdentity gives the stored value, while GetResourceCycles follows the
 * current data, so comparing them shows whether the stored one is stale. The last test repeats the
 * main operations on an object made with NewWithCapacity.
 */
#include "ContainerBuilder.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResource.h"
#include "MString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>


namespace {

constexpr uint32_t kSPRT = FourCharCode("SPRT");

// Puts the process-wide byte order back after a test that changes it.
class ByteOrderGuard
{
public:
    ByteOrderGuard() : saved(MFile::currentEndianness) {}
    // Runs on an early return from a failed ASSERT too, so a failing test cannot leave its byte
    // order to the tests after it.
    ~ByteOrderGuard() { MFile::currentEndianness = saved; }

private:
    int32_t saved;
};

// Uses EXPECT because the ASSERT macros return without a value and so only fit void functions; a
// failed creation is reported and the object still comes back. The length comes from size(), so
// zero bytes inside the text count as data.
MResource Make(uint32_t type, uint32_t id, const std::string& bytes = "data", const char* description = "d")
{
    MResource resource;
    EXPECT_TRUE(resource.CreateResource(type, id, description, static_cast<uint32_t>(bytes.size()), bytes.data()));
    return resource;
}

// Copies by length instead of stopping at a zero byte, so padding zeros take part in comparisons.
std::string DataOf(const MResource& resource)
{
    return std::string(reinterpret_cast<const char*>(resource.GetResourceDataPointer()),
                       resource.GetResourceLength());
}

// Pins the common CRC-32, whose usual check value is 0xCBF43926 for "123456789". Stored checksums
// elsewhere in these tests depend on the same function.
TEST(MResourceCRC, StandardVectors)
{
    struct Case
    {
        const char* text;
        uint32_t crc;
    };
    const Case cases[] = {
        {"", 0x00000000},
        {"a", 0xE8B7BE43},
        {"abc", 0x352441C2},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MResource::CalculateCRC32(c.text, std::strlen(c.text)), c.crc) << c.text;
}

TEST(MResourceCreate, DescriptionRules)
{
    // A description field holds 40 bytes, the last for the terminator, so 39 characters fit. The
    // 40th here is a 'y', so keeping the wrong character would show.
    const std::string thirtyNine(39, 'x');
    const std::string forty = thirtyNine + "y";
    struct Case
    {
        const char* given;
        std::string kept;
    };
    // A null description gets the default text, whereas an empty one is a valid choice and stays
    // empty.
    const Case cases[] = {
        {thirtyNine.c_str(), thirtyNine},
        {forty.c_str(), thirtyNine},
        {nullptr, "No resource description."},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        MResource resource;
        ASSERT_TRUE(resource.CreateResource(kSPRT, 1, c.given, 3, "abc"));
        EXPECT_STREQ(resource.GetResourceDescription().Data(), c.kept.c_str());
        EXPECT_EQ(resource.GetResourceEntryPointer()->description[39], 0);
    }
}

TEST(MResourceCreate, FillsEntryAndChecksum)
{
    MResource resource = Make(kSPRT, 77, "abc");
    const auto* entry = resource.GetResourceEntryPointer();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->tag, ResourceLayout::kRecordTag);
    EXPECT_EQ(entry->dataTag, ResourceLayout::kDataTag);
    EXPECT_EQ(resource.GetResourceType(), kSPRT);
    EXPECT_EQ(resource.GetResourceID(), 77u);
    EXPECT_EQ(resource.GetResourceLength(), 3u);
    // The same value as for "abc" in StandardVectors: the checksum covers the data alone, not the
    // type, ID or description.
    EXPECT_EQ(resource.GetResourceIdentity(), 0x352441C2u);
    EXPECT_EQ(DataOf(resource), "abc");
}

TEST(MResourceCreate, EmptyDataNeedsAPointer)
{
    MResource empty;
    // Length 0 is accepted as long as the pointer is not null, and the result counts as
    // initialized.
    EXPECT_TRUE(empty.CreateResource(kSPRT, 1, "e", 0, ""));
    EXPECT_TRUE(empty.IsInitialized());
    EXPECT_EQ(empty.GetResourceIdentity(), 0u);

    LogCapture log;
    MResource missing;
    EXPECT_FALSE(missing.CreateResource(kSPRT, 1, "m", 0, nullptr));
    EXPECT_FALSE(missing.CreateResource(kSPRT, 1, "m", 10, nullptr));
    EXPECT_FALSE(missing.IsInitialized());
    EXPECT_TRUE(log.Contains("The new data pointer is NULL so resource cannot be created."));
}

TEST(MResourceResize, GrowShrinkAndSameLength)
{
    MResource resource = Make(kSPRT, 1, "wxyz");
    // Growing from 4 to 6 keeps the old bytes and fills the new ones with zeros. The expected
    // string needs its explicit length, or it would end at the first zero.
    ASSERT_TRUE(resource.ResizeResource(6));
    EXPECT_EQ(DataOf(resource), std::string("wxyz\0\0", 6));
    EXPECT_EQ(resource.GetResourceIdentity(), resource.GetResourceCycles());

    ASSERT_TRUE(resource.ResizeResource(4));
    EXPECT_EQ(DataOf(resource), "wxyz");
    EXPECT_EQ(resource.GetResourceIdentity(), MResource::CalculateCRC32("wxyz", 4));

    // Same length: nothing is recomputed, even a stale checksum stays.
    resource.GetResourceDataPointer()[0] = 'W';
    // Writing through the data pointer does not touch the stored checksum, so this still belongs
    // to "wxyz" while the data now read "Wxyz".
    const uint32_t stale = resource.GetResourceIdentity();
    ASSERT_TRUE(resource.ResizeResource(4));
    EXPECT_EQ(resource.GetResourceIdentity(), stale);
    EXPECT_NE(resource.GetResourceCycles(), stale);
}

TEST(MResourceCopy, CopiesStoredChecksumAndData)
{
    MResource source = Make(kSPRT, 5, "abcd");
    source.GetResourceDataPointer()[0] = 'z';  // checksum now stale
    // The copy takes over the stored checksum as it is, stale or not, but gets its own data
    // buffer.
    MResource copy(source);
    EXPECT_EQ(copy.GetResourceIdentity(), source.GetResourceIdentity());
    EXPECT_EQ(DataOf(copy), "zbcd");
    EXPECT_NE(copy.GetResourceDataPointer(), source.GetResourceDataPointer());

    MResource assigned = Make(kSPRT, 9, "old");
    assigned = source;
    EXPECT_EQ(assigned.GetResourceID(), 5u);
    EXPECT_EQ(DataOf(assigned), "zbcd");

    LogCapture log;
    assigned.Assign(&assigned);
    EXPECT_EQ(DataOf(assigned), "zbcd");
    // A null source is logged and leaves the target as it was, unlike an empty source, which
    // empties it.
    assigned.Assign(static_cast<const MResource*>(nullptr));
    EXPECT_TRUE(assigned.IsInitialized());
    EXPECT_TRUE(log.Contains("Trying to copy one resource to itself."));
    EXPECT_TRUE(log.Contains("Trying to assign from a null resource pointer."));

    // A copy of an empty resource is empty.
    MResource empty;
    assigned = empty;
    EXPECT_FALSE(assigned.IsInitialized());
}

TEST(MResourceOrder, TypeThenIDUnsigned)
{
    // The larger ID goes with the smaller type, so game < pref holds only if the type is compared
    // before the ID.
    const MResource game = Make(FourCharCode("GAME"), 50);
    const MResource pref = Make(FourCharCode("PREF"), 1);
    const MResource low = Make(kSPRT, 999);
    const MResource high = Make(kSPRT, 1000);
    const MResource top = Make(kSPRT, 0x80000000u);
    // Data and description differ on purpose: equality looks at type and ID only.
    const MResource sameAsLow = Make(kSPRT, 999, "other data", "other");

    EXPECT_TRUE(game < pref);
    EXPECT_TRUE(low < high);
    EXPECT_TRUE(high < top);  // unsigned: 0x80000000 is not negative
    EXPECT_TRUE(low == sameAsLow);
    EXPECT_TRUE(low <= sameAsLow && low >= sameAsLow);
    EXPECT_FALSE(low != sameAsLow);
    EXPECT_TRUE(pref > game && pref != game);

    // With an empty resource on the left all six operators are false, even == against itself and
    // !=. Code therefore cannot take !(a == b) to mean a != b.
    const MResource empty;
    for (const MResource* other : {&game, &empty})
    {
        EXPECT_FALSE(empty < *other);
        EXPECT_FALSE(empty <= *other);
        EXPECT_FALSE(empty > *other);
        EXPECT_FALSE(empty >= *other);
        EXPECT_FALSE(empty == *other);
        EXPECT_FALSE(empty != *other);
    }
}

TEST(MResourceAccessors, EmptyResourceGivesNothing)
{
    MResource empty;
    EXPECT_EQ(empty.GetResourceEntryPointer(), nullptr);
    EXPECT_EQ(empty.GetResourceDataPointer(), nullptr);
    EXPECT_EQ(empty.GetResourceType(), 0u);
    EXPECT_EQ(empty.GetResourceLength(), 0u);
    EXPECT_EQ(empty.GetResourceCycles(), 0u);
    EXPECT_STREQ(empty.GetResourceDescription().Data(), "");
    // Setting an ID on an empty resource has no effect; the getter still gives 0.
    empty.SetResourceID(4);
    EXPECT_EQ(empty.GetResourceID(), 0u);
    LogCapture log;
    EXPECT_FALSE(empty.PrepareResourceForWriting());
    EXPECT_TRUE(log.Contains("Resource is not initialized so could not be prepared for writing."));
}

TEST(MResourceAccessors, SettersChangeIDAndDescription)
{
    MResource resource = Make(kSPRT, 1);
    resource.SetResourceID(2000);
    // 45 characters are cut to 39, the same limit as at creation.
    MString text(std::string(45, 'q').c_str());
    resource.SetResourceDescription(&text);
    EXPECT_EQ(resource.GetResourceID(), 2000u);
    EXPECT_EQ(std::string(resource.GetResourceDescription().Data()), std::string(39, 'q'));
}

// Record bytes from the builder, so the reader sees exactly what a file holds.
std::vector<uint8_t> RecordBytes(int order, const std::string& data, const std::string& description)
{
    ContainerBuilder builder(order);
    // The ID has four different bytes, so a missed swap would read as 0x04030201.
    builder.Add(kSPRT, 0x01020304, std::vector<uint8_t>(data.begin(), data.end()), description);
    const std::vector<uint8_t> file = builder.Build();
    // Drops whatever precedes the records, leaving the bytes from the record header onward.
    return std::vector<uint8_t>(file.begin() + ResourceLayout::RecordsStart(1), file.end());
}

TEST(MResourceRead, ForeignOrderSwapsHeaderWordsOnly)
{
    ByteOrderGuard guard;
    const int host = ResourceLayout::HostByteOrder();
    const int foreign = host == ResourceLayout::kBigEndian ? ResourceLayout::kLittleEndian
                                                           : ResourceLayout::kBigEndian;
    for (int order : {host, foreign})
    {
        const std::vector<uint8_t> record = RecordBytes(order, "\x01\x02\x03\x04", "Order test");
        // The reader takes the byte order from this global, not from an argument, so it has to
        // match the record before the call.
        MFile::currentEndianness = order;
        MResource resource;
        ASSERT_TRUE(resource.ReadResourceFromMemory(record.data(), record.size()));
        EXPECT_EQ(resource.GetResourceType(), kSPRT);
        EXPECT_EQ(resource.GetResourceID(), 0x01020304u);
        EXPECT_EQ(resource.GetResourceLength(), 4u);
        EXPECT_EQ(resource.GetResourceIdentity(), MResource::CalculateCRC32("\x01\x02\x03\x04", 4));
        EXPECT_STREQ(resource.GetResourceDescription().Data(), "Order test");
        // The data bytes keep their order in both cases; only header words are swapped.
        EXPECT_EQ(DataOf(resource), "\x01\x02\x03\x04");
    }
}

TEST(MResourceRead, RefusesLengthBeyondTheBytesThere)
{
    ByteOrderGuard guard;
    MFile::currentEndianness = ResourceLayout::kBigEndian;
    std::vector<uint8_t> record = RecordBytes(ResourceLayout::kBigEndian, "12345678", "short");
    LogCapture log;
    MResource resource;
    // The record announces 8 data bytes but one is held back, so the read is refused and the
    // object stays empty.
    EXPECT_FALSE(resource.ReadResourceFromMemory(record.data(), record.size() - 1));
    EXPECT_FALSE(resource.IsInitialized());
    // Ten bytes cannot even hold the header, whose description alone takes 40.
    EXPECT_FALSE(resource.ReadResourceFromMemory(record.data(), 10));
    EXPECT_TRUE(log.Contains("remain in the file"));
    // The same object accepts the complete record after two refusals.
    EXPECT_TRUE(resource.ReadResourceFromMemory(record.data(), record.size()));
}

} // namespace

// A resource whose data share the object's block must behave like any other
// through every fill, resize and copy (the sanitizer build checks the frees).
TEST(MResourceSharedBlock, BehavesLikeAPlainResource)
{
    MResource* resource = MResource::NewWithCapacity(8);
    ASSERT_NE(resource, nullptr);
    EXPECT_FALSE(resource->IsInitialized());
    EXPECT_EQ(resource->GetResourceDataPointer(), nullptr);

    // Eight bytes exactly fill the requested capacity.
    ASSERT_TRUE(resource->CreateResource(kSPRT, 7, "shared", 8, "12345678"));
    EXPECT_EQ(DataOf(*resource), "12345678");
    EXPECT_EQ(resource->GetResourceIdentity(), MResource::CalculateCRC32("12345678", 8));

    // Twelve bytes exceed the capacity of 8, so the contents must survive outgrowing it, and then
    // shrinking again below it.
    ASSERT_TRUE(resource->ResizeResource(12));
    EXPECT_EQ(DataOf(*resource), std::string("12345678\0\0\0\0", 12));
    ASSERT_TRUE(resource->ResizeResource(3));
    EXPECT_EQ(DataOf(*resource), "123");
    ASSERT_TRUE(resource->ResizeResource(0));
    // Length 0 keeps a non-null pointer, which tells a resource with no data from an uninitialized
    // one.
    EXPECT_NE(resource->GetResourceDataPointer(), nullptr);
    EXPECT_EQ(resource->GetResourceLength(), 0u);

    const MResource larger = Make(kSPRT, 9, "a longer text than eight bytes");
    resource->Assign(larger);
    EXPECT_EQ(DataOf(*resource), "a longer text than eight bytes");
    const MResource smaller = Make(kSPRT, 10, "tiny");
    resource->Assign(smaller);
    EXPECT_EQ(DataOf(*resource), "tiny");
    EXPECT_EQ(resource->GetResourceID(), 10u);

    // The copy owns its data, so clearing and deleting the source leaves it intact.
    MResource copy(*resource);
    EXPECT_EQ(DataOf(copy), "tiny");
    resource->ClearResource();
    EXPECT_FALSE(resource->IsInitialized());
    EXPECT_EQ(DataOf(copy), "tiny");
    delete resource;

    // Even with no room reserved, creating with zero bytes must give a non-null data pointer.
    MResource* empty = MResource::NewWithCapacity(0);
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(empty->CreateResource(kSPRT, 1, nullptr, 0, ""));
    EXPECT_NE(empty->GetResourceDataPointer(), nullptr);
    EXPECT_EQ(empty->GetResourceIdentity(), 0u);
    delete empty;
}
