// The game's string: an owned, zero-terminated byte buffer with an explicit
// length and capacity.
//
// Texts are single-byte (Mac Roman) characters. Comparisons go byte by byte on
// unsigned values; a text that is the beginning of another orders first. Case
// changes touch only a-z and A-Z.
//
// Growth: the buffer grows in steps of 128 bytes plus 16 and never shrinks.
// Assign needs length + 1 bytes and fits while that is <= capacity; Add needs
// old length + added length + 16 and fits only while that is < capacity.
// When an allocation fails the string keeps its previous text and sets
// AllocationFailed(); a constructor then leaves an empty string of capacity 0.
//
// Only HasPattern writes to the trace log; nothing else here logs.
//
// Path helpers take ':' as the separator when the text holds more ':' than '/'
// characters, otherwise '/'.
#pragma once

#include <cstdint>

class MResource;

class MString
{
public:
    enum MStringStripLocation
    {
        MStringStripLeading = 0,
        MStringStripTrailing = 1,
        MStringStripBoth = 2
    };

    static constexpr int32_t kGrowthStep = 128;
    // Longest text a length-prefixed (Pascal) string can hold.
    static constexpr int32_t kMaxPascalLength = 255;

    MString();
    MString(const char* text);
    // Reserves n + 16 bytes for an empty text; n is a size, not a value to print.
    explicit MString(long reserve);
    MString(const MString& other);
    ~MString();

    // A copy with this string's capacity.
    MString Clone() const;

    MString& Assign(const char* text);
    MString& Assign(const MString& other);
    MString& Assign(const MString* other);
    MString& operator=(const char* text) { return Assign(text); }
    MString& operator=(const MString& other) { return Assign(other); }

    long Length() const { return length; }
    // Never null: an unallocated string answers an empty text.
    const char* Data() const;
    // Writable buffer for callers that fill it directly (then call Resize());
    // null when the string has no buffer.
    char* Buffer() { return data; }
    const char* DataEnd() const { return Data() + length; }
    uint32_t Capacity() const { return capacity; }
    bool AllocationFailed() const { return allocationFailed != 0; }

    void Clear();
    // Moves the text into a buffer of exactly n bytes when n exceeds the capacity.
    void Resize(long n);
    // Re-measures the length after the buffer was written directly.
    void Resize();
    // When 0 <= n < capacity: zeroes bytes n.. end of buffer; length becomes n.
    void Truncate(long n);
    void Set(long position, char character);
    // Overwrites from the position; never lengthens.
    void Set(long position, const char* text);
    void Set(long position, const MString& text);
    // The character at the position, or 0 outside the text.
    char operator[](short position) const;

    // n > 0 and the text at least n long: appends only its first n characters.
    MString& Add(const char* text, long n);
    MString& Add(const char* text) { return Add(text, 0); }
    // The zero character appends nothing.
    MString& Add(char character);
    // Appending a string to itself changes nothing.
    MString& Add(const MString& other, long n);
    MString& Add(const MString& other) { return Add(other, 0); }
    MString& operator+=(const char* text) { return Add(text, 0); }
    MString& operator+=(const MString& other) { return Add(other, 0); }
    // Before the position; negative counts as 0, past the end appends.
    MString& Insert(long position, const char* text);
    MString& Insert(long position, const MString& text);

    bool operator<(const char* text) const { return Compare(text) < 0; }
    bool operator<=(const char* text) const { return Compare(text) <= 0; }
    bool operator>(const char* text) const { return Compare(text) > 0; }
    bool operator>=(const char* text) const { return Compare(text) >= 0; }
    bool operator==(const char* text) const { return Compare(text) == 0; }
    bool operator!=(const char* text) const { return Compare(text) != 0; }
    bool operator<(const MString& other) const { return Compare(other.Data()) < 0; }
    bool operator<=(const MString& other) const { return Compare(other.Data()) <= 0; }
    bool operator>(const MString& other) const { return Compare(other.Data()) > 0; }
    bool operator>=(const MString& other) const { return Compare(other.Data()) >= 0; }
    bool operator==(const MString& other) const { return Compare(other.Data()) == 0; }
    bool operator!=(const MString& other) const { return Compare(other.Data()) != 0; }

    // Positions are -1 when the pattern is missing, empty or not found.
    long Index(const char* pattern) const;
    long Index(const MString& pattern) const { return Index(pattern.Data()); }
    long ReverseIndex(const char* pattern) const;
    long ReverseIndex(const MString& pattern) const { return ReverseIndex(pattern.Data()); }
    // Overlapping occurrences count.
    long Count(const char* pattern) const;
    long Count(const MString& pattern) const { return Count(pattern.Data()); }
    long Count(char character) const;
    // Whole-string pattern: /L lower, /U upper, /A letter, /N digit, /C letter
    // or digit, /. any, // a slash, /x the character x; others match themselves.
    bool HasPattern(const char* pattern) const;
    bool HasPattern(const MString& pattern) const { return HasPattern(pattern.Data()); }
    bool IsWhite() const;
    uint32_t Hash() const;

    // Nothing when the pattern is missing, empty or absent, or the replacement is missing.
    MString& Replace(const char* pattern, const char* replacement);
    MString& Replace(const MString& pattern, const MString& replacement);
    MString& Replace(const char* pattern, const MString& replacement);
    MString& Replace(const MString& pattern, const char* replacement);
    // Replaces every occurrence; the search goes on after each inserted text,
    // so a replacement that contains the pattern is not replaced again.
    MString& ReplaceAll(const char* pattern, const char* replacement);
    MString& ReplaceAll(const MString& pattern, const MString& replacement);
    MString& ReplaceAll(const char* pattern, const MString& replacement);
    MString& ReplaceAll(const MString& pattern, const char* replacement);
    MString& ReplaceLast(const char* pattern, const char* replacement);
    MString& ReplaceLast(const MString& pattern, const MString& replacement);
    MString& ReplaceLast(const char* pattern, const MString& replacement);
    MString& ReplaceLast(const MString& pattern, const char* replacement);
    MString& Remove(const char* pattern) { return Replace(pattern, ""); }
    MString& Remove(const MString& pattern) { return Replace(pattern.Data(), ""); }
    MString& operator-=(const char* pattern) { return Remove(pattern); }
    MString& operator-=(const MString& pattern) { return Remove(pattern); }
    MString& RemoveAll(const char* pattern) { return ReplaceAll(pattern, ""); }
    MString& RemoveAll(const MString& pattern) { return ReplaceAll(pattern.Data(), ""); }
    MString& RemoveLast(const char* pattern) { return ReplaceLast(pattern, ""); }
    MString& RemoveLast(const MString& pattern) { return ReplaceLast(pattern.Data(), ""); }
    MString& Strip(char character, MStringStripLocation location);
    MString& Upper();
    MString& Lower();
    // A count of 0 or less takes the whole rest from the start.
    MString SubString(long start, long count) const;
    MString SubString(long count) const { return SubString(0, count); }

    MString GetBaseName() const;
    MString GetDirectoryName() const;
    MString& RemoveLastComponent();
    bool IsAbsoluteDirectory() const;
    bool IsRelativeDirectory() const { return !IsAbsoluteDirectory(); }

    // Writes one length byte and at most 255 characters; `pascal` holds 256 bytes.
    void Convert(unsigned char* pascal) const;
    void CreateFromPascalString(const unsigned char* pascal);

    // String resources ('TEXT'). The text of a resource is its data up to the
    // first zero byte, or the whole data when it holds none; false (the
    // string unchanged) when the resource or its data is missing.
    bool InitializeFromResource(const MResource* resource);
    // A new 'TEXT' resource (the caller's) holding this text and its ending
    // zero; null when it cannot be made.
    MResource* CreateStringResource(uint32_t resourceID, const char* description) const;

private:
    int Compare(const char* text) const;
    // Allocates at least `size` bytes holding the current text; false on failure.
    bool Reallocate(uint64_t size);
    // Appends `count` bytes (which may lie in this string's own buffer).
    void AppendBytes(const char* bytes, long count);
    // Puts `replacement` in place of the `patternLength` bytes at `at`.
    void SpliceAt(long at, long patternLength, const char* replacement);
    // Replace and ReplaceLast: the first or the last occurrence.
    MString& ReplaceOne(bool last, const char* pattern, const char* replacement);
    char PathSeparator() const;
    long LastSeparator() const;

    char* data = nullptr;
    int32_t length = 0;
    uint32_t capacity = 0;
    int32_t growthStep = kGrowthStep;
    int32_t allocationFailed = 0;
};

MString operator+(const MString& left, const MString& right);
MString operator+(const MString& left, const char* right);
MString operator+(const char* left, const MString& right);
MString operator-(const MString& left, const MString& right);
MString operator-(const MString& left, const char* right);
MString operator-(const char* left, const MString& right);
