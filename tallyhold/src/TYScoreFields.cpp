/*
 * Converts score values between text and the bytes of a score record, guided by a field's kind and
 * offset. FormatScoreValue makes the text for a submission and its hash; StoreScoreValue goes the
 * other way for a score list and reports no errors, so a caller that must refuse bad values checks
 * them beforehand.
 */
#include "TYScoreFields.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tallyhold {

void CopyText(char* destination, size_t size, const char* source)
{
    if (size == 0) {
        return;
    }
    // The source is read for at most size - 1 bytes, so it needs no zero byte within that span.
    // With a size of 4, "abcdef" becomes "abc" and a zero; a null source clears the field.
    size_t length = source != nullptr ? strnlen(source, size - 1) : 0;
    if (length > 0) {
        std::memcpy(destination, source, length);
    }
    std::memset(destination + length, 0, size - length);
}

std::string FormatScoreValue(const _tyscorerecord& record, const ScoreFieldInfo& field)
{
    const char* bytes = reinterpret_cast<const char*>(&record) + field.recordOffset;
    char buffer[64];
    switch (field.kind) {
    case ScoreValueKind::Int64: {
        int64_t value;
        std::memcpy(&value, bytes, sizeof value);
        std::snprintf(buffer, sizeof buffer, "%" PRId64, value);
        return buffer;
    }
    case ScoreValueKind::Int32: {
        int32_t value;
        std::memcpy(&value, bytes, sizeof value);
        std::snprintf(buffer, sizeof buffer, "%" PRId32, value);
        return buffer;
    }
    case ScoreValueKind::Double: {
        double value;
        std::memcpy(&value, bytes, sizeof value);
        // Six decimals are always written, so 12.5 becomes "12.500000".
        std::snprintf(buffer, sizeof buffer, "%f", value);
        return buffer;
    }
    case ScoreValueKind::Text:
        // The caller's text may fill its field without a terminating zero.
        return std::string(bytes, strnlen(bytes, field.recordSize - 1));
    case ScoreValueKind::None:
        break;
    }
    return std::string();
}

void StoreScoreValue(_tyscorerecord& record, const ScoreFieldInfo& field, const char* text)
{
    char* bytes = reinterpret_cast<char*>(&record) + field.recordOffset;
    switch (field.kind) {
    case ScoreValueKind::Int64: {
        int64_t value = 0;
        // Used for each 64-bit field, scores as well as timestamps.
        InterpretTimestamp(&value, text);
        std::memcpy(bytes, &value, sizeof value);
        break;
    }
    case ScoreValueKind::Int32: {
        int32_t value = 0;
        InterpretTimeField(&value, text);
        std::memcpy(bytes, &value, sizeof value);
        break;
    }
    case ScoreValueKind::Double: {
        // A text strtod cannot read gives 0.0, matching the integers.
        double value = text != nullptr ? std::strtod(text, nullptr) : 0.0;
        std::memcpy(bytes, &value, sizeof value);
        break;
    }
    case ScoreValueKind::Text:
        CopyText(bytes, field.recordSize, text);
        break;
    case ScoreValueKind::None:
        break;
    }
}

} // namespace tallyhold

extern "C" {

void InterpretTimestamp(int64_t* out, const char* text)
{
    if (out == nullptr) {
        return;
    }
    // strtoll saturates out-of-range values instead of wrapping them.
    *out = text != nullptr ? static_cast<int64_t>(std::strtoll(text, nullptr, 10)) : 0;
}

// Reads 64 bits first and then clamps, so "3000000000" becomes 2147483647 and does not wrap to a
// negative number. Null or a text without digits gives 0.
void InterpretTimeField(int32_t* out, const char* text)
{
    if (out == nullptr) {
        return;
    }
    long long value = text != nullptr ? std::strtoll(text, nullptr, 10) : 0;
    if (value > INT32_MAX) {
        value = INT32_MAX;
    } else if (value < INT32_MIN) {
        value = INT32_MIN;
    }
    *out = static_cast<int32_t>(value);
}

} // extern "C"
