// One dialog: the table of DialogControl records built from its stored
// 'DLOG' resource (DialogResource.h), with the dialog's offsets applied, its
// texts localized, its control looks read from their tag strings and its
// images looked up in the sprite manager.
//
// The tag strings: a run of tags at the start of a control's properties text,
// each "<", two letters, "=", a value and as a rule ">", e.g.
// "<tf=b><tj=C><tc=99990000>". ExtractProperties reads them (the tags and
// their value forms are listed with kDialogTags in DialogDefinition.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "DialogControl.h"

class DisplayControl;
class MResourceFile;
class SpriteManager;
struct DialogControlProperties;

// Result bits of ExtractProperties, one per tag (some tags share a bit).
enum DialogPropertyBits : unsigned long
{
    kFontTypeBit = 0x2,
    kJustificationBit = 0x4,
    kTextColorBit = 0x8,
    kBackgroundColorBit = 0x20,
    kBorderColorBit = 0x40,
    kTextHighlightBit = 0x80, // also the border width
    kShadowDistanceBit = 0x100,
    kImageNormalBit = 0x200,
    kImageOverBit = 0x400,
    kImageClickBit = 0x800,
    kNormalScalingBit = 0x1000, // also the normal angle
    kOverScalingBit = 0x2000,   // also the over angle
    kClickScalingBit = 0x4000,  // also the click angle
    kNormalDarkeningBit = 0x8000,
    kOverDarkeningBit = 0x10000,
    kClickDarkeningBit = 0x20000,
    kNormalDeltaXBit = 0x40000,
    kNormalDeltaYBit = 0x80000,
    kOverDeltaXBit = 0x100000,
    kOverDeltaYBit = 0x200000,
    kClickDeltaXBit = 0x400000,
    kClickDeltaYBit = 0x800000,
    kImageBadgeBit = 0x8000000,
    kTextAngleBit = 0x10000000,
    kTextScaleBit = 0x20000000,
};

class DialogDefinition
{
public:
    DialogDefinition() = default;
    ~DialogDefinition() = default;
    DialogDefinition(const DialogDefinition&) = delete;
    DialogDefinition& operator=(const DialogDefinition&) = delete;

    // Builds the control table of dialog `id` from the dialog file.
    bool InitializeFromResourceFile(MResourceFile* file, unsigned long id, double xOffset, double yOffset);
    // Builds the control table from the records of a dialog resource already read.
    bool InitializeFromProperties(const DialogControlProperties* records, int16_t count, unsigned long id,
                                  double xOffset, double yOffset);
    // There are no platform dialog templates here: a dialog that is not in the
    // dialog file cannot be built, so this logs and fails.
    bool Initialize(int16_t id, double xOffset, double yOffset);

    // Reads the tag run at the start of `text`; writes only the targets of the
    // tags present and returns the bits of the tags read.
    static unsigned long ExtractProperties(const char* text, TextRendererFontType* fontType,
                                           TextRendererJustification* justification, OpenGLColor* textColor,
                                           bool* textColorGiven, double* textHighlight, double* textAngle,
                                           double* textScale, OpenGLColor* backgroundColor,
                                           OpenGLColor* borderColor, long* borderWidth, double* shadowDistance,
                                           unsigned long* imageNormalID, unsigned long* imageOverID,
                                           unsigned long* imageClickID, double* normalScaling,
                                           double* overScaling, double* clickScaling, double* normalDarkening,
                                           double* overDarkening, double* clickDarkening, double* normalDeltaX,
                                           double* normalDeltaY, double* overDeltaX, double* overDeltaY,
                                           double* clickDeltaX, double* clickDeltaY, double* normalAngle,
                                           double* overAngle, double* clickAngle, unsigned long* badgeID);
    // Eight characters RRGGBBTT (two-digit decimal pairs, clamped to 0-99):
    // red = RR / 99 ... alpha = (99 - TT) / 99. The caller guarantees eight characters.
    static void ExtractColorProperty(const char* text, OpenGLColor* color);
    // An optional sign, decimal digits in 16-bit arithmetic and an optional
    // ">"; `consumed` gets the characters read. Stops at the text's end.
    static int16_t ExtractSignedShortProperty(const char* text, int16_t* consumed);

    // Builds one run-time control from a stored record; `height` is the
    // display area's height in drawing units.
    void BuildControl(const DialogControlProperties& stored, DialogControl& control, double height);

    std::unique_ptr<DialogControl[]> controlTable;
    int32_t initialized = 0;
    uint32_t resourceID = 0;
    SpriteManager* spriteManager = nullptr;
    DisplayControl* displayControl = nullptr;
    int32_t controlCount = 0;
    int16_t firstEditText = -1;
    double xOffset = 0.0, yOffset = 0.0;

private:
    // Frees an earlier build's table, records the id and offsets, and takes
    // the singletons a build needs.
    bool StartBuild(unsigned long id, double x, double y);
    void FreeTable();
};
