/*
 * Keeps a text in one owned heap buffer and builds its editing, searching and path operations on a
 * few primitives. Appends end in AppendBytes, while Insert and the replacing methods save the tail
 * with SubString, cut with Truncate and put the pieces back with Add. Wherever a larger buffer is
 * needed, the new one is filled before the old one is deleted. A null data pointer goes with
 * capacity 0; otherwise length stays below capacity, so there is room for the ending zero.
 * Incoming texts are measured up to their first zero byte, but searches and counts run over length
 * bytes.
 */
#include "MString.h"

#include "Logger.h"

#include <cstring>
#include <new>
#include <string_view>

namespace {

// Slack added to new buffers in the text and reserve constructors and to the stepped sizes in
// Assign and AppendBytes. It also covers the ending zero, and AppendBytes counts it again when
// testing whether an addition fits.
constexpr int32_t kExtraBytes = 16;
constexpr uint64_t kMaxCapacity = 0x7FFFFFF0u; // lengths stay signed 32-bit

// Plain ASCII ranges, independent of the locale; bytes of 0x80 and above fall in none of the
// three.
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

} // namespace

MString::MString()
{
    // The trailing () zeroes the buffer, which makes it a terminated empty text at once. With
    // nothrow, failure gives a null pointer to test instead of an exception.
    data = new (std::nothrow) char[kGrowthStep]();
    if (data == nullptr)
    {
        allocationFailed = 1;
        return;
    }
    capacity = kGrowthStep;
}

MString::MString(const char* text)
{
    size_t textLength = text != nullptr ? std::strlen(text) : 0;
    // Sizes are computed in 64 bits and checked against the limit before being narrowed to the
    // 32-bit capacity. A 5-character text gets 21 bytes.
    uint64_t size = static_cast<uint64_t>(textLength) + kExtraBytes;
    // The limit is tested first, so an oversized request is not even tried. On either failure data
    // stays null and capacity stays 0, the pair other methods recognise as having no buffer.
    if (size > kMaxCapacity || (data = new (std::nothrow) char[size]()) == nullptr)
    {
        allocationFailed = 1;
        return;
    }
    capacity = static_cast<uint32_t>(size);
    if (textLength > 0)
        std::memcpy(data, text, textLength);
    length = static_cast<int32_t>(textLength);
}

MString::MString(long reserve)
{
    // A negative reserve counts as 0, so the smallest buffer made here has 16 bytes.
    uint64_t size = static_cast<uint64_t>(reserve > 0 ? reserve : 0) + kExtraBytes;
    if (size > kMaxCapacity || (data = new (std::nothrow) char[size]()) == nullptr)
    {
        allocationFailed = 1;
        return;
    }
    capacity = static_cast<uint32_t>(size);
}

MString::MString(const MString& other)
{
    // Copying a string without a buffer gives another one without a buffer, and the copy's failure
    // flag stays clear whatever the source's says.
    if (other.capacity == 0)
        return;
    data = new (std::nothrow) char[other.capacity]();
    if (data == nullptr)
    {
        allocationFailed = 1;
        return;
    }
    capacity = other.capacity;
    // The extra byte is the ending zero. Length is below capacity, so it lies inside both buffers.
    std::memcpy(data, other.data, static_cast<size_t>(other.length) + 1);
    length = other.length;
}

MString::~MString()
{
    delete[] data;
    data = nullptr;
    length = 0;
    capacity = 0;
    growthStep = 0;
    allocationFailed = 0;
}

MString MString::Clone() const
{
    return MString(*this);
}

const char* MString::Data() const
{
    // Callers such as Compare, Add and Assign hand this result on as a zero-terminated text
    // without testing for a missing buffer.
    return data != nullptr ? data : "";
}

bool MString::Reallocate(uint64_t size)
{
    if (size > kMaxCapacity)
    {
        allocationFailed = 1;
        return false;
    }
    char* newData = new (std::nothrow) char[size]();
    if (newData == nullptr)
    {
        allocationFailed = 1;
        return false;
    }
    // Only the text is copied; the ending zero comes from the zeroed new buffer, which therefore
    // has to be larger than length.
    if (data != nullptr && length > 0)
        std::memcpy(newData, data, static_cast<size_t>(length));
    delete[] data;
    data = newData;
    capacity = static_cast<uint32_t>(size);
    return true;
}

MString& MString::Assign(const char* text)
{
    // Each call that reaches this point starts with a clear flag. AppendBytes only sets the flag,
    // so a failed Add stays visible until a later Assign or Resize(n).
    allocationFailed = 0;
    // A null text is treated as empty, so assigning it empties the string.
    size_t textLength = text != nullptr ? std::strlen(text) : 0;
    uint64_t needed = static_cast<uint64_t>(textLength) + 1;
    if (needed <= capacity)
    {
        // memmove, because the text may be a later part of this same buffer, as in assigning
        // Data() + 3 to drop three characters.
        if (textLength > 0)
            std::memmove(data, text, textLength);
        // Only the zero is written; old characters may remain behind it, so bytes past the text
        // cannot be assumed to be zero.
        data[textLength] = '\0';
        length = static_cast<int32_t>(textLength);
        return *this;
    }
    // Rounds up past the needed size to whole growth steps, then adds the slack. For 200
    // characters needed is 201, 201 / 128 + 1 is 2, and the buffer gets 2 * 128 + 16 = 272 bytes.
    uint64_t size = static_cast<uint64_t>(growthStep) * (needed / growthStep + 1) + kExtraBytes;
    if (size > kMaxCapacity)
    {
        allocationFailed = 1;
        return *this;
    }
    char* newData = new (std::nothrow) char[size]();
    if (newData == nullptr)
    {
        allocationFailed = 1;
        return *this;
    }
    // The text may lie in the old buffer: copy before freeing it.
    std::memcpy(newData, text, textLength);
    delete[] data;
    data = newData;
    capacity = static_cast<uint32_t>(size);
    length = static_cast<int32_t>(textLength);
    return *this;
}

MString& MString::Assign(const MString& other)
{
    if (&other == this)
        return *this;
    return Assign(other.Data());
}

MString& MString::Assign(const MString* other)
{
    // A null string pointer leaves the text as it is, unlike a null character pointer, which
    // empties it.
    if (other == nullptr || other == this)
        return *this;
    return Assign(other->Data());
}

void MString::Clear()
{
    // With capacity 0 there is no buffer to zero. Otherwise the buffer is kept, so refilling it
    // needs no new allocation up to the same capacity.
    if (capacity == 0)
        return;
    std::memset(data, 0, capacity);
    length = 0;
}

void MString::Resize(long n)
{
    allocationFailed = 0;
    // Requests that are not larger than the present capacity do nothing, so this cannot cut the
    // text.
    if (n <= 0 || static_cast<uint64_t>(n) <= capacity)
        return;
    Reallocate(static_cast<uint64_t>(n));
}

void MString::Resize()
{
    if (data == nullptr || capacity == 0)
        return;
    // The search for the zero is bounded by the capacity, because a caller filling Buffer() may
    // have left none.
    size_t measured = strnlen(data, capacity);
    // No zero before the last byte: that byte is given up for the terminator. A completely filled
    // 128-byte buffer becomes a text of 127 characters.
    if (measured >= capacity - 1)
    {
        length = static_cast<int32_t>(capacity - 1);
        data[capacity - 1] = '\0';
        return;
    }
    length = static_cast<int32_t>(measured);
}

void MString::Truncate(long n)
{
    // An unallocated string has capacity 0 and leaves here too, before data is used.
    if (n < 0 || static_cast<uint64_t>(n) >= capacity)
        return;
    std::memset(data + n, 0, capacity - static_cast<size_t>(n));
    length = static_cast<int32_t>(n);
}

void MString::Set(long position, char character)
{
    // The bound is length, not capacity, so the ending zero cannot be overwritten. Writing a zero
    // character leaves length alone until Resize() measures again.
    if (position >= 0 && position < length)
        data[position] = character;
}

void MString::Set(long position, const char* text)
{
    if (position < 0 || position >= length || text == nullptr)
        return;
    for (long i = 0; text[i] != '\0' && position + i < length; ++i)
        data[position + i] = text[i];
}

void MString::Set(long position, const MString& text)
{
    if (&text == this)
    {
        // Set copies front to back, so reading from the buffer being written would pick up
        // characters already replaced. With "abc" at position 1 the result would be "aaa"; the
        // copy gives "aab".
        MString copy(text);
        Set(position, copy.Data());
        return;
    }
    Set(position, text.Data());
}

char MString::operator[](short position) const
{
    if (position < 0 || position >= length)
        return '\0';
    return data[position];
}

void MString::AppendBytes(const char* bytes, long count)
{
    if (count <= 0)
        return;
    // Summed in 64 bits so that a large length and count cannot wrap. With capacity 128, an empty
    // string takes 111 characters in place (127 < 128), while 112 make it grow.
    uint64_t needed = static_cast<uint64_t>(length) + static_cast<uint64_t>(count) + kExtraBytes;
    if (needed < capacity)
    {
        std::memmove(data + length, bytes, static_cast<size_t>(count));
        length += static_cast<int32_t>(count);
        // Needed because an earlier Assign of a shorter text may have left old characters here.
        // The growing path below relies on its zeroed buffer instead.
        data[length] = '\0';
        return;
    }
    // Same rounding as in Assign, but from a need that already includes the slack: length 100 plus
    // 50 needs 166 and gets 272 bytes.
    uint64_t size = static_cast<uint64_t>(growthStep) * (needed / growthStep + 1) + kExtraBytes;
    if (size > kMaxCapacity)
    {
        allocationFailed = 1;
        return;
    }
    char* newData = new (std::nothrow) char[size]();
    if (newData == nullptr)
    {
        allocationFailed = 1;
        return;
    }
    if (length > 0)
        std::memcpy(newData, data, static_cast<size_t>(length));
    // The bytes may lie in the old buffer: copy before freeing it.
    std::memcpy(newData + length, bytes, static_cast<size_t>(count));
    delete[] data;
    data = newData;
    capacity = static_cast<uint32_t>(size);
    length += static_cast<int32_t>(count);
}

MString& MString::Add(const char* text, long n)
{
    if (text == nullptr)
        return *this;
    // The whole text is measured even when n limits the copy, so it must be zero-terminated in any
    // case.
    long textLength = static_cast<long>(std::strlen(text));
    // n is a limit only if it is positive and not beyond the text: for "abc", 2 takes "ab", while
    // 0, -1 and 9 take all three characters.
    long count = (n > 0 && textLength >= n) ? n : textLength;
    AppendBytes(text, count);
    return *this;
}

MString& MString::Add(char character)
{
    // A stored zero would count in length yet end the text for each method that measures it, so it
    // is dropped.
    if (character != '\0')
        AppendBytes(&character, 1);
    return *this;
}

MString& MString::Add(const MString& other, long n)
{
    if (&other == this)
        return *this;
    return Add(other.Data(), n);
}

MString& MString::Insert(long position, const char* text)
{
    if (text == nullptr)
        return *this;
    if (position < 0)
        position = 0;
    if (position >= length)
        return Add(MString(text));
    MString inserted(text); // the text may lie in this buffer
    // The tail must be saved before Truncate zeroes it. Inserting "cd" at 2 in "abef" saves "ef",
    // cuts to "ab", then appends "cd" and "ef".
    MString rest = SubString(position, 0);
    Truncate(position);
    Add(inserted);
    Add(rest);
    return *this;
}

MString& MString::Insert(long position, const MString& text)
{
    return Insert(position, MString(text).Data());
}

int MString::Compare(const char* text) const
{
    const unsigned char* left = reinterpret_cast<const unsigned char*>(Data());
    const unsigned char* right = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    // Testing only the left side for zero is enough: if the right text ends first, its zero
    // differs from the left byte and stops the loop. For "ab" against "abc" the result is 0 - 99,
    // which is negative.
    while (*left != 0 && *left == *right)
    {
        ++left;
        ++right;
    }
    return static_cast<int>(*left) - static_cast<int>(*right);
}

long MString::Index(const char* pattern) const
{
    if (pattern == nullptr || pattern[0] == '\0' || data == nullptr)
        return -1;
    // The view is limited to length, so old characters behind the ending zero are not found.
    size_t at = std::string_view(data, static_cast<size_t>(length)).find(pattern);
    return at == std::string_view::npos ? -1 : static_cast<long>(at);
}

long MString::ReverseIndex(const char* pattern) const
{
    if (pattern == nullptr || pattern[0] == '\0' || data == nullptr)
        return -1;
    // Finds the occurrence that starts last: for "bc" in "abcabc" this gives 4, where Index gives
    // 1.
    size_t at = std::string_view(data, static_cast<size_t>(length)).rfind(pattern);
    return at == std::string_view::npos ? -1 : static_cast<long>(at);
}

long MString::Count(const char* pattern) const
{
    if (pattern == nullptr || pattern[0] == '\0' || data == nullptr)
        return 0;
    std::string_view text(data, static_cast<size_t>(length));
    long count = 0;
    // Stepping one byte past the start of each hit, not past its end, is what finds overlaps: "aa"
    // occurs 3 times in "aaaa".
    for (size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + 1))
        ++count;
    return count;
}

long MString::Count(char character) const
{
    long count = 0;
    for (int32_t i = 0; i < length; ++i)
        if (data[i] == character)
            ++count;
    return count;
}

// Walks pattern and text side by side, each pattern element using up exactly one character, with
// no repetition or backtracking. "/U/L/N" matches "Ab7", but neither "Ab" (text ends first) nor
// "Ab78" (text left over). An empty pattern matches only an empty text.
bool MString::HasPattern(const char* pattern) const
{
    TRACE_FUNCTION();
    if (pattern == nullptr)
    {
        LOG_MESSAGE("The input text pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    const long patternLength = static_cast<long>(std::strlen(pattern));
    const char* text = Data();
    LOG_FORMAT("String:  %s", text);
    LOG_FORMAT("Pattern: %s", pattern);
    LOG_FORMAT("Pattern length is %d", static_cast<int>(patternLength));
    LOG_FORMAT("String  length is %d", static_cast<int>(length));

    // i counts pattern bytes and j text characters; i runs ahead because an element with a slash
    // takes two bytes.
    long i = 0;
    long j = 0;
    bool matching = true;
    while (i < patternLength)
    {
        if (j >= length)
        {
            LOG_MESSAGE("At the end of the string but not the end of the pattern.");
            matching = false;
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[j]);
        bool ok;
        if (pattern[i] == '/')
        {
            ++i;
            // A slash as the last byte of the pattern has nothing to select, so the match fails.
            if (i >= patternLength)
            {
                LOG_MESSAGE("At the end of the string but not the end of the pattern.");
                matching = false;
                break;
            }
            switch (pattern[i])
            {
            case 'L':
                ok = IsLower(c);
                if (ok)
                    LOG_FORMAT("Character <%c> IS in range [a-z]", c);
                else
                    LOG_FORMAT("Character <%c> not in range [a-z]", c);
                break;
            case 'U':
                ok = IsUpper(c);
                if (ok)
                    LOG_FORMAT("Character <%c> IS in range [A-Z]", c);
                else
                    LOG_FORMAT("Character <%c> not in range [A-Z]", c);
                break;
            case 'A':
                ok = IsLower(c) || IsUpper(c);
                if (ok)
                    LOG_FORMAT("Character <%c> IS in range [a-zA-Z]", c);
                else
                    LOG_FORMAT("Character <%c> not in range [a-zA-Z]", c);
                break;
            case 'N':
                ok = IsDigit(c);
                if (ok)
                    LOG_FORMAT("Character <%c> IS in range [0-9]", c);
                else
                    LOG_FORMAT("Character <%c> not in range [0-9]", c);
                break;
            case 'C':
                ok = IsLower(c) || IsUpper(c) || IsDigit(c);
                if (ok)
                    LOG_FORMAT("Character <%c> IS in range [a-zA-Z0-9]", c);
                else
                    LOG_FORMAT("Character <%c> not in range [a-zA-Z0-9]", c);
                break;
            case '.':
                ok = true;
                LOG_FORMAT("Character <%c> automatically in correct range", c);
                break;
            default:
                // Any other character after a slash stands for itself, which is how "//" matches
                // one slash.
                ok = static_cast<unsigned char>(pattern[i]) == c;
                break;
            }
        }
        else
        {
            ok = static_cast<unsigned char>(pattern[i]) == c;
        }
        if (!ok)
        {
            LOG_MESSAGE("Breaking out of loop as patterns are not equal.");
            matching = false;
            break;
        }
        ++i;
        ++j;
    }
    // The loop ends normally once the pattern is used up; characters left in the text mean it
    // covered only the beginning.
    if (matching && j != length)
    {
        LOG_MESSAGE("At the end of the pattern but not the end of the string.");
        matching = false;
    }
    LOG_MESSAGE(matching ? "PATTERNS MATCH" : "PATTERNS DO NOT MATCH");
    return matching;
}

// True for an empty string as well, since no character speaks against it.
bool MString::IsWhite() const
{
    for (int32_t i = 0; i < length; ++i)
    {
        char c = data[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            return false;
    }
    return true;
}

// Sums the low 7 bits of each byte times a power of two that falls to 1 at the last character,
// wrapping modulo 2^32. "AB" gives 65 * 2 + 66 = 196; an empty text gives 0.
uint32_t MString::Hash() const
{
    uint32_t hash = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        // The weight depends on the distance from the end, so appending a character changes the
        // weights of those before it.
        int32_t power = length - 1 - i;
        // Powers of 2^31 and above saturate to the largest signed 32-bit value.
        uint32_t weight = power >= 31 ? 2147483647u : (1u << power);
        hash += (static_cast<uint32_t>(static_cast<unsigned char>(data[i])) & 0x7Fu) * weight;
    }
    return hash;
}

namespace {

// A pattern or replacement may point into the string being changed; such a
// text is copied before the string's buffer moves under it.
bool PointsInto(const char* text, const char* begin, uint32_t capacity)
{
    // Checks the whole allocation, not just the text, because all of it is released when the
    // buffer moves. The end is exclusive.
    return text != nullptr && begin != nullptr && text >= begin && text < begin + capacity;
}

} // namespace

void MString::SpliceAt(long at, long patternLength, const char* replacement)
{
    // The tail is copied out first, since Truncate zeroes everything from the cut on. For the same
    // reason the replacement must not lie in this buffer; ReplaceOne and ReplaceAll see to that
    // before calling.
    MString rest = SubString(at + patternLength, 0);
    Truncate(at);
    Add(replacement);
    Add(rest);
}

MString& MString::ReplaceOne(bool last, const char* pattern, const char* replacement)
{
    if (pattern == nullptr || pattern[0] == '\0' || replacement == nullptr)
        return *this;
    if (PointsInto(pattern, data, capacity) || PointsInto(replacement, data, capacity))
    {
        MString p(pattern), r(replacement);
        // The copies have their own buffers, so the second call does not come through this branch
        // again.
        return ReplaceOne(last, p.Data(), r.Data());
    }
    long at = last ? ReverseIndex(pattern) : Index(pattern);
    if (at >= 0)
        SpliceAt(at, static_cast<long>(std::strlen(pattern)), replacement);
    return *this;
}

MString& MString::Replace(const char* pattern, const char* replacement)
{
    return ReplaceOne(false, pattern, replacement);
}

MString& MString::Replace(const MString& pattern, const MString& replacement)
{
    return ReplaceOne(false, pattern.Data(), replacement.Data());
}

MString& MString::Replace(const char* pattern, const MString& replacement)
{
    return ReplaceOne(false, pattern, replacement.Data());
}

MString& MString::Replace(const MString& pattern, const char* replacement)
{
    return ReplaceOne(false, pattern.Data(), replacement);
}

MString& MString::ReplaceAll(const char* pattern, const char* replacement)
{
    if (pattern == nullptr || pattern[0] == '\0' || replacement == nullptr)
        return *this;
    if (PointsInto(pattern, data, capacity) || PointsInto(replacement, data, capacity))
    {
        MString p(pattern), r(replacement);
        return ReplaceAll(p.Data(), r.Data());
    }
    const size_t patternLength = std::strlen(pattern);
    const long replacementLength = static_cast<long>(std::strlen(replacement));
    size_t from = 0;
    // A string without a buffer has nothing to search.
    while (data != nullptr)
    {
        // The view is built anew each round because SpliceAt changes the length and may move the
        // buffer.
        size_t at = std::string_view(data, static_cast<size_t>(length)).find(pattern, from);
        if (at == std::string_view::npos)
            break;
        SpliceAt(static_cast<long>(at), static_cast<long>(patternLength), replacement);
        // After a failed append the text may not hold all its pieces, so the search position can
        // no longer be relied on.
        if (allocationFailed)
            break;
        // Go on after the inserted text, so that a replacement containing the
        // pattern is not replaced again and again.
        from = at + static_cast<size_t>(replacementLength);
    }
    return *this;
}

MString& MString::ReplaceAll(const MString& pattern, const MString& replacement)
{
    return ReplaceAll(pattern.Data(), replacement.Data());
}

MString& MString::ReplaceAll(const char* pattern, const MString& replacement)
{
    return ReplaceAll(pattern, replacement.Data());
}

MString& MString::ReplaceAll(const MString& pattern, const char* replacement)
{
    return ReplaceAll(pattern.Data(), replacement);
}

MString& MString::ReplaceLast(const char* pattern, const char* replacement)
{
    return ReplaceOne(true, pattern, replacement);
}

MString& MString::ReplaceLast(const MString& pattern, const MString& replacement)
{
    return ReplaceOne(true, pattern.Data(), replacement.Data());
}

MString& MString::ReplaceLast(const char* pattern, const MString& replacement)
{
    return ReplaceOne(true, pattern, replacement.Data());
}

MString& MString::ReplaceLast(const MString& pattern, const char* replacement)
{
    return ReplaceOne(true, pattern.Data(), replacement);
}

MString& MString::Strip(char character, MStringStripLocation location)
{
    // Also protects the writes of the ending zero below, as a string without a buffer has length
    // 0.
    if (length == 0)
        return *this;
    if (location == MStringStripLeading || location == MStringStripBoth)
    {
        int32_t count = 0;
        while (count < length && data[count] == character)
            ++count;
        if (count > 0)
        {
            // Source and target overlap when the text slides to the front, hence memmove.
            std::memmove(data, data + count, static_cast<size_t>(length - count));
            length -= count;
            data[length] = '\0';
        }
    }
    if (location == MStringStripTrailing || location == MStringStripBoth)
    {
        // If the leading pass has already removed everything, length is 0 and the test stops
        // before data[-1] is read.
        while (length > 0 && data[length - 1] == character)
            --length;
        data[length] = '\0';
    }
    return *this;
}

MString& MString::Upper()
{
    // Keeps the letter's distance from the start of its range: 'd' is 3 past 'a' and becomes 'D'.
    // The length does not change, so the text is edited in place.
    for (int32_t i = 0; i < length; ++i)
        if (IsLower(static_cast<unsigned char>(data[i])))
            data[i] = static_cast<char>(data[i] - 'a' + 'A');
    return *this;
}

MString& MString::Lower()
{
    for (int32_t i = 0; i < length; ++i)
        if (IsUpper(static_cast<unsigned char>(data[i])))
            data[i] = static_cast<char>(data[i] - 'A' + 'a');
    return *this;
}

MString MString::SubString(long start, long count) const
{
    MString result;
    if (start < 0)
        start = 0;
    if (start >= length)
        return result;
    // Cuts the count to what is left: start 3 and count 10 on "Hello" take 2 characters. A count
    // of 0 or less goes on to Add, which then takes everything up to the ending zero.
    if (count > 0 && start + count > length)
        count = length - start;
    result.Add(data + start, count);
    return result;
}

char MString::PathSeparator() const
{
    return Count(':') > Count('/') ? ':' : '/';
}

long MString::LastSeparator() const
{
    // The separator is chosen once for the whole text, and the other character is then an ordinary
    // one. "Disk:a/b:c" has two colons and one slash, so the result is 8, the second colon.
    const char separator = PathSeparator();
    for (long i = length - 1; i >= 0; --i)
        if (data[i] == separator)
            return i;
    return -1;
}

MString MString::GetBaseName() const
{
    long at = LastSeparator();
    if (at < 0)
        return MString(*this);
    // With a separator at the very end there is no name after it, and the result is empty. A text
    // with no separator is returned whole.
    if (at == length - 1)
        return MString();
    return SubString(at + 1, 0);
}

MString MString::GetDirectoryName() const
{
    long at = LastSeparator();
    if (at < 0)
        return MString(*this);
    if (at == length - 1)
        return MString();
    // The separator's position equals the number of characters before it: "a/b/c" has it at 3,
    // which gives "a/b".
    return SubString(0, at);
}

MString& MString::RemoveLastComponent()
{
    long at = LastSeparator();
    // Cuts at the separator itself, so "usr/lib" becomes "usr", and "usr/lib/" loses only its last
    // slash. Without a separator the text is unchanged.
    if (at >= 0)
        Truncate(at);
    return *this;
}

bool MString::IsAbsoluteDirectory() const
{
    long slashes = Count('/');
    long colons = Count(':');
    char first = length > 0 ? data[0] : '\0';
    // Slash paths are absolute when they begin with the separator. Colon paths work the other way
    // round, as on the classic Mac: "Disk:Folder" is absolute and ":Folder" is relative.
    if (slashes > colons)
        return first == '/';
    if (colons > slashes)
        return first != ':';
    return first != '/';
}

void MString::Convert(unsigned char* pascal) const
{
    if (pascal == nullptr)
        return;
    // The length has to fit in one byte, so a text of 300 characters is cut to its first 255. No
    // ending zero is written.
    int32_t count = length < kMaxPascalLength ? length : kMaxPascalLength;
    pascal[0] = static_cast<unsigned char>(count);
    if (count > 0)
        std::memcpy(pascal + 1, data, static_cast<size_t>(count));
}

void MString::CreateFromPascalString(const unsigned char* pascal)
{
    if (pascal == nullptr)
        return;
    // One byte more than the largest length prefix, 255, leaves room for the zero that Assign
    // needs. A zero byte among the characters ends the text early.
    char text[kMaxPascalLength + 1];
    std::memcpy(text, pascal + 1, pascal[0]);
    text[pascal[0]] = '\0';
    Assign(text);
}

// The sum is built in a copy of the left side, so neither operand changes, and adding a string to
// itself doubles it.
MString operator+(const MString& left, const MString& right)
{
    MString result(left);
    result.Add(right.Data());
    return result;
}

MString operator+(const MString& left, const char* right)
{
    MString result(left);
    result.Add(right);
    return result;
}

MString operator+(const char* left, const MString& right)
{
    MString result(left);
    result.Add(right.Data());
    return result;
}

// Removes only the first occurrence of the right side from a copy of the left: "abcabc" minus "bc"
// gives "aabc". If it does not occur, the result is simply the left text.
MString operator-(const MString& left, const MString& right)
{
    MString result(left);
    result.Remove(right.Data());
    return result;
}

MString operator-(const MString& left, const char* right)
{
    MString result(left);
    result.Remove(right);
    return result;
}

MString operator-(const char* left, const MString& right)
{
    MString result(left);
    result.Remove(right.Data());
    return result;
}
