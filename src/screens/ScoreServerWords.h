// What the screens tell the player when the score server could not be used:
// which server (its host), what went wrong and, where the server or the
// transfer gave one, the reason, in the strings table's words.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// The longest reason of the score library shown to the player (bytes).
constexpr int kScoreServerReasonLength = 96;

// The host of the score server a score configuration names ("<server ...>
// scheme://host[:port]/path</server>"); empty when it names none.
std::string ScoreServerHost(const char* configuration);
// Why the score server could not be used, in the player's words: the score
// library's outcome with the server's host and the library's reason (its
// TYGetFailureReason: why the transfer failed, or what the server said when
// it refused); an empty reason leaves it out.
std::string ScoreServerFailureText(int32_t outcome, const std::string& host, const std::string& reason = "");
// The localized text of `key` with its %s filled, in order, by `values`; a
// %s without a value stays empty. The values are never read as a format.
std::string FillLocalizedText(const char* key, std::initializer_list<std::string> values);
