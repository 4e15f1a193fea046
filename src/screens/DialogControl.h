// The run-time record of one dialog control and the small types around it.
//
// A DialogDefinition builds one DialogControl per stored control record; the
// dialog runtime (DialogControls.h) copies the current dialog's records into
// its table and the screens and the per-frame loop work on those copies.
#pragma once

#include <cstdint>

#include "OpenGLColor.h"
#include "TextRenderer.h"

class SpriteImage;
class DialogListItem;

// The item type numbers of a dialog: what a control is.
enum DialogControlKind : int16_t
{
    kDialogUserItem = 0,    // an area with only background and border; pressed like a button
    kDialogPushButton = 4,
    kDialogCheckBox = 5,
    kDialogRadioButton = 6,
    kDialogStaticText = 8,
    kDialogEditText = 16,
    kDialogNone = 128,      // unusable; also the disabled bit of a stored kind
    kDialogList = 256,      // made at run time by SetDialogListItem, never stored
};

// Bounds in mouse coordinates (y downwards). A point is inside when it lies
// strictly between the edges on both axes.
struct ControlBounds
{
    int16_t top = 0, left = 0, bottom = 0, right = 0;
};

// The same control in drawing coordinates (y upwards).
struct ControlRectangle
{
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
};

// On/off state of a button, check box or radio button (0 off, 1 on); the
// value of a slider (a signed number in the same word).
using ControlState = uint32_t;

struct DialogControl;

// What an edit text's key filter answers for a key typed into it.
enum DialogKeyFilterResult : int32_t
{
    kDialogKeyBlock = 0,  // the key is dropped
    kDialogKeyPass = 1,   // the key goes on, as the filter may have changed it
};
// Sees each key meant for the focused edit text before the text changes (all
// but Return, Escape and Tab, which belong to the dialog); may change the
// character and the modifiers.
using DialogKeyFilter = DialogKeyFilterResult (*)(DialogControl* control, uint32_t* character, uint32_t* modifiers);

struct DialogControl
{
    static constexpr int kTextSize = 256;

    DialogControlKind kind = kDialogNone;
    uint32_t active = 0;
    uint32_t visible = 0;
    ControlState state = 0;
    ControlBounds bounds;
    ControlBounds drawBounds;
    double textX = 0.0, textY = 0.0;
    ControlRectangle rectangle;
    double width = 0.0, height = 0.0;
    char text[kTextSize] = {};
    char propertiesText[kTextSize] = {};
    int32_t textLength = 0;
    int32_t insertionPoint = 0;
    uint32_t selectionActive = 0;
    int32_t selectionStart = 0, selectionEnd = 0;
    bool masked = false;
    TextRendererFontType fontType = kBoldFont;
    TextRendererJustification justification = kJustifyLeft;
    double fontAscent = 0.0, fontHeight = 0.0;
    double textHighlight = 0.0;
    double shadowDistance = 0.0;
    OpenGLColor textColor;
    bool useTextColor = false;
    double textAngle = 0.0;
    double textScale = 0.0;
    uint32_t backgroundOn = 0;
    OpenGLColor backgroundColor;
    uint32_t borderOn = 0;
    int32_t borderWidth = 0;
    OpenGLColor borderColor;
    double imageX = 0.0, imageY = 0.0;
    uint32_t imageNormalResourceID = 0, imageOverResourceID = 0, imageClickResourceID = 0,
             imageBadgeResourceID = 0;
    SpriteImage* imageNormal = nullptr;
    SpriteImage* imageOver = nullptr;
    SpriteImage* imageClick = nullptr;
    SpriteImage* imageBadge = nullptr;
    double imageNormalScaling = 0.0, imageOverScaling = 0.0, imageClickScaling = 0.0;
    double imageNormalDarkening = 0.0, imageOverDarkening = 0.0, imageClickDarkening = 0.0;
    double imageNormalDeltaX = 0.0, imageNormalDeltaY = 0.0, imageOverDeltaX = 0.0, imageOverDeltaY = 0.0,
           imageClickDeltaX = 0.0, imageClickDeltaY = 0.0;
    double imageNormalAngle = 0.0, imageOverAngle = 0.0, imageClickAngle = 0.0;
    DialogListItem* listItem = nullptr;
    // The range of the value (`state`) and the part of it in view. A list's
    // are its rows' (see ControlUtilities.h) and these stay unused there.
    int32_t minimum = 0, maximum = 0;
    int32_t viewSize = 0;
    DialogKeyFilter keyFilter = nullptr;
};

// Colours a control starts with before its tags are read.
inline constexpr OpenGLColor defaultBackgroundColor{0.2, 0.2, 0.2, 0.0};
inline constexpr OpenGLColor defaultEditTextBackgroundColor{0.0, 0.0, 0.2, 0.5};
inline constexpr OpenGLColor defaultBorderColor{0.8, 0.8, 0.8, 0.0};
inline constexpr OpenGLColor defaultButtonTextColor{1.0, 1.0, 1.0, 0.0};
inline constexpr OpenGLColor defaultCheckboxTextColor{1.0, 1.0, 1.0, 0.0};
inline constexpr OpenGLColor defaultRadioButtonTextColor{1.0, 1.0, 1.0, 0.0};
inline constexpr OpenGLColor defaultStaticTextColor{1.0, 1.0, 1.0, 0.0};
inline constexpr OpenGLColor defaultEditTextColor{1.0, 1.0, 0.0, 0.0};
inline constexpr OpenGLColor defaultListBackgroundColor{0.0, 0.0, 0.4, 0.5};
inline constexpr OpenGLColor defaultFocusBorderColor{0.2, 0.7, 0.7, 0.0};
