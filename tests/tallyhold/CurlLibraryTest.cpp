// The HTTP client opened at run time: every entry point is found in the
// runtime library, and a missing library or entry point is named once and
// turns transfers into plain transfer failures.
#include "CurlLibrary.h"
#include "HTTPTransfer.h"

#include "LoopbackScoreServer.h"
#include "TallyholdTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using tallyhold::CurlEntryPoints;
using tallyhold::HTTPTransfer;
using tallyhold::kCurlSoname;

namespace {

constexpr const char* kMissingSoname = "libtallyhold-no-such-client.so.4";

// Makes the library load `soname` until the end of the scope, then the real one again.
struct ClientLibraryInUse {
    explicit ClientLibraryInUse(const char* soname) { tallyhold::ReloadCurlForTesting(soname); }
    ~ClientLibraryInUse() { tallyhold::ReloadCurlForTesting(kCurlSoname); }
};

} // namespace

TEST(CurlLibraryTest, EveryEntryPointIsFoundInTheRuntimeLibrary)
{
    CurlEntryPoints table;
    std::string reason;
    ASSERT_TRUE(tallyhold::LoadCurlEntryPoints(kCurlSoname, &table, &reason)) << reason;
#define TALLYHOLD_EXPECT_FOUND(name) EXPECT_NE(table.name, nullptr) << "curl_" #name;
    TALLYHOLD_CURL_ENTRY_POINTS(TALLYHOLD_EXPECT_FOUND)
#undef TALLYHOLD_EXPECT_FOUND
    // The pointers reach the library itself, not just something of that name.
    EXPECT_STREQ(table.easy_strerror(CURLE_OK), "No error");

    const CurlEntryPoints* loaded = tallyhold::Curl();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, tallyhold::Curl());  // opened once
    CURL* easy = loaded->easy_init();      // the global set-up ran
    EXPECT_NE(easy, nullptr);
    loaded->easy_cleanup(easy);
}

TEST(CurlLibraryTest, AMissingLibraryOrEntryPointIsNamed)
{
    struct Case {
        const char* soname;
        std::string expected;  // a part of the reason
    };
    const Case cases[] = {
        {kMissingSoname, kMissingSoname},
        // A library that is there but is not the client: the first entry point it lacks.
        {"libm.so.6", "libm.so.6 has no curl_global_init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        CurlEntryPoints table;
        std::string reason;
        EXPECT_FALSE(tallyhold::LoadCurlEntryPoints(c.soname, &table, &reason));
        EXPECT_NE(reason.find(c.expected), std::string::npos) << reason;
        EXPECT_EQ(table.global_init, nullptr);  // a failed load leaves the table as it was
    }
}

TEST(CurlLibraryTest, WithoutTheLibraryTransfersFailAndTheReasonIsPrintedOnce)
{
    LoopbackScoreServer server(TestServerBoards(), nullptr);
    TYContextHandle handle = ConfiguredContext(server.BaseURL());
    ASSERT_NE(handle, nullptr);
    std::string output;
    {
        ClientLibraryInUse missing(kMissingSoname);
        output = LibraryOutput([&] {
            for (int attempt = 0; attempt < 2; ++attempt) {
                ASSERT_EQ(TYAIdentifyUser(handle, "Tern", "pw", "t@example.org", 1), 0);
                EXPECT_EQ(PollToEnd(handle), TY_TRANSFER_FAILED);
            }
        });
        HTTPTransfer transfer((server.BaseURL() + "scores/").c_str());
        tallyhold::ServerSettings loopback;
        loopback.allowPlainHTTP = true;  // the loopback test server speaks plain http
        transfer.SetServerSettings(loopback);
        testing::internal::CaptureStdout();
        EXPECT_EQ(transfer.PerformTransfer(), HTTPTransfer::kFailed);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(transfer.GetFailureReason(), "the HTTP client library is not available");
        EXPECT_TRUE(server.Requests().empty());
    }
    EXPECT_EQ(CountOf(output, "Tallyhold cannot load the HTTP client ("), 1u) << output;
    EXPECT_EQ(CountOf(output, kMissingSoname), 1u) << output;
    // Each failure is reported as a network failure is.
    EXPECT_EQ(CountOf(output, "Tallyhold transfer failed: the HTTP client library is not available"), 2u) << output;

    // With the library back, the same context reaches the server.
    ASSERT_EQ(TYAIdentifyUser(handle, "Tern", "pw", "t@example.org", 1), 0);
    EXPECT_EQ(PollToEnd(handle), TY_DONE);
    EXPECT_FALSE(server.Requests().empty());
    TYDestroyContext(handle);
}

// A program's hook hears why online scores are off as a line for the user;
// the transfer's own failure is a trace.
TEST(CurlLibraryTest, TheMissingLibraryIsALineForTheUser)
{
    struct Heard {
        std::string forUser, traces;
    } heard;
    auto hook = [](const char* line, int forTheUser, void* context) {
        Heard* into = static_cast<Heard*>(context);
        (forTheUser != 0 ? into->forUser : into->traces) += std::string(line) + "\n";
    };
    TYContextHandle handle = ConfiguredContext("http://127.0.0.1:1/");
    ASSERT_NE(handle, nullptr);
    std::string output;
    {
        ClientLibraryInUse missing(kMissingSoname);
        TYSetDiagnosticHook(hook, &heard);
        output = LibraryOutput([&] {
            ASSERT_EQ(TYAIdentifyUser(handle, "Tern", "pw", "t@example.org", 1), 0);
            EXPECT_EQ(PollToEnd(handle), TY_TRANSFER_FAILED);
        });
        TYSetDiagnosticHook(nullptr, nullptr);
    }
    TYDestroyContext(handle);
    EXPECT_EQ(output, "");
    EXPECT_EQ(CountOf(heard.forUser, "Tallyhold cannot load the HTTP client ("), 1u) << heard.forUser;
    EXPECT_EQ(CountOf(heard.forUser, "Tallyhold transfer failed"), 0u) << heard.forUser;
    EXPECT_EQ(CountOf(heard.traces, "Tallyhold transfer failed: the HTTP client library is not available"), 1u)
        << heard.traces;
}
