/*
 * Turns stored dialog records into the DialogControl table the dialog runtime works with. A build
 * goes from the resource file, or from records already in memory, through StartBuild, which clears
 * the old table and obtains the sprite manager and display control, and then BuildControl runs
 * once per record. BuildControl lays down defaults by control kind, lets ExtractProperties
 * overwrite them from the control's tag text, and then resolves images, places text and localizes
 * the caption. The initialized flag becomes 1 only after the whole table is built, so a failed
 * build leaves it 0 with an empty table.
 */
#include "DialogDefinition.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "DialogResource.h"
#include "DisplayControl.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "SingletonLookup.h"
#include "SpriteImage.h"
#include "SpriteManager.h"

namespace {

// How a tag's value is written.
enum class ValueForm
{
    fontLetter,    // one letter of kFontLetters, then ">"
    justification, // "L", "C" or "R", then ">"
    color,         // RRGGBBTT, then ">"
    digit,         // one digit, then ">"
    signedNumber,  // optional sign, digits, optional ">"
    resourceID,    // up to six counted digits, then ">"
};

// What a tag's value becomes.
enum class Target
{
    fontType, justification, textColor, textHighlight, textAngle, textScale, backgroundColor, borderColor,
    borderWidth, shadowDistance, imageNormal, imageOver, imageClick, normalScaling, overScaling, clickScaling,
    normalDarkening, overDarkening, clickDarkening, normalDeltaX, normalDeltaY, overDeltaX, overDeltaY,
    clickDeltaX, clickDeltaY, normalAngle, overAngle, clickAngle, badge,
};

// One row of the tag language: the text to match, how its value is read, where the value goes and
// which bit reports it. A new tag needs a row here, plus a case in NumberTarget or IDTarget if it
// brings a new number or image target.
struct DialogTag
{
    // Four characters and the NUL. The parser compares just the four, so each tag has to be
    // exactly that long.
    char name[5];
    ValueForm form;
    Target target;
    // Lets the texts hold whole numbers: with 0.01, "<ts=150>" stores a scale of 1.5. The border
    // width, colours, letters and resource IDs are stored without it.
    double factor; // a number's value is multiplied by it
    // Joined into the result of ExtractProperties once the value has been read.
    unsigned long bit;
};

// Angles are written in whole degrees and stored in radians, so "<ta=90>" stores about 1.571.
constexpr double kDegrees = std::numbers::pi / 180.0;

// In the order in which they are tried at each position.
constexpr DialogTag kDialogTags[] = {
    {"<tf=", ValueForm::fontLetter, Target::fontType, 1.0, kFontTypeBit},
    {"<tj=", ValueForm::justification, Target::justification, 1.0, kJustificationBit},
    {"<tc=", ValueForm::color, Target::textColor, 1.0, kTextColorBit},
    {"<th=", ValueForm::digit, Target::textHighlight, 0.1, kTextHighlightBit},
    {"<ta=", ValueForm::signedNumber, Target::textAngle, kDegrees, kTextAngleBit},
    {"<ts=", ValueForm::signedNumber, Target::textScale, 0.01, kTextScaleBit},
    {"<bg=", ValueForm::color, Target::backgroundColor, 1.0, kBackgroundColorBit},
    {"<bd=", ValueForm::color, Target::borderColor, 1.0, kBorderColorBit},
    {"<bw=", ValueForm::digit, Target::borderWidth, 1.0, kTextHighlightBit},
    {"<sd=", ValueForm::digit, Target::shadowDistance, 1.0, kShadowDistanceBit},
    {"<in=", ValueForm::resourceID, Target::imageNormal, 1.0, kImageNormalBit},
    {"<io=", ValueForm::resourceID, Target::imageOver, 1.0, kImageOverBit},
    {"<ic=", ValueForm::resourceID, Target::imageClick, 1.0, kImageClickBit},
    {"<sn=", ValueForm::signedNumber, Target::normalScaling, 0.01, kNormalScalingBit},
    {"<so=", ValueForm::signedNumber, Target::overScaling, 0.01, kOverScalingBit},
    {"<sc=", ValueForm::signedNumber, Target::clickScaling, 0.01, kClickScalingBit},
    {"<dn=", ValueForm::signedNumber, Target::normalDarkening, 0.1, kNormalDarkeningBit},
    {"<do=", ValueForm::signedNumber, Target::overDarkening, 0.1, kOverDarkeningBit},
    {"<dc=", ValueForm::signedNumber, Target::clickDarkening, 0.1, kClickDarkeningBit},
    {"<xn=", ValueForm::signedNumber, Target::normalDeltaX, 1.0, kNormalDeltaXBit},
    {"<yn=", ValueForm::signedNumber, Target::normalDeltaY, 1.0, kNormalDeltaYBit},
    {"<xo=", ValueForm::signedNumber, Target::overDeltaX, 1.0, kOverDeltaXBit},
    {"<yo=", ValueForm::signedNumber, Target::overDeltaY, 1.0, kOverDeltaYBit},
    {"<xc=", ValueForm::signedNumber, Target::clickDeltaX, 1.0, kClickDeltaXBit},
    {"<yc=", ValueForm::signedNumber, Target::clickDeltaY, 1.0, kClickDeltaYBit},
    {"<an=", ValueForm::signedNumber, Target::normalAngle, kDegrees, kNormalScalingBit},
    {"<ao=", ValueForm::signedNumber, Target::overAngle, kDegrees, kOverScalingBit},
    {"<ac=", ValueForm::signedNumber, Target::clickAngle, kDegrees, kClickScalingBit},
    {"<ib=", ValueForm::resourceID, Target::badge, 1.0, kImageBadgeBit},
};

struct FontLetter
{
    char letter;
    TextRendererFontType font;
};
// Case matters: 'B' and 'b' choose different fonts. 'M' and '1' are two spellings of the same one.
constexpr FontLetter kFontLetters[] = {
    {'B', kBoldFont},      {'L', kLargeFont},     {'C', kMachineFont},    {'R', kMicroFont},
    {'G', kMegaFont},      {'b', kOrvxBlueFont},  {'g', kOrvxGreenFont},  {'o', kOrvxOrangeFont},
    {'M', kMiniBlueFont},  {'1', kMiniBlueFont},  {'2', kMiniGreenFont},  {'3', kMiniOrangeFont},
};

// Every target of the parser, in one place.
struct PropertyTargets
{
    TextRendererFontType* fontType;
    TextRendererJustification* justification;
    OpenGLColor* textColor;
    // Set to true when a text colour tag is read and otherwise left alone, so the caller has to
    // initialize it.
    bool* textColorGiven;
    double* textHighlight;
    double* textAngle;
    double* textScale;
    OpenGLColor* backgroundColor;
    OpenGLColor* borderColor;
    long* borderWidth;
    double* shadowDistance;
    unsigned long* imageNormalID;
    unsigned long* imageOverID;
    unsigned long* imageClickID;
    // This array, the darkening and the angles are indexed by image state: 0 normal, 1 over, 2
    // click. NumberTarget and the initializer in ExtractProperties both depend on that order.
    double* scaling[3];
    double* darkening[3];
    // X and Y alternate within each state: normal X, normal Y, over X, over Y, click X, click Y.
    double* deltas[6];
    double* angles[3];
    unsigned long* badgeID;
};

template <typename T>
void Store(T* target, T value)
{
    // A caller may pass null for a property it does not want. The tag is still consumed and its
    // bit still reported.
    if (target != nullptr)
        *target = value;
}

double* NumberTarget(const PropertyTargets& targets, Target target)
{
    switch (target)
    {
    case Target::textHighlight: return targets.textHighlight;
    case Target::textAngle: return targets.textAngle;
    case Target::textScale: return targets.textScale;
    case Target::shadowDistance: return targets.shadowDistance;
    case Target::normalScaling: return targets.scaling[0];
    case Target::overScaling: return targets.scaling[1];
    case Target::clickScaling: return targets.scaling[2];
    case Target::normalDarkening: return targets.darkening[0];
    case Target::overDarkening: return targets.darkening[1];
    case Target::clickDarkening: return targets.darkening[2];
    case Target::normalDeltaX: return targets.deltas[0];
    case Target::normalDeltaY: return targets.deltas[1];
    case Target::overDeltaX: return targets.deltas[2];
    case Target::overDeltaY: return targets.deltas[3];
    case Target::clickDeltaX: return targets.deltas[4];
    case Target::clickDeltaY: return targets.deltas[5];
    case Target::normalAngle: return targets.angles[0];
    case Target::overAngle: return targets.angles[1];
    case Target::clickAngle: return targets.angles[2];
    // A target that holds no double gives null, which Store then ignores.
    default: return nullptr;
    }
}

unsigned long* IDTarget(const PropertyTargets& targets, Target target)
{
    switch (target)
    {
    case Target::imageNormal: return targets.imageNormalID;
    case Target::imageOver: return targets.imageOverID;
    case Target::imageClick: return targets.imageClickID;
    case Target::badge: return targets.badgeID;
    default: return nullptr;
    }
}

// Reads one tag's value at `value` (the text ends at `end`); stores it and
// gives the characters taken after the four of the tag, or -1 to stop the
// parse with nothing stored.
long ReadTagValue(const DialogTag& tag, const char* value, const char* end, const PropertyTargets& targets)
{
    // Counts the characters before the terminating NUL. The forms of fixed length test it before
    // they read.
    const long left = end - value;
    switch (tag.form)
    {
    case ValueForm::fontLetter:
    {
        if (left < 1)
            return -1;
        for (const FontLetter& letter : kFontLetters)
            if (letter.letter == value[0])
            {
                Store(targets.fontType, letter.font);
                // The letter and its ">". The ">" is not checked here; the caller keeps the
                // position from running past the end.
                return 2;
            }
        // An unknown letter ends the whole parse, so the tags after it are not read either.
        return -1;
    }
    case ValueForm::justification:
    {
        if (left < 1)
            return -1;
        const char* letters = "LCR";
        // strchr also finds the terminating NUL of its string, at offset 3 here, so a zero
        // character has to be ruled out first.
        const char* found = value[0] != 0 ? std::strchr(letters, value[0]) : nullptr;
        if (found == nullptr)
            return -1;
        // The offset in "LCR" is cast straight to the enum (L is 0, C is 1, R is 2), so the order
        // of the letters and the enum's numeric values have to agree.
        Store(targets.justification, static_cast<TextRendererJustification>(found - letters));
        return 2;
    }
    case ValueForm::color:
    {
        // ExtractColorProperty reads eight characters without looking for the end of the text, so
        // the length is checked before the call. A shorter value stops the parse.
        if (left < 8)
            return -1;
        OpenGLColor color;
        DialogDefinition::ExtractColorProperty(value, &color);
        // Text colour is the one colour with a separate "given" flag; the background and border
        // colours are reported through their bits alone.
        if (tag.target == Target::textColor)
        {
            Store(targets.textColor, color);
            Store(targets.textColorGiven, true);
        }
        else
            Store(tag.target == Target::backgroundColor ? targets.backgroundColor : targets.borderColor, color);
        // Eight digits and the ">".
        return 9;
    }
    case ValueForm::digit:
    {
        if (left < 1)
            return -1;
        int digit = value[0] - '0';
        // Characters that sort below '0', such as a space or '-', count as 0.
        if (digit < 0)
            digit = 0;
        // The border width is a long and the other digit values are doubles, so it cannot go
        // through NumberTarget.
        if (tag.target == Target::borderWidth)
            Store(targets.borderWidth, static_cast<long>(digit));
        else
            Store(NumberTarget(targets, tag.target), digit * tag.factor);
        return 2;
    }
    case ValueForm::signedNumber:
    {
        int16_t consumed = 0;
        const int16_t number = DialogDefinition::ExtractSignedShortProperty(value, &consumed);
        // Without any digits the number is 0 and is stored all the same: "<xn=>" sets the offset
        // to 0 rather than keeping the default.
        Store(NumberTarget(targets, tag.target), number * tag.factor);
        return consumed;
    }
    case ValueForm::resourceID:
    {
        unsigned long id = 0;
        long at = 0;
        int counted = 0;
        // Digits beyond the sixth are stepped over but not used: "1234567>" gives 123456 and takes
        // eight characters, so the next tag is still found in its place. Six digits also keep the
        // ID far from overflowing.
        for (; at < left && value[at] >= '0' && value[at] <= '9'; ++at)
            if (counted < 6)
            {
                id = id * 10 + static_cast<unsigned long>(value[at] - '0');
                ++counted;
            }
        if (at < left && value[at] == '>')
            ++at;
        // A value without digits stores 0, which BuildControl takes as no image.
        Store(IDTarget(targets, tag.target), id);
        return at;
    }
    }
    return -1;
}

// Reads two decimal digits, not hexadecimal ones, and holds the result within 0 to 99. Other
// characters are not rejected: "50" gives 50, while "FF" works out as 10 * 22 + 22 = 242 and is
// held at 99.
int PairValue(const char* pair)
{
    int value = 10 * (pair[0] - '0') + (pair[1] - '0');
    if (value < 0)
        value = 0;
    if (value > 99)
        value = 99;
    return value;
}

} // namespace

// Needs eight readable characters at `text`. Dividing by 99 maps a pair onto 0.0 to 1.0, so "99"
// is full intensity and "50" is about 0.505.
void DialogDefinition::ExtractColorProperty(const char* text, OpenGLColor* color)
{
    if (text == nullptr || color == nullptr)
        return;
    color->red = PairValue(text) / 99.0;
    color->green = PairValue(text + 2) / 99.0;
    color->blue = PairValue(text + 4) / 99.0;
    // The last pair is written as a transparency and stored as an opacity: "00" gives alpha 1.0
    // and "99" gives 0.0.
    color->alpha = (99 - PairValue(text + 6)) / 99.0;
}

// Reads an optional sign, digits and an optional ">", and reports how many characters that took:
// "-12>" gives -12 with 4 consumed. It has no length argument and relies on the NUL to stop it.
// Null text gives 0 with nothing consumed.
int16_t DialogDefinition::ExtractSignedShortProperty(const char* text, int16_t* consumed)
{
    int16_t count = 0;
    int16_t value = 0;
    bool negative = false;
    if (text != nullptr)
    {
        if (text[count] == '+' || text[count] == '-')
        {
            negative = text[count] == '-';
            ++count;
        }
        while (text[count] >= '0' && text[count] <= '9')
        {
            // 16-bit arithmetic, wrapping beyond 32767 as the stored texts expect.
            value = static_cast<int16_t>(static_cast<uint16_t>(value) * 10u + static_cast<uint16_t>(text[count] - '0'));
            ++count;
        }
        if (text[count] == '>')
            ++count;
    }
    if (consumed != nullptr)
        *consumed = count;
    // Negating through the unsigned type keeps the wrapped value -32768 well defined; it comes out
    // as -32768 again.
    return negative ? static_cast<int16_t>(-static_cast<uint16_t>(value)) : value;
}

// Reads a run of tags from the start of the text and returns the bits of those it read. Targets
// whose tags are absent are not touched, so the caller fills in the defaults first. When a tag
// occurs twice, the later value wins.
unsigned long DialogDefinition::ExtractProperties(
    const char* text, TextRendererFontType* fontType, TextRendererJustification* justification,
    OpenGLColor* textColor, bool* textColorGiven, double* textHighlight, double* textAngle, double* textScale,
    OpenGLColor* backgroundColor, OpenGLColor* borderColor, long* borderWidth, double* shadowDistance,
    unsigned long* imageNormalID, unsigned long* imageOverID, unsigned long* imageClickID, double* normalScaling,
    double* overScaling, double* clickScaling, double* normalDarkening, double* overDarkening,
    double* clickDarkening, double* normalDeltaX, double* normalDeltaY, double* overDeltaX, double* overDeltaY,
    double* clickDeltaX, double* clickDeltaY, double* normalAngle, double* overAngle, double* clickAngle,
    unsigned long* badgeID)
{
    // The tags have to start at the first character; even a leading space means that nothing is
    // read.
    if (text == nullptr || text[0] != '<')
        return 0;
    const PropertyTargets targets{fontType,
                                  justification,
                                  textColor,
                                  textColorGiven,
                                  textHighlight,
                                  textAngle,
                                  textScale,
                                  backgroundColor,
                                  borderColor,
                                  borderWidth,
                                  shadowDistance,
                                  imageNormalID,
                                  imageOverID,
                                  imageClickID,
                                  {normalScaling, overScaling, clickScaling},
                                  {normalDarkening, overDarkening, clickDarkening},
                                  {normalDeltaX, normalDeltaY, overDeltaX, overDeltaY, clickDeltaX, clickDeltaY},
                                  {normalAngle, overAngle, clickAngle},
                                  badgeID};
    // Found once and passed down as the limit for the value readers. The text must be
    // NUL-terminated.
    const char* end = text + std::strlen(text);
    const char* at = text;
    unsigned long result = 0;
    // Tags have to follow one another directly. The first character after a value that is not '<'
    // ends the run.
    while (at < end && *at == '<')
    {
        if (end - at < 4)
            break;
        const DialogTag* found = nullptr;
        for (const DialogTag& tag : kDialogTags)
            if (std::memcmp(at, tag.name, 4) == 0)
            {
                found = &tag;
                break;
            }
        // An unknown tag ends the parse, but what the earlier tags stored and their bits stand.
        if (found == nullptr)
            break;
        const long taken = ReadTagValue(*found, at + 4, end, targets);
        if (taken < 0)
            break;
        result |= found->bit;
        // A value's closing ">" is skipped untested and may lie past the end.
        at = (end - at - 4 <= taken) ? end : at + 4 + taken;
    }
    return result;
}

// Shared first step of both ways to build. It drops the old state before it tries to obtain the
// singletons, so a failure here leaves an empty entry and not the previous dialog. The display
// control is not requested if the sprite manager fails.
bool DialogDefinition::StartBuild(unsigned long id, double x, double y)
{
    // A rebuilt entry never keeps the controls of its earlier build.
    FreeTable();
    initialized = 0;
    resourceID = static_cast<uint32_t>(id);
    xOffset = x;
    yOffset = y;
    return ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                           "The sprite manager singleton pointer could not be obtained.") &&
           ObtainSingleton(displayControl, DisplayControl::displayControl,
                           "The display control singleton pointer could not be obtained.");
}

// Frees the controls and resets the count and edit text index with them, so neither refers to a
// table that is gone. Pointers into the old table are invalid afterwards.
void DialogDefinition::FreeTable()
{
    controlTable.reset();
    controlCount = 0;
    firstEditText = -1;
}

// Loads the records and hands them to InitializeFromProperties, which runs StartBuild again; the
// repeat does no harm because the entry is already empty. The old controls are gone even when the
// resource cannot be read.
bool DialogDefinition::InitializeFromResourceFile(MResourceFile* file, unsigned long id, double x, double y)
{
    TRACE_FUNCTION();
    if (!StartBuild(id, x, y))
    {
        TRACE_FAILURE();
        return false;
    }
    // Local on purpose of the call order: BuildControl copies what it needs from the records, and
    // that is finished before this object goes out of scope.
    DialogResource resource;
    if (!resource.InitializeFromResourceFile(file, id))
    {
        LOG_FORMAT("The dialog with resource ID %d could not be initialized.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    return InitializeFromProperties(resource.controlProperties, resource.controlCount, id, x, y);
}

bool DialogDefinition::InitializeFromProperties(const DialogControlProperties* records, int16_t count,
                                                unsigned long id, double x, double y)
{
    TRACE_FUNCTION();
    if (!StartBuild(id, x, y))
    {
        TRACE_FAILURE();
        return false;
    }
    // A count of 0 is valid, with or without records, and gives an initialized dialog without
    // controls. The check comes before the count sizes the allocation.
    if (count < 0 || count > DialogLayout::kMaxControls || (count > 0 && records == nullptr))
    {
        LOG_FORMAT("The dialog with resource ID %d has an unusable control count.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    // The count leaves out the two spare records allocated below.
    controlCount = count;
    // Two spare records, as the screens that add controls at run time expect.
    controlTable = std::make_unique<DialogControl[]>(static_cast<size_t>(count) + 2);
    firstEditText = -1;
    // The drawing coordinates are worked out from the game height at the time of the build.
    const double height = static_cast<double>(displayControl->chosenGameHeight);
    for (int16_t i = 0; i < count; ++i)
    {
        DialogControlProperties stored;
        std::memcpy(&stored, &records[i], sizeof(stored));
        BuildControl(stored, controlTable[i], height);
        // Keeps the index of the first edit text only; it stays -1 when the dialog has none.
        if (controlTable[i].kind == kDialogEditText && firstEditText == -1)
            firstEditText = i;
    }
    // Set last, after every control has been built.
    initialized = 1;
    return true;
}

// Always fails: it clears the entry, records the ID, logs and returns false. The two offsets are
// ignored.
bool DialogDefinition::Initialize(int16_t id, double, double)
{
    TRACE_FUNCTION();
    // A rebuilt entry never keeps the controls of its earlier build.
    FreeTable();
    initialized = 0;
    // Going through uint16_t keeps a negative ID from being sign-extended: -1 is recorded as
    // 65535, not 4294967295.
    resourceID = static_cast<uint32_t>(static_cast<uint16_t>(id));
    initialized = 0;
    LOG_FORMAT("Dialog %d is not in the dialog file, and there are no dialog templates to build it from.",
               static_cast<int>(id));
    TRACE_FAILURE();
    return false;
}

namespace {

// Copies up to the NUL, at most 255 characters, always terminated.
void CopyStoredText(char (&destination)[DialogControl::kTextSize], const char* source)
{
    // The scan stops at the buffer's limit, so a source field filled to the end without a NUL is
    // cut instead of being read on.
    size_t length = 0;
    while (length < DialogControl::kTextSize - 1 && source[length] != 0)
        ++length;
    // Clearing the whole buffer supplies the terminator and leaves no undefined bytes behind the
    // text, which BuildControl later copies as a full block.
    std::memset(destination, 0, sizeof(destination));
    std::memcpy(destination, source, length);
}

// A coordinate cut toward zero into a 16-bit bound. A stored position near
// the 16-bit limits plus the centring offset would not fit: it is held at the
// limit instead of overflowing.
int16_t ToBound(double value)
{
    // Cutting comes before the limits are tested, so 32767.9 becomes 32767 and fits. The tests
    // have to precede the cast, because converting a double outside the 16-bit range is undefined.
    const double cut = std::trunc(value);
    if (cut > 32767.0)
        return 32767;
    if (cut < -32768.0)
        return -32768;
    return static_cast<int16_t>(cut);
}

} // namespace

// Fills one table entry from one stored record. The order matters: defaults by kind, then tags,
// then images, then positions, which depend on the final justification and the image width, and
// the text length last.
void DialogDefinition::BuildControl(const DialogControlProperties& p, DialogControl& c, double height)
{
    c = DialogControl{};
    // Kind, with the disabled bit taken off.
    int16_t kind = static_cast<int16_t>(p.kind & 0xFFFF);
    if ((kind & kDialogNone) != 0)
        kind = static_cast<int16_t>(kind - kDialogNone);
    switch (kind)
    {
    case kDialogUserItem:
    case kDialogPushButton:
    case kDialogCheckBox:
    case kDialogRadioButton:
    case kDialogStaticText:
    case kDialogEditText:
        c.kind = static_cast<DialogControlKind>(kind);
        c.active = 1;
        c.visible = 1;
        break;
    default:
        // An unknown kind still takes up its entry, so the indexes of the controls after it do not
        // shift.
        c.kind = kDialogNone;
        break;
    }
    c.state = 0;

    // The low 16 bits are read as a signed number, so 0xFFF6 means -10.
    const double left = static_cast<int16_t>(p.left & 0xFFFF);
    const double right = static_cast<int16_t>(p.right & 0xFFFF);
    const double top = static_cast<int16_t>(p.top & 0xFFFF);
    const double bottom = static_cast<int16_t>(p.bottom & 0xFFFF);
    c.bounds.left = ToBound(left + xOffset);
    c.bounds.right = ToBound(right + xOffset);
    c.bounds.top = ToBound(top + yOffset);
    c.bounds.bottom = ToBound(bottom + yOffset);
    c.drawBounds.left = c.bounds.left;
    c.drawBounds.right = c.bounds.right;
    // The stored coordinates grow downward and the drawing coordinates upward, so the vertical
    // ones are flipped. With height 768, top 100, bottom 120 and yOffset 10, bounds run from 110
    // to 130 and drawBounds from 658 down to 638.
    c.drawBounds.top = ToBound((height - top) - yOffset);
    c.drawBounds.bottom = ToBound((height - bottom) - yOffset);
    c.rectangle = {static_cast<double>(c.bounds.left), static_cast<double>(c.drawBounds.bottom),
                   static_cast<double>(c.bounds.right), static_cast<double>(c.drawBounds.top)};
    c.width = c.rectangle.right - c.rectangle.left;
    // Top minus bottom, since the rectangle is in upward coordinates; the example above gives 20.
    c.height = c.rectangle.top - c.rectangle.bottom;

    c.fontType = kOrvxBlueFont;
    c.textAngle = 0.0;
    c.textScale = 1.0;
    c.imageNormalScaling = c.imageOverScaling = c.imageClickScaling = 1.0;

    const double centreX = (c.rectangle.left + c.rectangle.right) / 2.0;
    const double centreY = (c.drawBounds.top + c.drawBounds.bottom) / 2.0;
    // Starting values per kind. A centred kind has its text in the middle of the rectangle, the
    // others at its left edge. A control of kind kDialogNone matches no row and gets none of them.
    struct KindDefaults
    {
        DialogControlKind kind;
        bool centred;
        double shadow;
        OpenGLColor color;
    };
    static constexpr KindDefaults kKindDefaults[] = {
        {kDialogUserItem, false, 1.0, {1.0, 1.0, 1.0, 0.0}},
        {kDialogPushButton, true, 2.0, defaultButtonTextColor},
        {kDialogCheckBox, false, 2.0, defaultCheckboxTextColor},
        {kDialogRadioButton, true, 2.0, defaultRadioButtonTextColor},
        {kDialogStaticText, false, 1.0, defaultStaticTextColor},
        {kDialogEditText, true, 1.0, defaultEditTextColor},
    };
    for (const KindDefaults& defaults : kKindDefaults)
        if (defaults.kind == c.kind)
        {
            c.textX = defaults.centred ? centreX : c.rectangle.left;
            c.textY = centreY;
            c.justification = defaults.centred ? kJustifyCenter : kJustifyLeft;
            c.shadowDistance = defaults.shadow;
            c.textColor = defaults.color;
            c.imageX = c.textX;
            c.imageY = c.textY;
        }
    if (c.kind == kDialogStaticText)
        c.active = 0;

    CopyStoredText(c.text, p.text);
    // The tags are parsed from this copy, which is certain to be terminated, as ExtractProperties
    // requires.
    CopyStoredText(c.propertiesText, p.properties);

    c.backgroundOn = c.kind == kDialogEditText ? 1 : 0;
    c.backgroundColor = c.kind == kDialogEditText ? defaultEditTextBackgroundColor : defaultBackgroundColor;
    c.borderOn = 0;
    c.borderColor = defaultBorderColor;
    c.borderWidth = 1;
    c.textHighlight = 0.2;

    // The parser writes a long while the field is 32 bits wide, so the value takes a detour.
    // Starting from the default keeps the width at 1 when there is no tag for it.
    long borderWidth = c.borderWidth;
    unsigned long normalID = 0, overID = 0, clickID = 0, badgeID = 0;
    const unsigned long bits = ExtractProperties(
        c.propertiesText, &c.fontType, &c.justification, &c.textColor, &c.useTextColor, &c.textHighlight,
        &c.textAngle, &c.textScale, &c.backgroundColor, &c.borderColor, &borderWidth, &c.shadowDistance, &normalID,
        &overID, &clickID, &c.imageNormalScaling, &c.imageOverScaling, &c.imageClickScaling,
        &c.imageNormalDarkening, &c.imageOverDarkening, &c.imageClickDarkening, &c.imageNormalDeltaX,
        &c.imageNormalDeltaY, &c.imageOverDeltaX, &c.imageOverDeltaY, &c.imageClickDeltaX, &c.imageClickDeltaY,
        &c.imageNormalAngle, &c.imageOverAngle, &c.imageClickAngle, &badgeID);
    c.borderWidth = static_cast<int32_t>(borderWidth);
    c.imageNormalResourceID = static_cast<uint32_t>(normalID);
    c.imageOverResourceID = static_cast<uint32_t>(overID);
    c.imageClickResourceID = static_cast<uint32_t>(clickID);
    c.imageBadgeResourceID = static_cast<uint32_t>(badgeID);
    // The tag gives an opacity; the text renderer takes a transparency.
    if ((bits & kTextColorBit) != 0)
        c.textColor.alpha = 1.0 - c.textColor.alpha;
    // Giving a colour is what switches the background on, and likewise the border below; no
    // separate tag does it.
    if ((bits & kBackgroundColorBit) != 0)
        c.backgroundOn = 1;
    if ((bits & kBorderColorBit) != 0)
        c.borderOn = 1;

    // The font number indexes the metric tables, so it is checked against their size first.
    if (c.fontType >= 0 && c.fontType < kTextRendererFontCount)
    {
        c.fontAscent = textRendererAscents[c.fontType];
        c.fontHeight = textRendererHeights[c.fontType];
    }

    if (spriteManager != nullptr)
    {
        // A control's image ID 0 names no image: sprite 0 is a pilot's
        // portrait, never a control's picture.
        const auto image = [&](uint32_t id) { return id == 0 ? nullptr : spriteManager->GetSpriteFromResourceID(id); };
        c.imageNormal = image(c.imageNormalResourceID);
        c.imageOver = image(c.imageOverResourceID);
        c.imageClick = image(c.imageClickResourceID);
        c.imageBadge = image(c.imageBadgeResourceID);
    }
    // A missing over or click image falls back to the normal one, also when an ID was given but no
    // sprite was found for it. The ID is replaced together with the pointer so that the two keep
    // matching. Without a normal image nothing is filled in.
    if (c.imageOver == nullptr && c.imageNormal != nullptr)
    {
        c.imageOverResourceID = c.imageNormalResourceID;
        c.imageOver = c.imageNormal;
    }
    if (c.imageClick == nullptr && c.imageNormal != nullptr)
    {
        c.imageClickResourceID = c.imageNormalResourceID;
        c.imageClick = c.imageNormal;
    }

    // Repeats the placement because a tag may have changed the justification and the images are
    // known only now.
    if (c.kind != kDialogNone)
    {
        const double imageWidth = c.imageNormal != nullptr ? c.imageNormal->scaledFrameWidth : 0.0;
        switch (c.justification)
        {
        case kJustifyCenter:
            if (c.imageNormal != nullptr)
            {
                c.imageX = centreX;
                c.imageY = centreY;
            }
            c.textX = centreX;
            c.textY = centreY;
            break;
        // Moves the text alone; an image stays where the defaults of the kind put it.
        case kJustifyRight:
            c.textX = c.rectangle.right;
            c.textY = centreY;
            break;
        case kJustifyLeft:
            if (c.imageNormal != nullptr)
            {
                // The image position is its centre, so half the width is added, and the text
                // starts 4 units past the image. With left 100 and a width of 20, the image is at
                // 110 and the text at 124.
                c.imageX = c.rectangle.left + imageWidth / 2.0;
                c.imageY = centreY;
                c.textX = c.rectangle.left + imageWidth + 4.0;
            }
            else
                c.textX = c.rectangle.left;
            c.textY = centreY;
            break;
        }
    }

    if (MStringLocalizer::stringLocalizer != nullptr)
    {
        // The lookup writes its result into c.text, so the key needs a buffer of its own;
        // otherwise it could be overwritten while still in use.
        char key[DialogControl::kTextSize];
        std::memcpy(key, c.text, sizeof(key));
        MStringLocalizer::stringLocalizer->CopyLocalizedString(key, c.text, DialogControl::kTextSize);
        // Ends the text within the buffer whatever length the localized string has.
        c.text[DialogControl::kTextSize - 1] = 0;
    }
    // Measured after localization, since the translated text may differ in length from the stored
    // one. The insertion point then sits at its end with nothing selected.
    c.textLength = static_cast<int32_t>(std::strlen(c.text));
    c.insertionPoint = c.textLength;
    c.selectionActive = 0;
    c.selectionStart = c.selectionEnd = 0;
}
