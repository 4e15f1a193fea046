// The tag strings of dialog controls: what each run of tags stores and which
// result bits it returns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "DialogDefinition.h"

namespace {

// Runs DialogDefinition::ExtractProperties over tag strings and checks both the values stored and
// the bits returned. Parsed::Of gives the parser targets preset to marker values such as this one,
// so a target the parser left alone can be told from one it wrote. Each row of kCases pairs a
// string with its exact bits and a check function, and the parameterised test runs them one by
// one. Two plain tests cover null arguments and the signed number reader on its own.
constexpr double kUnset = -777.0;

// Every target of the parser, each starting at a value no tag gives.
struct Parsed
{
    // -1 is no font or justification the tags can select, so it marks both as unwritten.
    TextRendererFontType font = static_cast<TextRendererFontType>(-1);
    TextRendererJustification justification = static_cast<TextRendererJustification>(-1);
    OpenGLColor textColor{kUnset, kUnset, kUnset, kUnset};
    bool colorGiven = false;
    double highlight = kUnset, textAngle = kUnset, textScale = kUnset;
    OpenGLColor background{kUnset, kUnset, kUnset, kUnset};
    OpenGLColor border{kUnset, kUnset, kUnset, kUnset};
    long borderWidth = -1;
    double shadow = kUnset;
    // Image IDs are unsigned, so an ID that no case uses serves as their marker.
    unsigned long normalID = 7, overID = 7, clickID = 7, badgeID = 7;
    double scaling[3] = {kUnset, kUnset, kUnset};
    double darkening[3] = {kUnset, kUnset, kUnset};
    // The order follows the parser's arguments: xn is at 0, yn at 1, xo at 2 and yc at 5.
    double deltas[6] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
    double angles[3] = {kUnset, kUnset, kUnset};
    unsigned long bits = 0;

    static Parsed Of(const char* text)
    {
        Parsed p;
        // The targets are matched by position alone, and many share the type double*, so swapping
        // two would still compile and store values in the wrong field. The badge ID comes last,
        // apart from the other image IDs.
        p.bits = DialogDefinition::ExtractProperties(
            text, &p.font, &p.justification, &p.textColor, &p.colorGiven, &p.highlight, &p.textAngle, &p.textScale,
            &p.background, &p.border, &p.borderWidth, &p.shadow, &p.normalID, &p.overID, &p.clickID, &p.scaling[0],
            &p.scaling[1], &p.scaling[2], &p.darkening[0], &p.darkening[1], &p.darkening[2], &p.deltas[0],
            &p.deltas[1], &p.deltas[2], &p.deltas[3], &p.deltas[4], &p.deltas[5], &p.angles[0], &p.angles[1],
            &p.angles[2], &p.badgeID);
        return p;
    }
    // True when nothing at all was written.
    bool Untouched() const
    {
        // Comparing with a new object keeps the markers in one place for the enums. A field added
        // to Parsed needs its own term here to be covered.
        const Parsed fresh;
        return font == fresh.font && justification == fresh.justification && !colorGiven &&
               textColor.red == kUnset && highlight == kUnset && textAngle == kUnset && textScale == kUnset &&
               background.red == kUnset && border.red == kUnset && borderWidth == -1 && shadow == kUnset &&
               normalID == 7 && overID == 7 && clickID == 7 && badgeID == 7 && scaling[0] == kUnset &&
               darkening[0] == kUnset && deltas[0] == kUnset && deltas[1] == kUnset && angles[0] == kUnset;
    }
};

// Colour tags hold four two-character pairs, each divided by 99, and the last is a transparency:
// "12345678" gives 12/99, 34/99, 56/99 and alpha (99 - 78)/99 = 21/99. The tolerance allows for
// rounding in these divisions.
void ExpectColor(const OpenGLColor& color, double red, double green, double blue, double alpha)
{
    EXPECT_NEAR(color.red, red, 1e-12);
    EXPECT_NEAR(color.green, green, 1e-12);
    EXPECT_NEAR(color.blue, blue, 1e-12);
    EXPECT_NEAR(color.alpha, alpha, 1e-12);
}

struct TagCase
{
    // Also becomes the test's name, so it must stay unique after its punctuation and spaces turn
    // into underscores.
    const char* name;
    const char* text;
    // The complete expected result, so an extra bit fails the case as much as a missing one.
    unsigned long bits;
    std::function<void(const Parsed&)> check;
};

// The bits of all tags read are combined: tf gives 0x2, tj 0x4 and tc 0x8, together 0xE. In the
// clamping case "A0" counts as ('A' - '0') * 10 = 170 and is held at 99, while "/0" counts as -10
// and is held at 0.
const TagCase kCases[] = {
    {"font, justification and text colour", "<tf=b><tj=C><tc=99990000>", 0xE,
     [](const Parsed& p) {
         // Font letters are case-sensitive: b selects this font, while B selects the bold one.
         EXPECT_EQ(p.font, kOrvxBlueFont);
         EXPECT_EQ(p.justification, kJustifyCenter);
         ExpectColor(p.textColor, 1, 1, 0, 1);
         EXPECT_TRUE(p.colorGiven);
     }},
    {"background colour", "<bg=00002050>", 0x20,
     [](const Parsed& p) { ExpectColor(p.background, 0, 0, 20 / 99.0, 49 / 99.0); }},
    {"colour pairs", "<tc=12345678>", 0x8,
     [](const Parsed& p) { ExpectColor(p.textColor, 12 / 99.0, 34 / 99.0, 56 / 99.0, 21 / 99.0); }},
    {"colour characters that are not digits count by their code, clamped", "<bd=A0/09999>", 0x40,
     [](const Parsed& p) { ExpectColor(p.border, 1, 0, 99 / 99.0, 0); }},
    {"scale and angle of the normal image share a bit", "<sn=150><an=-90>", 0x1000,
     [](const Parsed& p) {
         // Scale is in percent and the angle in degrees, stored as radians. Both set 0x1000, so
         // the bit alone does not tell which tag was present.
         EXPECT_DOUBLE_EQ(p.scaling[0], 1.5);
         EXPECT_NEAR(p.angles[0], -std::numbers::pi / 2, 1e-12);
     }},
    {"signed number closed by >", "<xn=-12><yn=5>", 0xC0000,
     [](const Parsed& p) {
         EXPECT_EQ(p.deltas[0], -12.0);
         EXPECT_EQ(p.deltas[1], 5.0);
     }},
    {"signed number without >", "<xn=-12<yn=5>", 0xC0000,
     [](const Parsed& p) {
         // The number ends at the '<' without consuming it, so the next tag is still read from its
         // start.
         EXPECT_EQ(p.deltas[0], -12.0);
         EXPECT_EQ(p.deltas[1], 5.0);
     }},
    {"signed number wraps in 16 bits", "<xo=40000>", 0x100000,
     [](const Parsed& p) { EXPECT_EQ(p.deltas[2], static_cast<double>(static_cast<int16_t>(40000))); }},
    {"signed number with no digit is 0", "<yc=+>", 0x800000, [](const Parsed& p) { EXPECT_EQ(p.deltas[5], 0.0); }},
    {"normal image and badge", "<in=55006><ib=53067>", 0x8000200,
     [](const Parsed& p) {
         EXPECT_EQ(p.normalID, 55006u);
         EXPECT_EQ(p.badgeID, 53067u);
         // No io tag was given, so the over ID keeps its marker; the parser itself does not copy
         // the normal ID.
         EXPECT_EQ(p.overID, 7u);
     }},
    {"a seventh digit of a resource ID is skipped", "<io=1234567>", 0x400,
     [](const Parsed& p) { EXPECT_EQ(p.overID, 123456u); }},
    {"highlight and shadow", "<th=5><sd=2>", 0x180,
     [](const Parsed& p) {
         // The highlight digit counts tenths, while the shadow digit is used as whole units.
         EXPECT_DOUBLE_EQ(p.highlight, 0.5);
         EXPECT_EQ(p.shadow, 2.0);
     }},
    {"border width shares the highlight bit", "<bw=3>", 0x80,
     [](const Parsed& p) {
         EXPECT_EQ(p.borderWidth, 3);
         // The border width sets 0x80 just as a highlight does, so a caller that sees the bit must
         // look at the values to know which was given.
         EXPECT_EQ(p.highlight, kUnset);
     }},
    {"a digit below '0' becomes 0", "<sd=!>", 0x100, [](const Parsed& p) { EXPECT_EQ(p.shadow, 0.0); }},
    {"text angle and scale", "<ta=45><ts=-50>", 0x30000000,
     [](const Parsed& p) {
         EXPECT_NEAR(p.textAngle, std::numbers::pi / 4, 1e-12);
         // The scale is signed, so -50 percent becomes -0.5.
         EXPECT_DOUBLE_EQ(p.textScale, -0.5);
     }},
    {"darkenings", "<dn=5><do=-3><dc=10>", 0x38000,
     [](const Parsed& p) {
         // Darkenings are in tenths and may have a sign and more than one digit: 10 gives 1.0.
         EXPECT_DOUBLE_EQ(p.darkening[0], 0.5);
         EXPECT_DOUBLE_EQ(p.darkening[1], -0.3);
         EXPECT_DOUBLE_EQ(p.darkening[2], 1.0);
     }},
    {"font letters map to font types", "<tf=3>", 0x2, [](const Parsed& p) { EXPECT_EQ(p.font, kMiniOrangeFont); }},
    {"an unknown font letter stops at once", "<tf=Z><tj=C>", 0, [](const Parsed& p) { EXPECT_TRUE(p.Untouched()); }},
    {"an unknown justification letter stops", "<tj=X>", 0, [](const Parsed& p) { EXPECT_TRUE(p.Untouched()); }},
    {"plain text after a tag stops the parse", "<tj=C>Hello<tf=b>", 0x4,
     [](const Parsed& p) {
         // Values stored before the parse stops are kept, but the font tag after "Hello" is never
         // reached.
         EXPECT_EQ(p.justification, kJustifyCenter);
         EXPECT_EQ(p.font, static_cast<TextRendererFontType>(-1));
     }},
    {"plain text first", "Hello <tj=C>", 0, [](const Parsed& p) { EXPECT_TRUE(p.Untouched()); }},
    {"empty text", "", 0, [](const Parsed& p) { EXPECT_TRUE(p.Untouched()); }},
    {"an unknown first tag", "<zz=1><tj=C>", 0, [](const Parsed& p) { EXPECT_TRUE(p.Untouched()); }},
    {"a colour cut short by the end", "<tj=R><tc=1234", 0x4,
     [](const Parsed& p) {
         EXPECT_EQ(p.justification, kJustifyRight);
         // Four of the eight colour characters are missing, so neither the colour nor its flag is
         // written and the bit 0x8 is absent.
         EXPECT_FALSE(p.colorGiven);
         EXPECT_EQ(p.textColor.red, kUnset);
     }},
    {"a tag without its letter at the end", "<tf=", 0, [](const Parsed& p) { EXPECT_TRUE(p.Untouched()); }},
    {"a tag cut inside its name", "<tj=L><t", 0x4, [](const Parsed& p) { EXPECT_EQ(p.justification, kJustifyLeft); }},
    {"a closing character may be missing at the very end", "<th=7", 0x80,
     [](const Parsed& p) { EXPECT_NEAR(p.highlight, 0.7, 1e-12); }},
};

// Holds no state of its own; it exists to give TEST_P its parameter type.
class DialogTagParserTest : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(DialogTagParserTest, StoresValuesAndReturnsBits)
{
    const TagCase& c = GetParam();
    const Parsed p = Parsed::Of(c.text);
    // A mismatch here does not end the test, so the value check still runs and reports as well.
    EXPECT_EQ(p.bits, c.bits) << c.text;
    c.check(p);
}

INSTANTIATE_TEST_SUITE_P(Tags, DialogTagParserTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TagCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "empty text" becomes "empty_text". The cast matters
                             // because isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* at = info.param.name; *at != 0; ++at)
                                 name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                             return name;
                         });

// The parameterised cases run under the prefix Tags/, so this plain test can use the same suite
// name without a clash.
TEST(DialogTagParserTest, NoTextAndNoTargetsAreHarmless)
{
    // Null text returns no bits. For the call below, 0x4000A is 0x2 for tf, 0x8 for tc and 0x40000
    // for xn.
    EXPECT_EQ(Parsed::Of(nullptr).bits, 0u);
    // Null targets: the values are read and dropped, the bits still come back.
    EXPECT_EQ(DialogDefinition::ExtractProperties("<tf=b><tc=99990000><xn=4>", nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr),
              0x4000Aul);
}

// The consumed count covers the sign, the digits and a closing '>', but not another character that
// ends the number: "-12>x" uses 4 and "35<" uses 2. A lone '>' is consumed too and gives the value
// 0.
TEST(DialogTagParserTest, SignedShortCountsWhatItReads)
{
    struct
    {
        const char* text;
        int16_t value;
        int16_t consumed;
    } cases[] = {{"-12>x", -12, 4}, {"+7", 7, 2}, {"35<", 35, 2}, {">", 0, 1}, {"", 0, 0}, {"-32768>", -32768, 7}};
    for (const auto& c : cases)
    {
        // Starts at a count the reader cannot return, so the empty text shows that 0 is really
        // written.
        int16_t consumed = -1;
        EXPECT_EQ(DialogDefinition::ExtractSignedShortProperty(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
}

} // namespace
