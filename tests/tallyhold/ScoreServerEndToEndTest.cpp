// The library against the loopback score server, over plain HTTP and over
// HTTPS with a certificate made for the test.
#include "HTTPTransfer.h"
#include "LoopbackScoreServer.h"
#include "TallyholdTestSupport.h"
#include "TestCertificate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Misbehaviour = LoopbackScoreServer::Misbehaviour;

class ScoreServerTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("tallyhold-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder);
        if (GetParam()) {
            certificate = std::make_unique<TestCertificate>((folder / "loopback.pem").string());
        }
        server = std::make_unique<LoopbackScoreServer>(TestServerBoards(), certificate.get());
    }
    void TearDown() override
    {
        for (TYContextHandle handle : contexts) {
            TYDestroyContext(handle);
        }
        server.reset();
        std::filesystem::remove_all(folder);
    }

    TYContextHandle Context(double timeoutSeconds = 5.0, const std::string& extraServerAttributes = "")
    {
        TYContextHandle handle = TYInitializeContext(nullptr);
        EXPECT_NE(handle, nullptr);
        EXPECT_EQ(TYConfigureScoring(handle,
                                     TestConfiguration(server->BaseURL(), timeoutSeconds, extraServerAttributes).c_str()),
                  TY_SUCCESS);
        Trust(handle);
        contexts.push_back(handle);
        return handle;
    }
    // Waits (half a minute at most) until the server holds a slow reply back.
    bool ServerHoldsAReply()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server->HeldReplies() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return server->HeldReplies() > 0;
    }
    void Trust(TYContextHandle handle)
    {
        if (certificate) {
            TYSetCertificateAuthorityFile(handle, certificate->PemFile().c_str());
        }
    }
    // A context identified as a new user of that name.
    TYContextHandle Pilot(const std::string& name)
    {
        TYContextHandle handle = Context();
        EXPECT_EQ(TYAIdentifyUser(handle, name.c_str(), "pw", (name + "@example.org").c_str(), 1), 0);
        EXPECT_EQ(PollToEnd(handle), TY_DONE);
        return handle;
    }
    // A context from the store of `handle` with someone else's token: the
    // server refuses its submissions' hash. Null when the store is not read.
    TYContextHandle Forger(TYContextHandle handle)
    {
        std::vector<unsigned char> forged = Store(handle);
        std::memcpy(forged.data() + 12, "FORGED", 6);
        TYContextHandle forger = TYInitializeContext(forged.data());
        if (forger != nullptr) {
            contexts.push_back(forger);
            Trust(forger);
        }
        return forger;
    }
    int32_t Identify(TYContextHandle handle, const char* name, const char* password, int32_t autoCreate)
    {
        EXPECT_EQ(TYAIdentifyUser(handle, name, password, "x@example.org", autoCreate), 0);
        return PollToEnd(handle);
    }
    int32_t Submit(TYContextHandle handle, int32_t board, int64_t points, int64_t level, double pace)
    {
        _tyscorerecord record;
        std::memset(&record, 0, sizeof record);
        record.integer = points;
        record.integer2 = level;
        record.float1 = pace;
        EXPECT_EQ(TYASubmitScore(handle, board, &record), 0);
        return PollToEnd(handle);
    }
    std::vector<unsigned char> Store(TYContextHandle handle)
    {
        std::vector<unsigned char> bytes(static_cast<size_t>(TYGetPersistentStoreSize(handle)) + 1);
        TYWritePersistentStore(handle, bytes.data());
        return bytes;
    }
    static int32_t StoredUserID(const std::vector<unsigned char>& store)
    {
        return static_cast<int32_t>(uint32_t(store[8]) << 24 | uint32_t(store[9]) << 16 | uint32_t(store[10]) << 8 |
                                    uint32_t(store[11]));
    }
    static std::string StoredToken(const std::vector<unsigned char>& store)
    {
        return std::string(store.begin() + 12, store.begin() + 18);
    }

    std::filesystem::path folder;
    std::unique_ptr<TestCertificate> certificate;
    std::unique_ptr<LoopbackScoreServer> server;
    std::vector<TYContextHandle> contexts;
};

TEST_P(ScoreServerTest, IdentifyCreatesTheAccountAndKeepsItsIdentity)
{
    TYContextHandle handle = Context();
    EXPECT_EQ(TYIsContextInitialized(handle), TY_NO_USER);
    EXPECT_EQ(Identify(handle, "Ace Pilot", "p&ss word", 1), TY_DONE);
    EXPECT_EQ(TYACheckOperation(handle), TY_NOTHING_PENDING);  // the outcome is seen once
    EXPECT_EQ(TYIsContextInitialized(handle), TY_SUCCESS);

    std::vector<unsigned char> store = Store(handle);
    EXPECT_EQ(StoredUserID(store), server->AccountID("Ace Pilot"));
    EXPECT_EQ(StoredToken(store), server->AccountToken("Ace Pilot"));

    // The password went in the body, never in the address.
    std::vector<LoopbackScoreServer::SeenRequest> requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    const LoopbackScoreServer::SeenRequest& request = requests[0];
    EXPECT_EQ(request.page, "authenticate.php");
    EXPECT_EQ(request.target.find("p%26ss"), std::string::npos);
    EXPECT_EQ(request.query.count("password"), 0u);
    EXPECT_EQ(request.query.find("username")->second, "Ace Pilot");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    std::vector<std::pair<std::string, std::string>> expected = {
        {"username", "Ace Pilot"}, {"password", "p&ss word"}, {"email", "x@example.org"}, {"autocreate", "1"}};
    EXPECT_EQ(request.form, expected);

    // The same account again, from a new context.
    TYContextHandle again = Context();
    EXPECT_EQ(Identify(again, "Ace Pilot", "p&ss word", 0), TY_DONE);
    EXPECT_EQ(Store(again), store);
}

TEST_P(ScoreServerTest, RefusedIdentificationKeepsTheIdentity)
{
    Pilot("Taken");
    TYContextHandle handle = Pilot("Other");
    std::vector<unsigned char> before = Store(handle);
    EXPECT_EQ(Identify(handle, "Taken", "not the password", 1), TY_IDENTIFY_REFUSED);  // a taken name
    EXPECT_EQ(Identify(handle, "Taken", "wrong", 0), TY_IDENTIFY_REFUSED);             // a wrong password
    EXPECT_EQ(Identify(handle, "Nobody", "pw", 0), TY_IDENTIFY_REFUSED);               // no account, none made
    EXPECT_EQ(server->AccountID("Nobody"), 0);
    EXPECT_EQ(Store(handle), before);
}

TEST_P(ScoreServerTest, SubmittedScoresAreCheckedAndRanked)
{
    TYContextHandle vega = Pilot("Vega");
    TYContextHandle rook = Pilot("Rook");
    EXPECT_EQ(Submit(vega, 3, 5000, 4, 12.5), TY_DONE);
    EXPECT_EQ(Submit(rook, 3, 7000, 6, 20.0), TY_DONE);
    EXPECT_EQ(Submit(vega, 3, 100, 1, 0.5), TY_DONE);
    EXPECT_EQ(server->RefusedHashes(), 0);

    _tyscorerecord rows[20];
    int32_t count = -1;
    int32_t total = -1;
    EXPECT_EQ(TYARetrieveScoreRange(vega, TYGetGameID(vega), 3, 1, 20, rows, &count, &total), 0);
    ASSERT_EQ(PollToEnd(vega), TY_DONE);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(total, 3);
    EXPECT_STREQ(rows[0].username, "Rook");
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[0].userid, server->AccountID("Rook"));
    EXPECT_EQ(rows[0].integer, 7000);
    EXPECT_EQ(rows[0].integer2, 6);
    EXPECT_DOUBLE_EQ(rows[0].float1, 20.0);
    EXPECT_STREQ(rows[1].username, "Vega");
    EXPECT_EQ(rows[1].integer, 5000);
    EXPECT_EQ(rows[2].rank, 3);

    // A store with someone else's token: the server refuses the hash.
    TYContextHandle forger = Forger(vega);
    ASSERT_NE(forger, nullptr);
    EXPECT_EQ(Submit(forger, 3, 999999, 9, 1.0), TY_REFUSED);
    EXPECT_EQ(server->RefusedHashes(), 1);
}

TEST_P(ScoreServerTest, EveryFieldKindTravelsBothWays)
{
    TYContextHandle handle = Pilot("Kestrel");
    _tyscorerecord record;
    std::memset(&record, 0, sizeof record);
    record.gametime = 321;
    std::strcpy(record.text, "Harbour & Docks");
    std::strcpy(record.text2, "100% <clear>");
    record.integer = 9876543210LL;
    record.integer2 = -3;
    record.float1 = 0.125;
    record.float2 = 99.5;
    ASSERT_EQ(TYASubmitScore(handle, 4, &record), 0);
    ASSERT_EQ(PollToEnd(handle), TY_DONE);

    _tyscorerecord row;
    int32_t count = 0;
    int32_t total = 0;
    ASSERT_EQ(TYARetrieveUserScore(handle, kTestGameID, 4, -1, 1, &row, &count, &total), 0);
    ASSERT_EQ(PollToEnd(handle), TY_DONE);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(row.timestamp, 1700000000);
    EXPECT_EQ(row.gametime, 321);
    EXPECT_STREQ(row.text, "Harbour & Docks");
    EXPECT_STREQ(row.text2, "100% <clear>");
    EXPECT_EQ(row.integer, 9876543210LL);
    EXPECT_EQ(row.integer2, -3);
    EXPECT_DOUBLE_EQ(row.float1, 0.125);
    EXPECT_DOUBLE_EQ(row.float2, 99.5);
}

TEST_P(ScoreServerTest, RetrievesTheUsersOwnRankAndRanges)
{
    TYContextHandle handle = Pilot("Wren");
    int32_t wren = server->AccountID("Wren");
    for (int i = 0; i < 30; ++i) {
        server->AddScore(3, 1000 + i, "pilot" + std::to_string(i), {std::to_string(10000 - 100 * i), "1", "1.0"});
    }
    ASSERT_EQ(Submit(handle, 3, 8050, 2, 3.0), TY_DONE);  // rank 21 of 31

    _tyscorerecord rows[5];
    int32_t count = 0;
    int32_t total = 0;
    ASSERT_EQ(TYARetrieveUserScore(handle, kTestGameID, 3, -1, 5, rows, &count, &total), 0);
    ASSERT_EQ(PollToEnd(handle), TY_DONE);
    EXPECT_EQ(total, 31);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(rows[0].rank, 19);
    EXPECT_EQ(rows[2].userid, wren);
    EXPECT_EQ(rows[2].rank, 21);

    ASSERT_EQ(TYARetrieveScoreRange(handle, kTestGameID, 3, 29, 5, rows, &count, &total), 0);
    ASSERT_EQ(PollToEnd(handle), TY_DONE);
    ASSERT_EQ(count, 3);  // ranks 29 to 31
    EXPECT_EQ(rows[0].rank, 29);
    EXPECT_EQ(rows[2].rank, 31);

    // Someone else's page by their id.
    ASSERT_EQ(TYARetrieveUserScore(handle, kTestGameID, 3, 1000, 1, rows, &count, &total), 0);
    ASSERT_EQ(PollToEnd(handle), TY_DONE);
    EXPECT_EQ(rows[0].userid, 1000);
    EXPECT_EQ(rows[0].rank, 1);
}

TEST_P(ScoreServerTest, ErrorElementsOfTheServer)
{
    TYContextHandle handle = Pilot("Lark");
    _tyscorerecord rows[3];
    int32_t count = 9;
    int32_t total = 9;
    ASSERT_EQ(TYARetrieveScoreRange(handle, kTestGameID, 5, 1, 3, rows, &count, &total), 0);
    EXPECT_EQ(PollToEnd(handle), TY_BOARD_EMPTY);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(total, 9);

    server->AddScore(5, 1, "someone", {"10"});
    ASSERT_EQ(TYARetrieveUserScore(handle, kTestGameID, 5, -1, 3, rows, &count, &total), 0);
    EXPECT_EQ(PollToEnd(handle), TY_NO_USER_SCORE);

    ASSERT_EQ(TYARetrieveScoreRange(handle, kTestGameID, 77, 1, 3, rows, &count, &total), 0);
    EXPECT_EQ(PollToEnd(handle), TY_REFUSED);
}

TEST_P(ScoreServerTest, NothingIsSentWithoutAConfigurationOrABoard)
{
    TYContextHandle bare = TYInitializeContext(nullptr);
    contexts.push_back(bare);
    _tyscorerecord record;
    std::memset(&record, 0, sizeof record);
    int32_t count = 0;
    int32_t total = 0;
    EXPECT_EQ(TYAIdentifyUser(bare, "a", "b", "c", 1), TY_NO_CONFIGURATION);
    EXPECT_EQ(TYASubmitScore(bare, 3, &record), TY_NO_CONFIGURATION);
    EXPECT_EQ(TYARetrieveScoreRange(bare, kTestGameID, 3, 1, 1, &record, &count, &total), TY_NO_CONFIGURATION);
    EXPECT_EQ(TYARetrieveUserScore(bare, kTestGameID, 3, -1, 1, &record, &count, &total), TY_NO_CONFIGURATION);
    EXPECT_EQ(TYACheckOperation(bare), TY_NOTHING_PENDING);

    TYConfigureScoring(bare, "<r><game id=\"7\"><scoreboards><b id=\"3\"/></scoreboards></game></r>");  // no server
    EXPECT_EQ(TYAIdentifyUser(bare, "a", "b", "c", 1), TY_NO_CONFIGURATION);

    TYContextHandle handle = Context();
    EXPECT_EQ(TYASubmitScore(handle, 99, &record), TY_OTHER_FAILURE);
    EXPECT_EQ(TYACheckOperation(handle), TY_NOTHING_PENDING);
    EXPECT_TRUE(server->Requests().empty());
}

// A start while an operation runs waits for it on the caller's thread, then
// collects it (the submission takes the identity it brought) and goes out.
TEST_P(ScoreServerTest, AStartWhileAnOperationRunsWaitsForItAndCollectsIt)
{
    // The identification's reply is held back until the test lets it go (a
    // minute at most): a start that waited for it would find it sent.
    server->SetSlowDelayMilliseconds(60000);
    server->Misbehave(Misbehaviour::Slow);
    TYContextHandle handle = Context(120.0);
    ASSERT_EQ(TYAIdentifyUser(handle, "Swift", "pw", "s@example.org", 1), 0);
    ASSERT_TRUE(ServerHoldsAReply());
    _tyscorerecord record;
    std::memset(&record, 0, sizeof record);
    record.integer = 42;
    // The reply is let go from another thread a moment later; the start
    // returns only after that.
    std::atomic<bool> letGo{false};
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        letGo = true;
        server->ReleaseSlowReplies();
    });
    EXPECT_EQ(TYASubmitScore(handle, 3, &record), 0);
    EXPECT_TRUE(letGo.load()) << "the start waited for the identification's reply";
    releaser.join();
    EXPECT_EQ(TYIsContextInitialized(handle), TY_SUCCESS) << "the identification was collected";
    EXPECT_EQ(PollToEnd(handle), TY_DONE);
    EXPECT_EQ(TYACheckOperation(handle), TY_NOTHING_PENDING);
    EXPECT_EQ(server->RefusedHashes(), 0);
    std::vector<LoopbackScoreServer::SeenRequest> seen = server->Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].page, "authenticate.php");
    EXPECT_EQ(seen[1].query.find("userID")->second, std::to_string(server->AccountID("Swift")));
}

// The wait at a start is bounded by the running transfer's time limit: a
// server that holds the request for 20 s fails the first operation at the
// 1 s limit, and the next start then goes out.
TEST_P(ScoreServerTest, TheWaitAtAStartEndsWithTheRunningTransfersTimeLimit)
{
    server->SetSlowDelayMilliseconds(20000);
    server->Misbehave(Misbehaviour::Slow);
    TYContextHandle handle = Context(1.0);
    _tyscorerecord rows[2];
    int32_t count = 0;
    int32_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(TYARetrieveScoreRange(handle, kTestGameID, 3, 1, 2, rows, &count, &total), 0);
    const auto deadline = start + std::chrono::seconds(10);
    while (server->Requests().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(server->Requests().empty()) << "the first request reached the server";
    server->Misbehave(Misbehaviour::None);
    EXPECT_EQ(TYARetrieveScoreRange(handle, kTestGameID, 3, 1, 2, rows, &count, &total), 0);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 0.9) << "the start waited for the first transfer";
    EXPECT_LT(took, 19.0) << "not held for the server's 20 s";
    EXPECT_EQ(PollToEnd(handle), TY_BOARD_EMPTY);
}

// An operation ends by its reply or by its transfer's time limit, nothing
// else: against a server that holds the request for 20 s, the polls say it
// runs until the 1 s limit ends it as a failed transfer that says why.
TEST_P(ScoreServerTest, ARunningOperationEndsAtItsTimeLimit)
{
    // The server holds its reply longer than the test waits for anything:
    // only the transfer's time limit ends it.
    server->SetSlowDelayMilliseconds(120000);
    server->Misbehave(Misbehaviour::Slow);
    TYContextHandle handle = Context(1.0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(TYAIdentifyUser(handle, "Heron", "pw", "h@example.org", 1), 0);
    const auto deadline = start + std::chrono::seconds(10);
    while (server->Requests().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(server->Requests().empty()) << "the request reached the server";
    EXPECT_EQ(TYACheckOperation(handle), TY_RUNNING);
    EXPECT_EQ(PollToEnd(handle), TY_TRANSFER_FAILED);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 0.9) << "not before the limit";
    EXPECT_LT(took, 60.0) << "not held for the server's two minutes";
    char reason[128];
    TYGetFailureReason(handle, reason, sizeof reason);
    EXPECT_NE(std::string(reason).find("imeout"), std::string::npos) << reason;
    EXPECT_EQ(TYIsContextInitialized(handle), TY_NO_USER);
    // The context goes on working.
    server->ReleaseSlowReplies();
    server->Misbehave(Misbehaviour::None);
    EXPECT_EQ(Identify(handle, "Heron", "pw", 1), TY_DONE);
}

// Each bad reply gives its code, and the context works afterwards.
TEST_P(ScoreServerTest, BadRepliesGiveTheirCodesAndLeaveTheContextUsable)
{
    struct Case {
        Misbehaviour misbehaviour;
        int32_t identify;
        int32_t submit;
        int32_t retrieve;
    };
    const Case cases[] = {
        {Misbehaviour::Malformed, TY_OTHER_FAILURE, TY_REFUSED, TY_XML_PARSE_FAILED},
        {Misbehaviour::Short, TY_OTHER_FAILURE, TY_REFUSED, TY_XML_PARSE_FAILED},
        {Misbehaviour::Html, TY_IDENTIFY_REFUSED, TY_REFUSED, TY_REFUSED},
        {Misbehaviour::ServerError, TY_TRANSFER_FAILED, TY_TRANSFER_FAILED, TY_TRANSFER_FAILED},
        {Misbehaviour::Oversized, TY_TRANSFER_FAILED, TY_TRANSFER_FAILED, TY_TRANSFER_FAILED},
        {Misbehaviour::Cut, TY_TRANSFER_FAILED, TY_TRANSFER_FAILED, TY_TRANSFER_FAILED},
        {Misbehaviour::Slow, TY_TRANSFER_FAILED, TY_TRANSFER_FAILED, TY_TRANSFER_FAILED},
    };
    server->SetSlowDelayMilliseconds(3000);
    TYContextHandle setup = Pilot("Osprey");
    std::vector<unsigned char> store = Store(setup);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.misbehaviour));
        TYContextHandle handle = TYInitializeContext(store.data());
        ASSERT_NE(handle, nullptr);
        contexts.push_back(handle);
        Trust(handle);
        TYConfigureScoring(handle, TestConfiguration(server->BaseURL(), 0.5).c_str());
        server->Misbehave(c.misbehaviour);

        EXPECT_EQ(Identify(handle, "Osprey", "pw", 0), c.identify);
        EXPECT_EQ(TYIsContextInitialized(handle), TY_SUCCESS);
        EXPECT_EQ(Store(handle)[11], store[11]);  // the identity as it was
        EXPECT_EQ(Submit(handle, 3, 10, 1, 1.0), c.submit);
        _tyscorerecord rows[2];
        int32_t count = 7;
        int32_t total = 7;
        ASSERT_EQ(TYARetrieveScoreRange(handle, kTestGameID, 3, 1, 2, rows, &count, &total), 0);
        EXPECT_EQ(PollToEnd(handle), c.retrieve);
        EXPECT_EQ(count, c.retrieve == TY_TRANSFER_FAILED ? 7 : 0);  // a failed transfer leaves the rows

        server->Misbehave(Misbehaviour::None);
        EXPECT_EQ(Identify(handle, "Osprey", "pw", 0), TY_DONE);
        EXPECT_EQ(Submit(handle, 3, 10, 1, 1.0), TY_DONE);
    }
}

// Every request carries the library's own client identification, which the
// server checks: a configuration cannot change it (an attribute of that name
// is no setting).
TEST_P(ScoreServerTest, TheClientIdentificationIsTheLibrarysOwn)
{
    EXPECT_STREQ(tallyhold::HTTPTransfer::kClientIdentification, LoopbackScoreServer::kClient);
    EXPECT_EQ(std::strlen(tallyhold::HTTPTransfer::kClientIdentification), 11u);
    TYContextHandle handle = Context(5.0, " client=\"Someone/2.0\"");
    EXPECT_EQ(Identify(handle, "Finch", "pw", 1), TY_DONE);
    EXPECT_NE(server->AccountID("Finch"), 0);
}

TEST_P(ScoreServerTest, NoAddressBodyPasswordOrTokenIsEverPrinted)
{
    const char* password = "Zq8-secret-Pw";
    std::string output = LibraryOutput([&] {
        TYContextHandle handle = Context();
        EXPECT_EQ(Identify(handle, "Plover", password, 1), TY_DONE);
        EXPECT_EQ(Submit(handle, 3, 5, 1, 1.0), TY_DONE);
        for (Misbehaviour misbehaviour : {Misbehaviour::Malformed, Misbehaviour::ServerError, Misbehaviour::Cut}) {
            server->Misbehave(misbehaviour);
            EXPECT_NE(Identify(handle, "Plover", password, 0), TY_DONE);
            EXPECT_NE(Submit(handle, 3, 5, 1, 1.0), TY_DONE);
        }
        server->Misbehave(Misbehaviour::None);
    });
    ASSERT_FALSE(output.empty());  // the failures were reported
    std::string token = server->AccountToken("Plover");
    ASSERT_EQ(token.size(), 6u);
    for (const std::string& secret : {std::string(password), token, std::string("Plover"), std::string("127.0.0.1"),
                                      std::string("scores/"), std::string("hash="), std::string("score=")}) {
        EXPECT_EQ(output.find(secret), std::string::npos) << secret;
    }
}

// Destroying a context waits for the operation it runs: the server's reply
// is taken in (the account it makes exists once the call returns), and the
// transfer is not cancelled.
TEST_P(ScoreServerTest, DestroyingAContextWaitsForItsRunningOperation)
{
    server->SetSlowDelayMilliseconds(500);
    server->Misbehave(Misbehaviour::Slow);
    std::string output = LibraryOutput([&] {
        TYContextHandle handle = TYInitializeContext(nullptr);
        ASSERT_NE(handle, nullptr);
        TYConfigureScoring(handle, TestConfiguration(server->BaseURL(), 10.0).c_str());
        Trust(handle);
        ASSERT_EQ(TYAIdentifyUser(handle, "Heron", "pw", "h@example.org", 1), 0);
        // Wait until the server holds the request, so the transfer is truly running.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server->Requests().empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(TYACheckOperation(handle), TY_RUNNING);
        ASSERT_EQ(server->AccountID("Heron"), 0);
        EXPECT_EQ(TYDestroyContext(handle), TY_SUCCESS);
        EXPECT_NE(server->AccountID("Heron"), 0);
    });
    EXPECT_EQ(output.find("cancelled"), std::string::npos) << output;
}

// Why an operation failed stays readable after its outcome, for the player:
// the server's own words when it refuses, the transfer's reason when it
// cannot be used; a success leaves nothing. The server's host is named.
TEST_P(ScoreServerTest, TheReasonOfTheLastFailureAndTheServersHostAreKept)
{
    TYContextHandle handle = Pilot("Plover");
    char text[64];
    EXPECT_EQ(TYGetServerHost(handle, text, sizeof text), 9);
    EXPECT_STREQ(text, "127.0.0.1");
    EXPECT_EQ(TYGetFailureReason(handle, text, sizeof text), 0);
    EXPECT_STREQ(text, "");

    TYContextHandle forger = Forger(handle);
    ASSERT_NE(forger, nullptr);
    ASSERT_EQ(Submit(forger, 3, 999999, 9, 1.0), TY_REFUSED);
    TYGetFailureReason(forger, text, sizeof text);
    EXPECT_STREQ(text, "4 hash refused");
    // A small buffer gets what fits.
    char few[5];
    EXPECT_EQ(TYGetFailureReason(forger, few, sizeof few), 4);
    EXPECT_STREQ(few, "4 ha");

    server->Misbehave(Misbehaviour::ServerError);
    ASSERT_EQ(Submit(handle, 3, 10, 1, 1.0), TY_TRANSFER_FAILED);
    TYGetFailureReason(handle, text, sizeof text);
    EXPECT_STREQ(text, "the server answered with status 500");
    server->Misbehave(Misbehaviour::None);
    ASSERT_EQ(Submit(handle, 3, 10, 1, 1.0), TY_DONE);
    TYGetFailureReason(handle, text, sizeof text);
    EXPECT_STREQ(text, "");

    EXPECT_EQ(TYGetFailureReason(nullptr, text, sizeof text), 0);
    EXPECT_EQ(TYGetServerHost(handle, nullptr, 0), 0);
}

// A score needs a user the server handed out: before identification nothing
// is sent. An identification not yet polled is collected first.
TEST_P(ScoreServerTest, ASubmissionBeforeIdentificationIsRefusedLocally)
{
    TYContextHandle handle = Context();
    _tyscorerecord record;
    std::memset(&record, 0, sizeof record);
    record.integer = 5000;
    EXPECT_EQ(TYASubmitScore(handle, 3, &record), TY_NO_USER);
    EXPECT_EQ(TYACheckOperation(handle), TY_NOTHING_PENDING);
    EXPECT_TRUE(server->Requests().empty());

    // Not polled: the submission's start waits for the identification and
    // collects it, which sets the user.
    ASSERT_EQ(TYAIdentifyUser(handle, "Tern", "pw", "t@example.org", 1), 0);
    ASSERT_EQ(TYASubmitScore(handle, 3, &record), 0);
    EXPECT_EQ(PollToEnd(handle), TY_DONE);
    std::vector<LoopbackScoreServer::SeenRequest> seen = server->Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].query.find("userID")->second, std::to_string(server->AccountID("Tern")));
}

// The user's own score needs the user: before identification nothing is
// sent (the server would take id 0 for a user); another user's asked for by
// id still goes out, and after identification the own score is asked for by
// the id the server handed out.
TEST_P(ScoreServerTest, TheUsersOwnScoreBeforeIdentificationIsRefusedLocally)
{
    TYContextHandle handle = Context();
    _tyscorerecord rows[2];
    int32_t count = 7;
    int32_t total = 7;
    EXPECT_EQ(TYARetrieveUserScore(handle, kTestGameID, 3, -1, 2, rows, &count, &total), TY_NO_USER);
    EXPECT_EQ(TYACheckOperation(handle), TY_NOTHING_PENDING);
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_EQ(count, 7);
    EXPECT_EQ(total, 7);

    ASSERT_EQ(TYARetrieveUserScore(handle, kTestGameID, 3, 1000, 2, rows, &count, &total), 0);
    PollToEnd(handle);
    ASSERT_EQ(Identify(handle, "Tern", "pw", 1), TY_DONE);
    ASSERT_EQ(TYARetrieveUserScore(handle, kTestGameID, 3, -1, 2, rows, &count, &total), 0);
    PollToEnd(handle);
    const std::vector<LoopbackScoreServer::SeenRequest> seen = server->Requests();
    ASSERT_EQ(seen.size(), 3u);
    auto userOf = [](const LoopbackScoreServer::SeenRequest& request) {
        const auto found = request.query.find("userID");
        return found != request.query.end() ? found->second : std::string("(none)");
    };
    EXPECT_EQ(userOf(seen[0]), "1000");
    EXPECT_EQ(userOf(seen[2]), std::to_string(server->AccountID("Tern")));
}

// Values past their fields are refused rather than saturated: an infinite or
// not-a-number float is not sent, and a score list holding a number beyond
// its field writes no row.
TEST_P(ScoreServerTest, ScoreValuesBeyondTheirFieldsAreRefused)
{
    TYContextHandle handle = Pilot("Gannet");
    const size_t sent = server->Requests().size();
    for (double pace : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        _tyscorerecord record;
        std::memset(&record, 0, sizeof record);
        record.integer = 10;
        record.float1 = pace;
        EXPECT_EQ(TYASubmitScore(handle, 3, &record), TY_VALUE_OUT_OF_RANGE) << pace;
        EXPECT_EQ(TYACheckOperation(handle), TY_NOTHING_PENDING);
    }
    EXPECT_EQ(server->Requests().size(), sent);

    const struct {
        const char* what;
        std::vector<std::string> values;  // points, level, pace
    } cases[] = {
        {"points past 64 bits", {"9223372036854775808", "1", "1.0"}},
        {"a pace beyond a double", {"10", "1", "1e999"}},
    };
    for (const auto& c : cases) {
        LoopbackScoreServer fresh(TestServerBoards(), certificate.get());
        TYContextHandle reader = TYInitializeContext(nullptr);
        contexts.push_back(reader);
        ASSERT_EQ(TYConfigureScoring(reader, TestConfiguration(fresh.BaseURL()).c_str()), TY_SUCCESS);
        Trust(reader);
        fresh.AddScore(3, 1, "Huge", c.values);
        _tyscorerecord rows[2];
        std::memset(rows, 0, sizeof rows);
        int32_t count = 7;
        int32_t total = 7;
        ASSERT_EQ(TYARetrieveScoreRange(reader, kTestGameID, 3, 1, 2, rows, &count, &total), 0);
        EXPECT_EQ(PollToEnd(reader), TY_VALUE_OUT_OF_RANGE) << c.what;
        EXPECT_EQ(count, 0) << c.what;
        EXPECT_EQ(rows[0].integer, 0) << c.what;
    }
}

// The reason of a refused identification leaves out the reply's token field,
// and so does the library's output.
TEST_P(ScoreServerTest, ARefusedIdentificationNeverShowsItsTokenField)
{
    struct Case {
        Misbehaviour misbehaviour;
        int32_t outcome;
        const char* reason;
        const char* token;
    };
    const Case cases[] = {
        {Misbehaviour::RefusedWithToken, TY_IDENTIFY_REFUSED, "2 name taken", "QWERTY"},
        {Misbehaviour::Malformed, TY_OTHER_FAILURE, "0 4x2", "ABCDEF"},
    };
    for (const Case& c : cases) {
        TYContextHandle handle = Context();
        server->Misbehave(c.misbehaviour);
        char text[64] = {};
        std::string output = LibraryOutput([&] {
            EXPECT_EQ(Identify(handle, "Skua", "pw", 1), c.outcome);
            TYGetFailureReason(handle, text, sizeof text);
        });
        EXPECT_STREQ(text, c.reason);
        EXPECT_EQ(output.find(c.token), std::string::npos) << output;
    }
    server->Misbehave(Misbehaviour::None);
}

INSTANTIATE_TEST_SUITE_P(PlainAndHttps, ScoreServerTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Https" : "Plain"; });

// A plain http server address is refused unless the configuration allows it:
// nothing reaches the server.
TEST(ScoreServerPlainHttpTest, APlainAddressIsRefusedUnlessAllowed)
{
    LoopbackScoreServer server(TestServerBoards(), nullptr);
    std::string configuration = TestConfiguration(server.BaseURL());
    const std::string allowance = " plainhttp=\"allow\"";
    ASSERT_NE(configuration.find(allowance), std::string::npos);
    configuration.erase(configuration.find(allowance), allowance.size());
    TYContextHandle handle = TYInitializeContext(nullptr);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(TYConfigureScoring(handle, configuration.c_str()), TY_SUCCESS);
    ASSERT_EQ(TYAIdentifyUser(handle, "Wren", "pw", "w@example.org", 1), 0);
    EXPECT_EQ(PollToEnd(handle), TY_TRANSFER_FAILED);
    EXPECT_TRUE(server.Requests().empty());
    // Any other value of the setting refuses too.
    configuration.insert(configuration.find(">http://"), " plainhttp=\"yes\"");
    ASSERT_EQ(TYConfigureScoring(handle, configuration.c_str()), TY_SUCCESS);
    ASSERT_EQ(TYAIdentifyUser(handle, "Wren", "pw", "w@example.org", 1), 0);
    EXPECT_EQ(PollToEnd(handle), TY_TRANSFER_FAILED);
    EXPECT_TRUE(server.Requests().empty());
    TYDestroyContext(handle);
}

namespace {

// A listening socket on the loopback that only counts the connections made
// to it: the proxy a transfer must not use.
class ConnectionCounter {
public:
    ConnectionCounter()
    {
        socketHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socketHandle >= 0 && ::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(socketHandle, 16) == 0 &&
            ::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
    }
    ~ConnectionCounter()
    {
        if (socketHandle >= 0) {
            ::close(socketHandle);
        }
    }
    ConnectionCounter(const ConnectionCounter&) = delete;
    ConnectionCounter& operator=(const ConnectionCounter&) = delete;

    std::string URL() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    bool Listening() const { return port != 0; }
    // Whether a connection is waiting to be taken.
    bool Connected() const
    {
        pollfd waiting{socketHandle, POLLIN, 0};
        return ::poll(&waiting, 1, 0) == 1;
    }

private:
    int socketHandle = -1;
    int port = 0;
};

// Points the HTTP client's proxy setting at `proxy` until the end of the scope.
class ProxySetting {
public:
    explicit ProxySetting(const std::string& proxy)
    {
        for (const char* name : kNames) {
            ::setenv(name, proxy.c_str(), 1);
        }
    }
    ~ProxySetting()
    {
        for (const char* name : kNames) {
            ::unsetenv(name);
        }
    }

private:
    static constexpr const char* kNames[] = {"http_proxy", "all_proxy", "ALL_PROXY"};
};

int32_t IdentifyOnce(TYContextHandle handle)
{
    if (TYAIdentifyUser(handle, "Wren", "pw", "w@example.org", 1) != 0) {
        return TY_OTHER_FAILURE;
    }
    return PollToEnd(handle);
}

} // namespace

// The allowance of plain http holds for loopback addresses only.
TEST(ScoreServerPlainHttpTest, OnlyLoopbackAddressesAreLoopback)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080/scores/", true},
        {"http://127.255.3.4/", true},
        {"http://localhost:80/x", true},
        {"http://LocalHost/", true},
        {"http://[::1]:8080/", true},
        {"http://[0:0:0:0:0:0:0:1]/", true},
        {"http://127.0.0.1", true},
        {"http://128.0.0.1/", false},
        {"http://0.0.0.0:8080/", false},
        {"http://10.0.0.1/", false},
        {"http://scores.example.org/", false},
        {"http://127.0.0.1.example.org/", false},
        {"http://localhost.example.org/", false},
        {"http://127.0.0.1@scores.example.org/", false},
        {"http://user@127.0.0.1/", false},
        {"http://127.0.0.1:80@scores.example.org/", false},
        {"http://[::2]/", false},
        {"http://[::ffff:127.0.0.1]/", false},
        {"http://127.1/", false},
        {"http://127.0.0.1:80x/", false},
        {"http://127.0.0.1:/", true},
        {"127.0.0.1", false},
        {"", false},
    };
    for (const auto& [address, loopback] : cases) {
        EXPECT_EQ(tallyhold::IsLoopbackAddress(address), loopback) << address;
    }
}

// With the allowance, a plain address of another host is refused before
// anything is sent, even where a proxy would carry it; a loopback one is
// reached directly, never through the proxy.
TEST(ScoreServerPlainHttpTest, PlainHttpReachesTheLoopbackDirectlyAndNothingElse)
{
    ConnectionCounter proxy;
    ASSERT_TRUE(proxy.Listening());
    LoopbackScoreServer server(TestServerBoards(), nullptr);
    TYContextHandle handle = TYInitializeContext(nullptr);
    ASSERT_NE(handle, nullptr);
    {
        ProxySetting setting(proxy.URL());
        ASSERT_EQ(TYConfigureScoring(handle, TestConfiguration("http://scores.example.org/orvex/", 1.0).c_str()),
                  TY_SUCCESS);
        EXPECT_EQ(IdentifyOnce(handle), TY_TRANSFER_FAILED);
        char text[96] = {};
        TYGetFailureReason(handle, text, sizeof text);
        EXPECT_STREQ(text, "plain http is allowed only to a loopback address");
        EXPECT_FALSE(proxy.Connected()) << "the request went to the proxy";

        ASSERT_EQ(TYConfigureScoring(handle, TestConfiguration(server.BaseURL(), 1.0).c_str()), TY_SUCCESS);
        EXPECT_EQ(IdentifyOnce(handle), TY_DONE);
        EXPECT_FALSE(proxy.Connected()) << "the loopback request went to the proxy";
    }
    EXPECT_EQ(server.Requests().size(), 1u);
    TYDestroyContext(handle);
}

TEST(ScoreServerHttpsTest, CertificateIsAlwaysVerified)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tallyhold-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        TestCertificate certificate((folder / "loopback.pem").string());
        TestCertificate stranger((folder / "stranger.pem").string());  // another key, same name
        LoopbackScoreServer server(TestServerBoards(), &certificate);
        struct Case {
            const char* what;
            const char* attributes;
            const char* trusted;
        };
        const Case cases[] = {
            {"the system's authorities", "", nullptr},
            {"a configuration asking for no check", " verify=\"0\" insecure=\"1\" sslverify=\"false\"", nullptr},
            {"another certificate", "", "stranger"},
        };
        for (const Case& c : cases) {
            TYContextHandle handle = TYInitializeContext(nullptr);
            ASSERT_NE(handle, nullptr);
            TYConfigureScoring(handle, TestConfiguration(server.BaseURL(), 5.0, c.attributes).c_str());
            if (c.trusted != nullptr) {
                TYSetCertificateAuthorityFile(handle, stranger.PemFile().c_str());
            }
            EXPECT_EQ(TYAIdentifyUser(handle, "Gull", "pw", "g@example.org", 1), 0);
            EXPECT_EQ(PollToEnd(handle), TY_TRANSFER_FAILED) << c.what;
            TYDestroyContext(handle);
        }
        EXPECT_TRUE(server.Requests().empty());
    }
    std::filesystem::remove_all(folder);
}

} // namespace
