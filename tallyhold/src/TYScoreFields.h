// The one table of the score fields a board may carry: the configuration's
// type name and slot, the name a submission sends, and where the value sits in
// a score record. The configuration reader, the submission and the score list
// reader all walk it, in this order, which is also the order on the wire.
#pragma once

#include "Tallyhold.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tallyhold {

enum class ScoreValueKind { Int64, Int32, Text, Double, None };

struct ScoreFieldInfo {
    const char* typeName;                // the "type" attribute in the configuration
    char (_tyscoreboard::*slot)[64];     // the configured field name
    const char* submitName;              // the form field of a submission, or none
    ScoreValueKind kind;
    size_t recordOffset;                 // where the value sits in a _tyscorerecord
    size_t recordSize;
};

inline constexpr ScoreFieldInfo kScoreFields[] = {
    {"timestamp", &_tyscoreboard::timestamp, nullptr, ScoreValueKind::Int64,
     offsetof(_tyscorerecord, timestamp), sizeof(_tyscorerecord::timestamp)},
    {"gametime", &_tyscoreboard::gametime, "gameTime", ScoreValueKind::Int32,
     offsetof(_tyscorerecord, gametime), sizeof(_tyscorerecord::gametime)},
    {"text", &_tyscoreboard::text, "gameArea", ScoreValueKind::Text,
     offsetof(_tyscorerecord, text), sizeof(_tyscorerecord::text)},
    {"text2", &_tyscoreboard::text2, "gameText", ScoreValueKind::Text,
     offsetof(_tyscorerecord, text2), sizeof(_tyscorerecord::text2)},
    {"integer", &_tyscoreboard::integer, "score", ScoreValueKind::Int64,
     offsetof(_tyscorerecord, integer), sizeof(_tyscorerecord::integer)},
    {"integer2", &_tyscoreboard::integer2, "score2", ScoreValueKind::Int64,
     offsetof(_tyscorerecord, integer2), sizeof(_tyscorerecord::integer2)},
    {"float", &_tyscoreboard::float1, "fscore", ScoreValueKind::Double,
     offsetof(_tyscorerecord, float1), sizeof(_tyscorerecord::float1)},
    {"float2", &_tyscoreboard::float2, "fscore2", ScoreValueKind::Double,
     offsetof(_tyscorerecord, float2), sizeof(_tyscorerecord::float2)},
    // Configured, but never sent or received.
    {"data", &_tyscoreboard::data, nullptr, ScoreValueKind::None, 0, 0},
};

// The record layouts are part of the interface: the game compiles against them.
static_assert(sizeof(_tyscorerecord) == 216, "score record layout");
static_assert(offsetof(_tyscorerecord, timestamp) == 40 && offsetof(_tyscorerecord, text) == 52 &&
                  offsetof(_tyscorerecord, integer) == 184 && offsetof(_tyscorerecord, float2) == 208,
              "score record field offsets");
static_assert(sizeof(_tyscoreboard) == 708, "scoreboard entry layout");
static_assert(offsetof(_tyscoreboard, id) == 128 && offsetof(_tyscoreboard, data) == 644,
              "scoreboard entry field offsets");

// True when the board names a field of this type.
inline bool BoardCarries(const _tyscoreboard& board, const ScoreFieldInfo& field)
{
    return (board.*field.slot)[0] != '\0';
}

// The value of a record's field as the server receives it: decimal integers,
// doubles with six decimals, texts of at most 63 characters.
std::string FormatScoreValue(const _tyscorerecord& record, const ScoreFieldInfo& field);
// Stores a text of a score list into the record's field (texts cut to fit).
void StoreScoreValue(_tyscorerecord& record, const ScoreFieldInfo& field, const char* text);

// Copies at most size - 1 characters and zero-fills the rest.
void CopyText(char* destination, size_t size, const char* source);

} // namespace tallyhold
