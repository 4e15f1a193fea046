/*
 * Checks how a context is saved to bytes and loaded back, through the exported calls and through
 * the decoder beneath them. A store is an 18-byte header, made of size, version and user ID as
 * big-endian words and a six-byte token, optionally followed by configuration text and a zero byte
 * that the size word does not count. The exported reader has only the size word to tell it how far
 * to read, while the decoder is also told how many bytes are there. Damaged stores must give an
 * error code or a null handle.
 */
#include "TYContext.h"
#include "TYPersistentStore.h"

#include "TallyholdTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The buffer has room for the reported size, one byte for the zero after the configuration text,
// and eight more that stay 0xAB unless the writer runs too far. An identity-only store has no such
// zero, so its byte 18 stays 0xAB too.
std::vector<unsigned char> WrittenStore(TYContextHandle handle)
{
    int32_t size = TYGetPersistentStoreSize(handle);
    std::vector<unsigned char> bytes(static_cast<size_t>(size) + 1 + 8, 0xAB);
    EXPECT_EQ(TYWritePersistentStore(handle, bytes.data()), TY_SUCCESS);
    return bytes;
}

const std::string kConfiguration = TestConfiguration("https://scores.example/orvex/");

} // namespace

TEST(TYPersistentStoreTest, IdentityOnlyStoreIsTheHeaderInBigEndianOrder)
{
    std::vector<unsigned char> store = MakeStore(0x01020304, "tokenA", "");
    TYContextHandle handle = TYInitializeContext(store.data());
    ASSERT_NE(handle, nullptr);  // accepted: the identity alone, no configuration
    EXPECT_EQ(TYIsContextInitialized(handle), TY_NO_CONFIGURATION);
    EXPECT_EQ(TYGetPersistentStoreSize(handle), 18);

    std::vector<unsigned char> written = WrittenStore(handle);
    // Size 18, version 1, then user 0x01020304 with its high byte first; a writer using a
    // little-endian machine's own order would give 4, 3, 2, 1.
    const unsigned char expected[18] = {0, 0, 0, 18, 0, 0, 0, 1, 1, 2, 3, 4, 't', 'o', 'k', 'e', 'n', 'A'};
    EXPECT_EQ(std::memcmp(written.data(), expected, sizeof expected), 0);
    EXPECT_EQ(written[18], 0xAB);  // nothing written after the header

    // The configuration comes later; the identity stays.
    ASSERT_EQ(TYConfigureScoring(handle, kConfiguration.c_str()), TY_SUCCESS);
    EXPECT_EQ(TYIsContextInitialized(handle), TY_SUCCESS);
    TYDestroyContext(handle);
}

TEST(TYPersistentStoreTest, StoreWithConfigurationRoundTrips)
{
    std::vector<unsigned char> store = MakeStore(-2, "XY7pq2", "");
    TYContextHandle first = TYInitializeContext(store.data());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(TYConfigureScoring(first, kConfiguration.c_str()), TY_SUCCESS);
    std::vector<unsigned char> written = WrittenStore(first);
    int32_t size = TYGetPersistentStoreSize(first);
    ASSERT_GT(size, 18);
    EXPECT_EQ(written[0] << 24 | written[1] << 16 | written[2] << 8 | written[3], size);
    // User -2 is stored as 0xFFFFFFFE. Offset 8 skips the size and version words, and ten bytes
    // cover the user and the token.
    EXPECT_EQ(std::memcmp(written.data() + 8, "\xff\xff\xff\xfe" "XY7pq2", 10), 0);
    EXPECT_EQ(written[static_cast<size_t>(size)], 0);
    EXPECT_EQ(written[static_cast<size_t>(size) + 1], 0xAB);

    TYContextHandle second = TYInitializeContext(written.data());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TYIsContextInitialized(second), TY_SUCCESS);
    EXPECT_EQ(TYGetGameID(second), kTestGameID);
    EXPECT_EQ(TYGetScoreboardCount(second), 3);
    // Comparing whole buffers includes the 0xAB bytes at the end, so saving again must give the
    // same text and stop at the same place.
    EXPECT_EQ(WrittenStore(second), written);
    TYDestroyContext(first);
    TYDestroyContext(second);
}

TEST(TYPersistentStoreTest, UnknownVersionGivesNoContextAndBothMessages)
{
    std::vector<unsigned char> store = MakeStore(5, "abcdef", kConfiguration, 2);
    // Starting from a non-null value proves that the null seen afterwards came from the call.
    TYContextHandle handle = reinterpret_cast<TYContextHandle>(1);
    std::string output = LibraryOutput([&] { handle = TYInitializeContext(store.data()); });
    EXPECT_EQ(handle, nullptr);
    size_t version = output.find("Tallyhold data blob unknown version\n");
    size_t unable = output.find("Tallyhold unable to load persistent data blob\n");
    ASSERT_NE(version, std::string::npos);
    ASSERT_NE(unable, std::string::npos);
    EXPECT_LT(version, unable);
}

TEST(TYPersistentStoreTest, DecoderRefusesStoresThatDoNotHoldWhatTheySay)
{
    // Four bytes of text give a size word of 22: the text takes bytes 18 to 21 and the zero is
    // byte 22. The positions changed in the cases below follow from this.
    std::vector<unsigned char> good = MakeStore(5, "abcdef", "<r/>");
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        size_t available;
        int32_t expected;
    };
    auto withByte = [&good](size_t index, unsigned char value) {
        std::vector<unsigned char> bytes = good;
        bytes[index] = value;
        return bytes;
    };
    // Putting 17 in byte 3 makes the size one less than the header, and 0x7F in byte 0 makes it
    // 2130706454. The last case is framed correctly, 18 + 2 + 1 bytes, so it reaches the XML
    // parser and fails with that code instead.
    const std::vector<Case> cases = {
        {"whole", good, good.size(), TY_SUCCESS},
        {"shorter than a header", good, 17, TY_OTHER_FAILURE},
        {"size word below the header", withByte(3, 17), good.size(), TY_OTHER_FAILURE},
        {"text beyond the bytes there", good, good.size() - 1, TY_OTHER_FAILURE},
        {"no zero byte after the text", withByte(22, 'x'), good.size(), TY_OTHER_FAILURE},
        {"zero byte inside the text", withByte(19, 0), good.size(), TY_OTHER_FAILURE},
        {"size word far too big", withByte(0, 0x7F), good.size(), TY_OTHER_FAILURE},
        {"text that does not parse", MakeStore(5, "abcdef", "<r"), 18 + 3, TY_XML_PARSE_FAILED},
    };
    for (const Case& c : cases) {
        _typrivatecontext context;
        int32_t result = tallyhold::TYDecodePersistentStore(c.bytes.data(), c.available, context);
        EXPECT_EQ(result, c.expected) << c.what;
    }
}

TEST(TYPersistentStoreTest, ACurrentStoreReplacesTheIdentityAndTheConfiguration)
{
    // One context goes through all three decodes, so each step shows what a new store replaces.
    _typrivatecontext context;
    tallyhold::StoreContents contents;
    contents.userID = 77;
    std::memcpy(contents.token, "qwerty", 6);
    contents.configuration = kConfiguration.c_str();
    contents.configurationLength = kConfiguration.size();
    EXPECT_EQ(tallyhold::TYDecodeCurrentVersionStore(contents, context), TY_SUCCESS);
    EXPECT_EQ(context.userID, 77);
    EXPECT_EQ(std::memcmp(context.userToken, "qwerty", 6), 0);
    EXPECT_NE(context.config, nullptr);

    // The identity alone: the configuration held before goes.
    tallyhold::StoreContents identity;
    identity.userID = 5;
    std::memcpy(identity.token, "abcdef", 6);
    EXPECT_EQ(tallyhold::TYDecodeCurrentVersionStore(identity, context), TY_SUCCESS);
    EXPECT_EQ(context.userID, 5);
    EXPECT_EQ(std::memcmp(context.userToken, "abcdef", 6), 0);
    EXPECT_EQ(context.config, nullptr);

    // A text that does not parse fails, its new configuration attached.
    const char broken[] = "<r";
    contents.configuration = broken;
    contents.configurationLength = 2;
    EXPECT_EQ(tallyhold::TYDecodeCurrentVersionStore(contents, context), TY_XML_PARSE_FAILED);
    // User 77 is back although the parse failed: the identity is not rolled back. Success must be
    // judged by the return code, not by a configuration being attached.
    EXPECT_EQ(context.userID, 77);
    EXPECT_NE(context.config, nullptr);
}

TEST(TYPersistentStoreTest, ExportedReaderReadsOnlyWhatTheSizeWordCovers)
{
    // A damaged size word claiming a huge store makes the reader look at the
    // header alone, never past it (the sanitizer would catch a read beyond).
    std::vector<unsigned char> header = MakeStore(5, "abcdef", "");
    header[0] = 0x40;
    // A block of exactly 18 bytes, so that reading a nineteenth would leave the allocation.
    std::vector<unsigned char> exact(header.begin(), header.begin() + 18);
    EXPECT_EQ(TYInitializeContext(exact.data()), nullptr);
    EXPECT_EQ(tallyhold::StoreBytesToRead(exact.data()), 18u);
    // 18 header bytes, 4 of text and the closing zero.
    EXPECT_EQ(tallyhold::StoreBytesToRead(MakeStore(5, "abcdef", "<r/>").data()), 23u);
}
