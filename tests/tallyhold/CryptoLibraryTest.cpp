// The digest library opened at run time: every entry point is found in the
// runtime library, a missing library or entry point is named, and without it
// no score is submitted (the notice printed once) while the rest goes on.
#include "CryptoLibrary.h"

#include "LoopbackScoreServer.h"
#include "TallyholdTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using tallyhold::CryptoEntryPoints;

namespace {

constexpr const char* kMissingSoname = "libtallyhold-no-such-digest.so.3";

// Makes the library load `soname` until the end of the scope, then the real one again.
struct DigestLibraryInUse {
    explicit DigestLibraryInUse(const char* soname) { tallyhold::ReloadCryptoForTesting(soname); }
    ~DigestLibraryInUse() { tallyhold::ReloadCryptoForTesting(tallyhold::CryptoSoname().c_str()); }
};

} // namespace

TEST(CryptoLibraryTest, EveryEntryPointIsFoundInTheRuntimeLibrary)
{
    EXPECT_EQ(tallyhold::CryptoSoname(), "libcrypto.so.3");
    CryptoEntryPoints table;
    std::string reason;
    ASSERT_TRUE(tallyhold::LoadCryptoEntryPoints(tallyhold::CryptoSoname().c_str(), &table, &reason)) << reason;
    ASSERT_NE(table.Digest, nullptr);
    ASSERT_NE(table.sha1, nullptr);
    // The pointers reach the library itself: SHA-1 of "abc" (FIPS 180 example).
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ASSERT_EQ(table.Digest("abc", 3, digest, &length, table.sha1(), nullptr), 1);
    ASSERT_EQ(length, 20u);
    EXPECT_EQ(digest[0], 0xa9);
    EXPECT_EQ(digest[19], 0x9d);

    const CryptoEntryPoints* loaded = tallyhold::Crypto();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, tallyhold::Crypto());  // opened once
}

TEST(CryptoLibraryTest, AMissingLibraryOrEntryPointIsNamed)
{
    struct Case {
        const char* soname;
        std::string expected;  // a part of the reason
    };
    const Case cases[] = {
        {kMissingSoname, kMissingSoname},
        // A library that is there but is not the digest library: the first entry point it lacks.
        {"libm.so.6", "libm.so.6 has no EVP_Digest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        CryptoEntryPoints table;
        std::string reason;
        EXPECT_FALSE(tallyhold::LoadCryptoEntryPoints(c.soname, &table, &reason));
        EXPECT_NE(reason.find(c.expected), std::string::npos) << reason;
        EXPECT_EQ(table.Digest, nullptr);  // a failed load leaves the table as it was
    }
}

TEST(CryptoLibraryTest, WithoutTheLibraryNoScoreIsSubmittedAndTheReasonIsPrintedOnce)
{
    LoopbackScoreServer server(TestServerBoards(), nullptr);
    TYContextHandle handle = ConfiguredContext(server.BaseURL());
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(TYAIdentifyUser(handle, "Tern", "pw", "t@example.org", 1), 0);
    ASSERT_EQ(PollToEnd(handle), TY_DONE);
    const size_t identified = server.Requests().size();
    _tyscorerecord record;
    std::memset(&record, 0, sizeof record);
    record.integer = 4200;
    std::string output;
    {
        DigestLibraryInUse missing(kMissingSoname);
        output = LibraryOutput([&] {
            for (int attempt = 0; attempt < 2; ++attempt) {
                EXPECT_EQ(TYASubmitScore(handle, 3, &record), TY_OTHER_FAILURE);
                EXPECT_EQ(TYACheckOperation(handle), TY_NOTHING_PENDING);
            }
            char hash[41] = "x";
            GenerateHashArgument(hash, "abc", 3);
            EXPECT_STREQ(hash, "");
        });
    }
    EXPECT_EQ(server.Requests().size(), identified);  // nothing sent
    EXPECT_EQ(CountOf(output, "Tallyhold cannot load the digest library ("), 1u) << output;
    EXPECT_EQ(CountOf(output, kMissingSoname), 1u) << output;
    EXPECT_EQ(CountOf(output, "Tallyhold could not hash the score; nothing submitted"), 2u) << output;

    // With the library back, the same context submits.
    ASSERT_EQ(TYASubmitScore(handle, 3, &record), 0);
    EXPECT_EQ(PollToEnd(handle), TY_DONE);
    EXPECT_EQ(server.Requests().size(), identified + 1);
    TYDestroyContext(handle);
}
