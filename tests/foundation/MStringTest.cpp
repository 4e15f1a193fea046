/*
 * Pins down the exact behaviour of MString: buffer growth, editing, comparison, searching,
 * replacing, patterns, hashing, paths, and conversion to and from Pascal strings and resources.
 * Most tests build a string, apply one operation and compare the resulting text with a literal,
 * often from a table of cases with the edge cases among them. Capacities are checked as exact
 * numbers, so a change to the growth rule shows up here even when the texts stay right. The tests
 * share nothing but a small helper that copies a string's text.
 */
#include "LogCapture.h"
#include "MResource.h"
#include "MString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Copies up to the first zero byte, so tests that care about zeros inside the buffer compare raw
// bytes or lengths instead.
std::string Text(const MString& s)
{
    return std::string(s.Data());
}

TEST(MStringGrowth, CapacitiesFollowTheGrowthRule)
{
    MString empty;
    // An empty string starts with 128 bytes; one built from a text or a reserved length gets that
    // length plus 16, as the next two cases show.
    EXPECT_EQ(empty.Capacity(), 128u);
    EXPECT_EQ(empty.Length(), 0);

    MString fromText("hello");
    EXPECT_EQ(fromText.Capacity(), 5u + 16u);

    MString reserved(50L);
    EXPECT_EQ(reserved.Capacity(), 66u);
    EXPECT_EQ(reserved.Length(), 0);

    std::string long200(200, 'x');
    MString assigned;
    assigned.Assign(long200.c_str());
    // 200 characters and a terminator need 201 bytes; 201 / 128 is 1, so the result is 128 * 2 +
    // 16.
    EXPECT_EQ(assigned.Capacity(), 272u); // 128 * (201 / 128 + 1) + 16
    EXPECT_EQ(Text(assigned), long200);

    // A text that fits is assigned in place and the buffer never shrinks.
    assigned = "short";
    EXPECT_EQ(assigned.Capacity(), 272u);
    EXPECT_EQ(Text(assigned), "short");
}

TEST(MStringGrowth, AddKeepsSixteenSpareBytes)
{
    MString s;
    s = "0123456789";
    s.Add(std::string(100, 'a').c_str()); // 10 + 100 + 16 = 126 < 128
    EXPECT_EQ(s.Capacity(), 128u);
    EXPECT_EQ(s.Length(), 110);

    MString t;
    t = "0123456789";
    t.Add(std::string(102, 'b').c_str()); // 10 + 102 + 16 = 128, not below 128
    // The growth rule is fed the 128 with the spare bytes in it: 128 * (128 / 128 + 1) + 16 = 272.
    // The bare text with its terminator, 113 bytes, would have given 144.
    EXPECT_EQ(t.Capacity(), 272u);
    EXPECT_EQ(t.Length(), 112);
    EXPECT_EQ(Text(t), "0123456789" + std::string(102, 'b'));
}

TEST(MStringGrowth, CopyAndCloneKeepTheSourceCapacity)
{
    // 500 + 16 = 516. The short text assigned next leaves that buffer in place, and both ways of
    // copying take over its size instead of shrinking to fit three characters.
    MString source(500L);
    source = "abc";
    MString copy(source);
    MString clone = source.Clone();
    EXPECT_EQ(copy.Capacity(), 516u);
    EXPECT_EQ(clone.Capacity(), 516u);
    EXPECT_EQ(Text(copy), "abc");
    EXPECT_EQ(Text(clone), "abc");
}

TEST(MStringGrowth, ResizeTruncateAndRemeasure)
{
    MString s("abc");
    s.Resize(10L); // not above the capacity of 19: nothing
    EXPECT_EQ(s.Capacity(), 19u);
    // Unlike the constructor, Resize takes the number as the exact capacity and adds no spare
    // bytes.
    s.Resize(300L);
    EXPECT_EQ(s.Capacity(), 300u);
    EXPECT_EQ(Text(s), "abc");

    // Past the text but inside the buffer: the gap is zero bytes.
    s.Truncate(8);
    EXPECT_EQ(s.Length(), 8);
    // Nine bytes: the new length of 8 and the terminator after it.
    EXPECT_EQ(std::memcmp(s.Data(), "abc\0\0\0\0\0", 9), 0);
    // A length equal to the capacity is refused too, since the terminator needs the last byte.
    s.Truncate(300); // not below the capacity: nothing
    EXPECT_EQ(s.Length(), 8);
    s.Truncate(1);
    EXPECT_EQ(Text(s), "a");

    // A caller filled the whole buffer directly: the length stops at capacity - 1.
    MString filled(4L); // capacity 20
    // Overwrites the terminator as well, so the length the string remembers no longer fits its
    // buffer.
    std::memset(filled.Buffer(), 'z', filled.Capacity());
    // Without an argument Resize measures the buffer again and ends the text within it; code that
    // writes through Buffer has to call it afterwards.
    filled.Resize();
    EXPECT_EQ(filled.Length(), 19);
    EXPECT_EQ(Text(filled), std::string(19, 'z'));

    std::strcpy(filled.Buffer(), "xy");
    filled.Resize();
    EXPECT_EQ(filled.Length(), 2);
}

TEST(MStringEditing, AddInsertSetAndIndexing)
{
    MString s("abc");
    // The second argument is an upper limit on the characters taken.
    s.Add("defgh", 2);
    EXPECT_EQ(Text(s), "abcde");
    s.Add("xy", 5); // the text is shorter than n: all of it
    EXPECT_EQ(Text(s), "abcdexy");
    // Adding a zero character does nothing. Were it stored, the "!" after it would lie behind the
    // end of the text.
    s.Add('\0');
    s.Add('!');
    EXPECT_EQ(Text(s), "abcdexy!");
    s.Add(s); // appending a string to itself changes nothing
    EXPECT_EQ(Text(s), "abcdexy!");

    MString t("world");
    t.Insert(0, "hello ");
    // Positions outside the text are moved to the nearer end: -4 inserts at the start and 100 at
    // the end.
    t.Insert(-4, "[");
    t.Insert(100, "]");
    EXPECT_EQ(Text(t), "[hello world]");
    // The inserted text lies in the very buffer whose tail has to move to make room, so it must
    // survive that move unchanged. Here "hello world]" goes in after "[he".
    t.Insert(3, t.Data() + 1); // a text taken from the string itself
    EXPECT_EQ(Text(t), "[he" + std::string("hello world]") + "llo world]");

    MString u("abcdef");
    u.Set(1, 'B');
    // Index 6 is the terminator's place in a text of six characters. Writes there or before the
    // start are ignored.
    u.Set(6, 'X');
    u.Set(-1, 'X');
    // X and Y land on indexes 4 and 5; Z would make the text longer and is dropped.
    u.Set(4, "XYZ"); // stops at the current length
    EXPECT_EQ(Text(u), "aBcdXY");
    EXPECT_EQ(u[0], 'a');
    EXPECT_EQ(u[5], 'Y');
    // Reading at the length or at a negative index yields a zero character.
    EXPECT_EQ(u[6], '\0');
    EXPECT_EQ(u[-1], '\0');

    MString c("abc");
    c.Clear();
    EXPECT_EQ(c.Length(), 0);
    EXPECT_EQ(Text(c), "");
}

TEST(MStringEditing, OperatorsBuildNewStrings)
{
    MString a("abc"), b("b");
    EXPECT_EQ(Text(a + b), "abcb");
    EXPECT_EQ(Text(a + "d"), "abcd");
    EXPECT_EQ(Text("z" + a), "zabc");
    // Unlike Add on the string itself, the operator does double the text.
    EXPECT_EQ(Text(a + a), "abcabc");
    EXPECT_EQ(Text(a - b), "ac");
    // Subtraction removes the first match and no more.
    EXPECT_EQ(Text(MString("abab") - "ab"), "ab");
    EXPECT_EQ(Text("xyz" - MString("q")), "xyz");
    a -= "c";
    EXPECT_EQ(Text(a), "ab");
}

TEST(MStringCompare, BytesCompareUnsigned)
{
    // The order field gives the expected sign, from which all six operators are checked, half of
    // them against a plain text. Byte 0x80 must sort after "a": compared as signed characters it
    // would be negative and come first.
    struct Case { const char* left; const char* right; int order; };
    const Case cases[] = {
        {"abc", "abd", -1}, {"abc", "abc", 0}, {"ab", "abc", -1}, {"b", "abc", 1},
        {"\x80", "a", 1},   {"", "", 0},       {"", "a", -1},    {"Z", "a", -1},
    };
    for (const Case& c : cases)
    {
        MString left(c.left), right(c.right);
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        EXPECT_EQ(left < right, c.order < 0);
        EXPECT_EQ(left <= c.right, c.order <= 0);
        EXPECT_EQ(left > right, c.order > 0);
        EXPECT_EQ(left >= c.right, c.order >= 0);
        EXPECT_EQ(left == right, c.order == 0);
        EXPECT_EQ(left != c.right, c.order != 0);
    }
}

TEST(MStringSearch, IndexReverseIndexAndCount)
{
    // Matches may overlap: "aa" occurs in "aaaa" at 0, 1 and 2, so the count is 3 and the last
    // index 2. An empty pattern is never found, even though every text could be said to contain
    // it.
    struct Case { const char* text; const char* pattern; long index; long reverse; long count; };
    const Case cases[] = {
        {"aaa", "aa", 0, 1, 2},
        {"aaaa", "aa", 0, 2, 3},
        {"hello world", "o", 4, 7, 2},
        {"hello", "xyz", -1, -1, 0},
        {"hello", "", -1, -1, 0},
        {"", "a", -1, -1, 0},
        {"abcabc", "abc", 0, 3, 2},
    };
    for (const Case& c : cases)
    {
        MString s(c.text);
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        EXPECT_EQ(s.Index(c.pattern), c.index);
        EXPECT_EQ(s.ReverseIndex(c.pattern), c.reverse);
        EXPECT_EQ(s.Count(c.pattern), c.count);
        EXPECT_EQ(s.Index(MString(c.pattern)), c.index);
    }
    MString s("hello");
    // A null pattern counts as not found.
    EXPECT_EQ(s.Index(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(s.Count(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(s.Count('l'), 2);
    // An empty string counts as white, as there is no character to say otherwise.
    EXPECT_TRUE(MString("").IsWhite());
    EXPECT_TRUE(MString(" \t\r\n\v\f").IsWhite());
    EXPECT_FALSE(MString("  x ").IsWhite());
}

TEST(MStringReplace, FirstAllAndLast)
{
    // The last three fields are the results of replacing the first match, all matches and the last
    // one. An empty pattern changes nothing in any of them.
    struct Case { const char* text; const char* pattern; const char* replacement; const char* first; const char* all; const char* last; };
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b-c", "a+b+c", "a-b+c"},
        {"a-b-c", "-", "", "ab-c", "abc", "a-bc"},
        {"abc", "x", "y", "abc", "abc", "abc"},
        {"abc", "", "y", "abc", "abc", "abc"},
        {"abcabc", "abc", "X", "Xabc", "XX", "abcX"},
        // A replacement that holds the pattern is not replaced again: the search
        // goes on after the inserted text, so these end.
        {"aaa", "a", "aa", "aaaa", "aaaaaa", "aaaa"},
        {"x.y.z", ".", "..", "x..y.z", "x..y..z", "x.y..z"},
        {"path", "path", "path/path", "path/path", "path/path", "path/path"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " -> " + c.replacement);
        // Three separate copies, since each call changes its string in place.
        MString first(c.text), all(c.text), last(c.text);
        first.Replace(c.pattern, c.replacement);
        all.ReplaceAll(c.pattern, c.replacement);
        last.ReplaceLast(c.pattern, c.replacement);
        EXPECT_EQ(Text(first), c.first);
        EXPECT_EQ(Text(all), c.all);
        EXPECT_EQ(Text(last), c.last);
        // The form that takes MString arguments must agree with the one for plain texts.
        MString allForms(c.text);
        allForms.ReplaceAll(MString(c.pattern), MString(c.replacement));
        EXPECT_EQ(Text(allForms), c.all);
    }
}

TEST(MStringReplace, MissingReplacementAndSelfReferenceChangeNothingUnsafe)
{
    MString s("a-b");
    // A null replacement means no change; to delete a match, pass an empty text or use the Remove
    // methods.
    s.Replace("-", nullptr);
    s.ReplaceAll("-", nullptr); // would never end if it tried
    s.ReplaceLast("-", nullptr);
    s.ReplaceAll(nullptr, "x");
    EXPECT_EQ(Text(s), "a-b");

    // Pattern and replacement taken from the string's own buffer.
    MString t("ab-ab");
    // The pattern is "ab" and the replacement "ab-ab", both pointing into the buffer being
    // rewritten. Each must keep its first value throughout: the two matches then give "ab-ab"
    // twice, joined by the original dash.
    t.ReplaceAll(t.Data() + 3, t.Data());
    EXPECT_EQ(Text(t), "ab-ab-ab-ab");

    MString r("one two one");
    r.RemoveAll("one");
    EXPECT_EQ(Text(r), " two ");
    MString l("one two one");
    l.RemoveLast(MString("one"));
    EXPECT_EQ(Text(l), "one two ");
}

TEST(MStringEditing, StripCaseAndSubString)
{
    struct StripCase { const char* text; MString::MStringStripLocation where; const char* result; };
    // A text made up of nothing but the stripped character ends up empty, and stripping an empty
    // text is allowed.
    const StripCase strips[] = {
        {"--ab--", MString::MStringStripLeading, "ab--"},
        {"--ab--", MString::MStringStripTrailing, "--ab"},
        {"--ab--", MString::MStringStripBoth, "ab"},
        {"----", MString::MStringStripBoth, ""},
        {"", MString::MStringStripBoth, ""},
        {"ab", MString::MStringStripBoth, "ab"},
    };
    for (const StripCase& c : strips)
    {
        MString s(c.text);
        s.Strip('-', c.where);
        EXPECT_EQ(Text(s), c.result) << c.text << " " << c.where;
        // The stored length has to follow the new text.
        EXPECT_EQ(s.Length(), static_cast<long>(std::strlen(c.result)));
    }

    // Case changes touch ASCII letters alone; the byte 0x8A, a letter in Mac Roman, stays as it
    // is.
    MString mixed("aZ09\x8A!z");
    EXPECT_EQ(Text(MString(mixed).Upper()), "AZ09\x8A!Z");
    EXPECT_EQ(Text(MString(mixed).Lower()), "az09\x8A!z");

    struct SubCase { long start; long count; const char* result; };
    // A count of zero or less means up to the end. A negative start is moved to 0 without
    // shortening the count, so {-3, 2} gives "ab". A start at the end gives an empty text, and a
    // count that is too large stops at the end.
    const SubCase subs[] = {
        {2, 0, "cdef"}, {6, 1, ""}, {-3, 2, "ab"}, {1, 3, "bcd"}, {4, 10, "ef"}, {0, -5, "abcdef"},
    };
    MString text("abcdef");
    for (const SubCase& c : subs)
        EXPECT_EQ(Text(text.SubString(c.start, c.count)), c.result) << c.start << "," << c.count;
    // With one argument the number is a count from the start, not a starting position, so the
    // result is "abc" and not "def".
    EXPECT_EQ(Text(text.SubString(3)), "abc");
}

TEST(MStringPattern, WholeStringPatterns)
{
    struct Case { const char* pattern; const char* text; bool match; };
    // The pattern has to cover the whole text, so "/U/L/L" fails on "Abcd". A slash gives the next
    // character its special meaning: "/U", "/L" and "/N" take an upper case letter, a lower case
    // letter and a digit, "/." any character, "//" a slash. Before a character without such a
    // meaning, as in "/x", it stands for that character itself. A slash at the very end has
    // nothing to apply to and makes the match fail.
    const Case cases[] = {
        {"/U/L/L", "Abc", true},   {"/U/L/L", "Abcd", false}, {"/U/L/L", "ABc", false},
        {"a/.c", "abc", true},     {"a/.c", "a/c", true},     {"/N/N//", "42/", true},
        {"abc/", "abc/", false},   {"", "", true},            {"", "a", false},
        {"/A/C", "x9", true},      {"/A/C", "9x", false},     {"/x", "x", true},
        {"/N", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MString(c.text).HasPattern(c.pattern), c.match) << c.pattern << " on " << c.text;
    EXPECT_FALSE(MString("abc").HasPattern(static_cast<const char*>(nullptr)));
}

TEST(MStringPattern, TracesItsVerdict)
{
    // Has to exist before the calls whose messages it is to hold.
    LogCapture log;
    EXPECT_TRUE(MString("Abc").HasPattern("/U/L/L"));
    EXPECT_FALSE(MString("a").HasPattern(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(log.Contains("PATTERNS MATCH"));
    // The "b" of "Abc", tested against the first "/L".
    EXPECT_TRUE(log.Contains("Character <b> IS in range [a-z]"));
    EXPECT_TRUE(log.Contains("The input text pointer is NULL."));
    EXPECT_TRUE(log.Contains("ERROR: Function ended unsuccessfully."));
}

TEST(MStringHash, WeightsSaturateAndBytesAreMasked)
{
    EXPECT_EQ(MString("").Hash(), 0u);
    EXPECT_EQ(MString("a").Hash(), 97u);
    // The last character has weight 1 and each one before it twice the weight of its neighbour,
    // which gives 292 here.
    EXPECT_EQ(MString("ab").Hash(), 97u * 2 + 98u);
    EXPECT_EQ(MString("\xE1").Hash(), 0x61u); // the top bit is dropped
    // 33 characters: the first two weights (2^32, 2^31) both count as 2147483647.
    std::string text(33, '\x01');
    // The sum is meant to wrap at 32 bits: 4294967294 for the two capped weights plus 2147483647
    // for the rest leaves 2147483645.
    uint32_t expected = 2u * 2147483647u;
    for (int power = 30; power >= 0; --power)
        expected += 1u << power;
    EXPECT_EQ(MString(text.c_str()).Hash(), expected);
}

TEST(MStringPath, NamesAndSeparators)
{
    struct Case { const char* path; const char* base; const char* directory; const char* removed; bool absolute; };
    // Both "/" and ":" separate parts. A leading colon makes a path relative, while one after a
    // first name makes it absolute; with slashes it is the leading one that makes it absolute. A
    // name with no separator counts as absolute and is returned whole by all three operations.
    // GetDirectoryName and RemoveLastComponent differ at the edges: for "/name" the first keeps
    // the whole path and the second leaves nothing, and for "dir/" they give "" and "dir".
    const Case cases[] = {
        {"/usr/local/bin", "bin", "/usr/local", "/usr/local", true},
        {"Disk:Folder:File", "File", "Disk:Folder", "Disk:Folder", true},
        {":Folder:File", "File", ":Folder", ":Folder", false},
        {"/name", "name", "/name", "", true},
        {"dir/", "", "", "dir", false},
        {"plain", "plain", "plain", "plain", true},
        {"", "", "", "", true},
        {"a/b", "b", "a", "a", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        MString path(c.path);
        EXPECT_EQ(Text(path.GetBaseName()), c.base);
        EXPECT_EQ(Text(path.GetDirectoryName()), c.directory);
        EXPECT_EQ(path.IsAbsoluteDirectory(), c.absolute);
        EXPECT_EQ(path.IsRelativeDirectory(), !c.absolute);
        // Comes last because it changes the path the other checks read.
        path.RemoveLastComponent();
        EXPECT_EQ(Text(path), c.removed);
    }
}

TEST(MStringPascal, LengthPrefixedConversions)
{
    unsigned char pascal[256];
    std::string longText(300, 'q');
    // The character at index 254 is the last one that fits; behind the length byte it lands at
    // index 255.
    longText[254] = 'E';
    MString(longText.c_str()).Convert(pascal);
    EXPECT_EQ(pascal[0], 255);
    EXPECT_EQ(pascal[255], 'E');

    MString("Caf\x8E").Convert(pascal);
    // The byte above ASCII counts as one character and survives the trip back.
    EXPECT_EQ(pascal[0], 4);
    MString back;
    back.CreateFromPascalString(pascal);
    EXPECT_EQ(Text(back), "Caf\x8E");

    const unsigned char empty[1] = {0};
    back.CreateFromPascalString(empty);
    EXPECT_EQ(back.Length(), 0);

    // A full-length source has no terminator, so the length byte alone says where it ends. Its 255
    // characters also need more than the 128 bytes an empty string starts with.
    unsigned char full[256];
    full[0] = 255;
    std::memset(full + 1, 'w', 255);
    back.CreateFromPascalString(full);
    EXPECT_EQ(Text(back), std::string(255, 'w'));
}

TEST(MStringResource, AStringResourceHoldsTheTextAndItsEndAndReadsBackTheSame)
{
    MString text("Orvex scenario");
    // The caller owns the new resource, hence the smart pointer.
    std::unique_ptr<MResource> made(text.CreateStringResource(1001, "Author"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetResourceType(), FourCharCode("TEXT"));
    EXPECT_EQ(made->GetResourceID(), 1001u);
    EXPECT_EQ(made->GetResourceDescription(), "Author");
    // Fourteen characters and the terminator, which the next check finds at index 14.
    ASSERT_EQ(made->GetResourceLength(), 15u);
    EXPECT_EQ(made->GetResourceDataPointer()[14], 0);
    // Starts with other content to show that reading replaces it instead of adding to it.
    MString back("old text");
    ASSERT_TRUE(back.InitializeFromResource(made.get()));
    EXPECT_EQ(back, "Orvex scenario");

    // A description may be null, and an empty string still stores its terminator, which makes one
    // byte.
    std::unique_ptr<MResource> empty(MString().CreateStringResource(1002, nullptr));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetResourceLength(), 1u);
    ASSERT_TRUE(back.InitializeFromResource(empty.get()));
    EXPECT_EQ(back.Length(), 0);
}

TEST(MStringResource, AStoredTextEndsAtItsFirstZeroOrAtTheEndOfTheData)
{
    struct Case
    {
        std::string bytes;
        const char* text;
    } const cases[] = {
        {std::string("Name\0junk", 9), "Name"},
        {std::string("NoEnd", 5), "NoEnd"},
        {std::string("\0", 1), ""},
    };
    for (const Case& c : cases)
    {
        MResource resource;
        ASSERT_TRUE(resource.CreateResource(FourCharCode("TEXT"), 1000, "t", uint32_t(c.bytes.size()),
                                            c.bytes.data()));
        MString read;
        ASSERT_TRUE(read.InitializeFromResource(&resource));
        EXPECT_EQ(read, c.text);
    }
    MString kept("kept");
    // Reading fails for a null resource and for one that was never given data, and in both cases
    // the string keeps its old text.
    EXPECT_FALSE(kept.InitializeFromResource(nullptr));
    MResource blank;
    EXPECT_FALSE(kept.InitializeFromResource(&blank));
    EXPECT_EQ(kept, "kept");
}

} // namespace
