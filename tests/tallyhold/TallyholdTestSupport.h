// What the score library's tests share: a configuration naming a server, the
// loopback server's boards to match it, polling an operation to its end, and
// the library's standard output.
#pragma once

#include "LoopbackScoreServer.h"
#include "Tallyhold.h"

#include <string>
#include <vector>

inline constexpr int32_t kTestGameID = 7;

// Board 3 carries points, level and pace; board 4 every kind of field; board
// 5 only points and is never played on.
std::string TestConfiguration(const std::string& serverURL, double timeoutSeconds = 5.0,
                              const std::string& extraServerAttributes = "");
std::vector<LoopbackScoreServer::Board> TestServerBoards();

// Polls until the operation has ended; its outcome.
int32_t PollToEnd(TYContextHandle handle);

// How many times `part` occurs in `text`, without overlaps.
size_t CountOf(const std::string& text, const std::string& part);

// A context configured for the server, not identified.
TYContextHandle ConfiguredContext(const std::string& serverURL, double timeoutSeconds = 5.0);

// A store with this identity and configuration text (none when empty), as the
// library writes it.
std::vector<unsigned char> MakeStore(int32_t userID, const std::string& token, const std::string& configuration,
                                     uint32_t version = 1);

// The lines the library printed to standard output while `action` ran.
template <typename Action>
std::string LibraryOutput(Action action);

#include <gtest/gtest.h>

template <typename Action>
std::string LibraryOutput(Action action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}
