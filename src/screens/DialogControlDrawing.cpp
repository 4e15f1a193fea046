// How the controls of a dialog look: background and border, and the look of
// each kind in each state, drawn with flat fills, sprite images and the
// sprite fonts in drawing coordinates (y upwards).
#include "DialogControls.h"

#include <cstring>

#include "DialogListItem.h"
#include "DisplayControl.h"
#include "GLBuffer.h"
#include "GLUtilities.h"
#include "SpriteImage.h"
#include "TextRenderer.h"

namespace {

// Painted as the one-unit frame of an edit text that lacks the focus; the focused frame takes
// defaultFocusBorderColor instead.
constexpr OpenGLColor kUnfocusedEditFrameColor{0.0, 0.0, 0.0, 0.0};
constexpr OpenGLColor kEditTextShadowColor{0.5, 0.5, 0.5, 0.5};
constexpr OpenGLColor kEditSelectionColor{0.0, 0.25, 0.25, 0.25};
constexpr OpenGLColor kCaretColor{1.0, 1.0, 1.0, 0.0};
constexpr OpenGLColor kListItemTextColor{0.6, 1.0, 0.8, 0.0};
constexpr OpenGLColor kOverlayVeilColor{0.0, 0.0, 0.0, 0.8};
// Width of the strip at a list's right edge. The arrows and thumb in DrawList use literal offsets
// that fit inside 16 units, and ListMouse tests a literal 16 of its own, so a new width has to be
// carried to both places.
constexpr double kScrollBarWidth = 16.0;
// The backdrop stands this far above the centre of the display area.
constexpr double kBackdropRaise = 170.0;
constexpr char kMaskCharacter = '*';

// One buffer serves all masked edit texts: ShownEditText refills it on each masked call, so a
// pointer to it holds good only until the next such call.
char maskedText[DialogControl::kTextSize] = {};

void Fill(double x1, double y1, double x2, double y2, const OpenGLColor& color)
{
    FillRectangle(x1, y1, x2, y2, color.red, color.green, color.blue, color.alpha);
}

// Callers test the result for null and then leave out only the text; fills and images are still
// drawn.
TextRenderer* Renderer()
{
    return TextRenderer::textRenderer;
}

// The three image looks of a control.
enum class Look
{
    normal,
    over,
    click,
};

// The deltas move the image away from the control's imageX and imageY; push buttons add the same
// deltas to their label so that text and image shift together.
struct LookValues
{
    SpriteImage* image;
    double deltaX, deltaY, angle, scaling, darkening;
};

// The normal case breaks out to the return after the switch, so a value outside the enumeration
// also gets the normal look.
LookValues ValuesOf(const DialogControl& c, Look look)
{
    switch (look)
    {
    case Look::over:
        return {c.imageOver, c.imageOverDeltaX, c.imageOverDeltaY, c.imageOverAngle, c.imageOverScaling,
                c.imageOverDarkening};
    case Look::click:
        return {c.imageClick, c.imageClickDeltaX, c.imageClickDeltaY, c.imageClickAngle, c.imageClickScaling,
                c.imageClickDarkening};
    case Look::normal:
        break;
    }
    return {c.imageNormal, c.imageNormalDeltaX, c.imageNormalDeltaY, c.imageNormalAngle, c.imageNormalScaling,
            c.imageNormalDarkening};
}

// Draws a look's image (and the badge, 32 units to its left, when asked).
void DrawLookImage(const DialogControl& c, Look look, bool withBadge)
{
    // The badge takes the deltas, angle, scaling and darkening of the look rather than having its
    // own, and it is drawn even when the look has no image.
    const LookValues v = ValuesOf(c, look);
    if (v.image != nullptr)
        v.image->Draw(c.imageX + v.deltaX, c.imageY + v.deltaY, v.angle, v.scaling, PlayFieldDarken, v.darkening);
    if (withBadge && c.imageBadge != nullptr)
        c.imageBadge->Draw(c.imageX - 32.0 + v.deltaX, c.imageY + v.deltaY, v.angle, v.scaling, PlayFieldDarken,
                           v.darkening);
}

// The inactive look: the normal image faded to half.
void DrawInactiveImage(const DialogControl& c, bool withBadge)
{
    if (c.imageNormal != nullptr)
        c.imageNormal->Draw(c.imageX + c.imageNormalDeltaX, c.imageY + c.imageNormalDeltaY, c.imageNormalAngle,
                            c.imageNormalScaling, PlayFieldFade, 0.5);
    if (withBadge && c.imageBadge != nullptr)
        c.imageBadge->Draw(c.imageX - 32.0 + c.imageNormalDeltaX, c.imageY + c.imageNormalDeltaY,
                           c.imageNormalAngle, c.imageNormalScaling, PlayFieldFade, 0.5);
}

void DrawDimmedText(const DialogControl& c, const char* text, double x, double y)
{
    if (TextRenderer* renderer = Renderer())
        renderer->DrawTextString(text, c.fontType, x, y, kScreenCoordinates, c.justification,
                                 c.textColor.red - c.textHighlight, c.textColor.green - c.textHighlight,
                                 c.textColor.blue - c.textHighlight, c.textColor.alpha * 0.5 + 0.5, c.textScale);
}

// The position comes from the caller because toggles put their label exactly at the text position
// while push buttons offset it. The look selects one of three renderer calls, and useTextColor
// goes along with the colour so that the renderer knows whether the control has one of its own.
void DrawButtonText(const DialogControl& c, Look look, double x, double y)
{
    TextRenderer* renderer = Renderer();
    if (renderer == nullptr)
        return;
    const OpenGLColor& color = c.textColor;
    switch (look)
    {
    case Look::normal:
        renderer->DrawButtonTextInactive(c.text, x, y, c.fontType, c.justification, c.textScale, c.useTextColor,
                                         color.red, color.green, color.blue);
        break;
    case Look::over:
        renderer->DrawButtonTextActive(c.text, x, y, c.fontType, c.justification, c.textScale, c.useTextColor,
                                       color.red, color.green, color.blue);
        break;
    case Look::click:
        renderer->DrawButtonTextClicked(c.text, x, y, c.fontType, c.justification, c.textScale, c.useTextColor,
                                        color.red, color.green, color.blue);
        break;
    }
}

// State 1 is tested before hover and activity, so a box that is on keeps the click look even while
// inactive. A state above 1 draws nothing. The press flag covers a press begun anywhere in the
// dialog, so sliding a held mouse over an unset box shows its click image, though the label stays
// in the over look.
void DrawToggle(const DialogControl& c, bool hovered, bool pressInProgress)
{
    if (c.state == 1)
    {
        DrawLookImage(c, Look::click, false);
        DrawButtonText(c, Look::click, c.textX, c.textY);
    }
    else if (c.state != 0)
        return;
    else if (hovered)
    {
        DrawLookImage(c, pressInProgress ? Look::click : Look::over, false);
        DrawButtonText(c, Look::over, c.textX, c.textY);
    }
    else if (c.active != 0)
    {
        DrawLookImage(c, Look::normal, false);
        DrawButtonText(c, Look::normal, c.textX, c.textY);
    }
    else
    {
        DrawInactiveImage(c, false);
        DrawDimmedText(c, c.text, c.textX, c.textY);
    }
}

// An inactive button returns early with faded image and dimmed label. For an active one the look
// depends on where the press began: hovering without a press gives over, hovering the button that
// was pressed gives click, and the rest stays normal. Dragging off a pressed button therefore
// shows normal, and dragging back shows click again.
void DrawPushButton(const DialogControl& c, bool hovered, bool pressed, bool pressInProgress)
{
    if (c.active == 0)
    {
        DrawInactiveImage(c, true);
        DrawDimmedText(c, c.text, c.textX + 4.0 + c.imageNormalDeltaX, c.textY - 2.0 + c.imageNormalDeltaY);
        return;
    }
    Look look = Look::normal;
    if (hovered && !pressInProgress)
        look = Look::over;
    else if (hovered && pressed)
        look = Look::click;
    const LookValues v = ValuesOf(c, look);
    DrawLookImage(c, look, true);
    // The label sits 4 units right of and 2 below the stored text position, plus the look's
    // deltas; the inactive branch uses the same offsets so the label does not jump when the button
    // is enabled.
    DrawButtonText(c, look, c.textX + 4.0 + v.deltaX, c.textY - 2.0 + v.deltaY);
}

// The image goes down first so that the text lies on top. Text takes one of three routes: split
// into lines when it holds a newline and has no angle, whole when it has neither, or angled. An
// angled text is passed on whole, newlines included.
void DrawStaticText(const DialogControl& c)
{
    DrawLookImage(c, Look::normal, false);
    TextRenderer* renderer = Renderer();
    if (renderer == nullptr)
        return;
    const OpenGLColor& color = c.textColor;
    if (c.textAngle == 0.0 && std::strchr(c.text, '\n') != nullptr)
    {
        // A text of several lines (a long message in an overlay): the lines
        // spread evenly over the control's height, centred on its text line.
        constexpr int kMostLines = 5;
        // Each row is as large as the control's text, so even a single line that fills it fits,
        // and the zero fill supplies the terminator that memcpy does not copy.
        char lines[kMostLines][sizeof c.text] = {};
        int count = 0;
        // For "a\nb" the first pass copies "a" and the loop raises count to 1; the second finds no
        // newline, raises count to 2 itself and breaks. Text after the fifth line is dropped, and
        // a trailing newline yields an empty last line that still takes up space.
        for (const char* start = c.text; count < kMostLines; ++count)
        {
            const char* end = std::strchr(start, '\n');
            const size_t length = end != nullptr ? size_t(end - start) : std::strlen(start);
            std::memcpy(lines[count], start, length);
            if (end == nullptr)
            {
                ++count;
                break;
            }
            start = end + 1;
        }
        // Dividing by count + 1 leaves a margin above and below. With a height of 80 and three
        // lines the step is 20, and the lines stand at +20, 0 and -20 from textY.
        const double step = (c.rectangle.top - c.rectangle.bottom) / (count + 1);
        for (int i = 0; i < count; ++i)
            renderer->DrawTextString(lines[i], c.fontType, c.textX, c.textY + ((count - 1) / 2.0 - i) * step,
                                     kScreenCoordinates, c.justification, color.red, color.green, color.blue,
                                     color.alpha, c.textScale);
    }
    else if (c.textAngle == 0.0)
        renderer->DrawTextString(c.text, c.fontType, c.textX, c.textY, kScreenCoordinates, c.justification,
                                 color.red, color.green, color.blue, color.alpha, c.textScale);
    else
        renderer->DrawTextStringAngled(c.text, c.fontType, c.textX, c.textY, c.textAngle, kScreenCoordinates,
                                       c.justification, color.red, color.green, color.blue, color.alpha,
                                       c.textScale);
}

// The 2-unit focus frame (or, for an edit text without focus, the 1-unit plain one).
void DrawOuterFrame(const ControlRectangle& r, double w, const OpenGLColor& color)
{
    // The frame lies wholly outside the rectangle. The top and bottom strips take in the corners
    // and the side strips stop short of them, so no part is painted twice, which would show with a
    // translucent colour.
    Fill(r.left - w, r.top, r.right + w, r.top + w, color);
    Fill(r.left - w, r.bottom - w, r.right + w, r.bottom, color);
    Fill(r.left - w, r.bottom, r.left, r.top, color);
    Fill(r.right, r.bottom, r.right + w, r.top, color);
}

// Paints from back to front: frame, background, shadow, text, then selection and caret over the
// text. Without a renderer it stops after the background, as the remaining steps need text widths
// or would mark text that is not there.
void DrawEditText(const DialogControl& c, bool focused)
{
    const ControlRectangle& r = c.rectangle;
    if (focused)
        DrawOuterFrame(r, 2.0, defaultFocusBorderColor);
    else
        DrawOuterFrame(r, 1.0, kUnfocusedEditFrameColor);
    Fill(r.left, r.bottom, r.right, r.top, c.backgroundColor);
    TextRenderer* renderer = Renderer();
    if (renderer == nullptr)
        return;
    const char* shown = ShownEditText(c);
    // The shadow is the same string one unit right and one down, and must come before the real
    // text to lie beneath it.
    renderer->DrawTextString(shown, c.fontType, c.textX + 1.0, c.textY - 1.0, kScreenCoordinates, c.justification,
                             kEditTextShadowColor.red, kEditTextShadowColor.green, kEditTextShadowColor.blue,
                             kEditTextShadowColor.alpha, c.textScale);
    renderer->DrawTextString(shown, c.fontType, c.textX, c.textY, kScreenCoordinates, c.justification,
                             c.textColor.red, c.textColor.green, c.textColor.blue, c.textColor.alpha, c.textScale);
    if (!focused)
        return;
    const double width = renderer->GetStringWidth(shown, c.fontType, -1);
    // Gives the drawing x of the boundary before character i, taking the text as centred on textX.
    // With textX 200 and a width of 100, index 0 is at 150 and the end at 250. EditTextMouse also
    // works from centred text, so a change to either must be made in both or clicks will miss the
    // drawn characters.
    auto x = [&](int32_t i) {
        return c.textX - width / 2.0 + (i > 0 ? renderer->GetStringWidth(shown, c.fontType, i) : 0.0);
    };
    // The extra unit on each side keeps an empty selection visible as a bar two units wide.
    if (c.selectionActive != 0)
        Fill(x(c.selectionStart) - 1.0, c.textY - 0.6 * c.fontHeight, x(c.selectionEnd) + 1.0,
             c.textY + 0.6 * c.fontHeight, kEditSelectionColor);
    if (c.active != 0)
    {
        const double caret = x(c.insertionPoint);
        Fill(caret - 1.0, c.textY - 0.6 * c.fontAscent, caret + 1.0, c.textY + 0.6 * c.fontAscent, kCaretColor);
        Fill(caret - 1.0, c.textY - 0.6 * c.fontHeight, caret + 1.0, c.textY + 0.6 * c.fontHeight, kCaretColor);
    }
}

// Draws the panel, then the scroll bar, then the rows. With no list attached it stops after the
// panel, so the control still shows as an empty box.
void DrawList(const DialogControl& c, bool focused)
{
    const ControlRectangle& r = c.rectangle;
    const OpenGLColor& bg = c.backgroundColor;
    const double th = c.textHighlight;
    if (focused)
        DrawOuterFrame(r, 2.0, defaultFocusBorderColor);
    Fill(r.left, r.bottom, r.right - kScrollBarWidth, r.top, bg);
    Fill(r.right - kScrollBarWidth, r.bottom, r.right, r.top, {bg.red + th, bg.green + th, bg.blue + th, bg.alpha});
    const DialogListItem* list = c.listItem;
    if (list == nullptr)
        return;
    // The arrows and thumb appear only when there are more rows than fit, and the same test keeps
    // the divisor of the thumb position above zero.
    if (list->itemCount > list->visibleItemCount)
    {
        const OpenGLColor arrow{bg.red - th + 0.25, bg.green - th + 0.75, bg.blue - th, bg.alpha};
        FillTriangle(r.right - 14, r.top - 14, r.right - 2, r.top - 14, r.right - 8, r.top - 2, arrow.red,
                     arrow.green, arrow.blue, arrow.alpha);
        FillTriangle(r.right - 8, r.bottom + 2, r.right - 2, r.bottom + 14, r.right - 14, r.bottom + 14, arrow.red,
                     arrow.green, arrow.blue, arrow.alpha);
        // The thumb is 14 units high and stays 17 clear of either end, which is where the 48 comes
        // from. With a height of 148, 30 items, 10 visible and the first visible at 10, p is 10 /
        // 20 * 100 = 50, so the thumb spans 67 to 81 below the top, exactly mid-way.
        const double p = static_cast<double>(list->firstVisibleItem) /
                         static_cast<double>(list->itemCount - list->visibleItemCount) * (c.height - 48.0);
        Fill(r.right - 15, r.top - 17 - p, r.right - 1, r.top - 31 - p,
             {bg.red - th + 0.75, bg.green - th + 0.25, bg.blue - th, bg.alpha});
    }
    TextRenderer* renderer = Renderer();
    // One row per line height, the first centred half a line below the top
    // edge; the selected row's highlight runs from the font's ascent above
    // the row's line down one line height.
    double y = r.top - 0.5 * c.fontHeight;
    // A negative first visible item starts the loop at 0, while the end still counts from the raw
    // value: -2 with 10 visible rows draws items 0 to 7.
    for (int32_t item = list->firstVisibleItem < 0 ? 0 : list->firstVisibleItem;
         item < list->firstVisibleItem + list->visibleItemCount && item < list->itemCount; ++item)
    {
        // The highlight is filled before the row's text so that the text stays readable on top of
        // it.
        if (item == list->selectedItem)
            Fill(r.left, y + c.fontAscent, r.right - kScrollBarWidth, y + c.fontAscent - c.fontHeight,
                 {bg.red + th, bg.green + th, bg.blue + 2.0 * th, bg.alpha});
        if (renderer != nullptr)
            renderer->DrawTextStringWithShadowConstrained(
                list->GetItemText(item), c.fontType, r.left + 2.0, y, r.right - kScrollBarWidth - r.left,
                c.shadowDistance, kScreenCoordinates, c.justification, kListItemTextColor.red,
                kListItemTextColor.green, kListItemTextColor.blue, kListItemTextColor.alpha, c.textScale);
        y -= c.fontHeight;
    }
}

} // namespace

// Drawing and mouse hit-testing both go through here, so character boundaries are measured on the
// same string that is on screen, asterisks included. An unmasked control hands out its own buffer.
const char* ShownEditText(const DialogControl& control)
{
    if (!control.masked)
        return control.text;
    // Clamps to 0 through 255, so that the terminator written after the mask characters stays
    // inside the 256-byte buffer.
    const int32_t length = control.textLength < 0 ? 0
                           : control.textLength >= DialogControl::kTextSize ? DialogControl::kTextSize - 1
                                                                            : control.textLength;
    std::memset(maskedText, kMaskCharacter, static_cast<size_t>(length));
    maskedText[length] = 0;
    return maskedText;
}

// The background is inset by the border width so that the two do not overlap; without a border the
// inset is zero and the fill reaches the edges.
void DrawDialogControlFrame(const DialogControl& c)
{
    const ControlRectangle& r = c.rectangle;
    const double w = c.borderOn != 0 ? c.borderWidth : 0.0;
    if (c.backgroundOn != 0)
        Fill(r.left + w, r.bottom + w, r.right - w, r.top - w, c.backgroundColor);
    if (c.borderOn == 0)
        return;
    Fill(r.left, r.top - w, r.right, r.top, c.borderColor);
    // A control at most one unit high is a rule line: the strip already drawn along its top edge
    // is the whole border.
    if (r.top > r.bottom + 1)
    {
        Fill(r.left, r.bottom, r.right, r.bottom + w, c.borderColor);
        Fill(r.left, r.bottom + w, r.left + w, r.top - w, c.borderColor);
        // Likewise a control at most one unit wide is a vertical line, for which the left strip is
        // enough.
        if (r.right > r.left + 1)
            Fill(r.right - w, r.bottom + w, r.right, r.top - w, c.borderColor);
    }
}

// Expects the frame to be drawn already, since the look goes on top of it. A kind without a case,
// such as a user item, shows nothing beyond its frame.
void DrawDialogControlLook(const DialogControl& c, bool hovered, bool pressed, bool pressInProgress, bool focused)
{
    switch (c.kind)
    {
    case kDialogCheckBox:
    case kDialogRadioButton:
        DrawToggle(c, hovered, pressInProgress);
        break;
    case kDialogPushButton:
        DrawPushButton(c, hovered, pressed, pressInProgress);
        break;
    case kDialogStaticText:
        DrawStaticText(c);
        break;
    case kDialogEditText:
        DrawEditText(c, focused);
        break;
    case kDialogList:
        DrawList(c, focused);
        break;
    default:
        break;
    }
}

// Must run after the main dialog's controls and before the overlay's, as UpdateDialogControls
// does, so that it covers the former and not the latter. Veil and backdrop are guarded separately
// and either can appear alone. At a game size of 1024 by 768 the backdrop is placed at 512, 554.
void DrawDialogOverlayVeil()
{
    if (const GLBuffer* buffer = GLBuffer::glBuffer)
        Fill(buffer->viewLeft, buffer->viewBottom, buffer->viewRight, buffer->viewTop, kOverlayVeilColor);
    if (backdrop != nullptr && DisplayControl::displayControl != nullptr)
        backdrop->Draw(DisplayControl::displayControl->chosenGameWidth / 2.0,
                       DisplayControl::displayControl->chosenGameHeight / 2.0 + kBackdropRaise, 0.0);
}
