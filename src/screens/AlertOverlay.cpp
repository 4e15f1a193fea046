#include "AlertOverlay.h"

#include <algorithm>
#include <cstring>

#include "DialogControls.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "Logger.h"
#include "ScreenProtocol.h"
#include "TextRenderer.h"

namespace {

constexpr int16_t kAlertMessageSlot = kOverlayControlBase + 1;
constexpr int16_t kProgressMessageSlot = kOverlayControlBase;

TextRendererFontType measuredFont = kBoldFont;
double measuredScale = 1.0;

double MeasureInOverlayFont(const char* text, int32_t count)
{
    const TextRenderer* renderer = TextRenderer::textRenderer;
    return renderer != nullptr ? renderer->GetStringWidth(text, measuredFont, count) * measuredScale : 0.0;
}

// The message goes into the overlay's own slot: the accessors address only
// the main dialog. A long message is broken into lines that fit the box.
void CopyMessage(int16_t slot, const char* text)
{
    DialogControl& control = controls[slot];
    measuredFont = control.fontType;
    measuredScale = control.textScale > 0.0 ? control.textScale : 1.0;
    const double width = control.rectangle.right - control.rectangle.left;
    const std::string broken = text != nullptr ? BreakLongWords(text, width, &MeasureInOverlayFont) : std::string();
    const size_t length = std::min<size_t>(broken.size(), kOverlayMessageLength);
    if (length != 0)
        std::memcpy(control.text, broken.data(), length);
    control.text[length] = '\0';
    control.textLength = static_cast<int32_t>(length);
    WrapOverlayMessage(control.text, width, &MeasureInOverlayFont);
}

// Steps 1, 2, 4 and 5 of an overlay frame around its dialog; the control
// activated (-1 for none).
int32_t OverlayFrame()
{
    ScreenFrameOpening();
    return UpdateDialogControls(nullptr, nullptr);
}

} // namespace

void WrapOverlayMessage(char* text, double width, double (*measure)(const char* text, int32_t count))
{
    if (text == nullptr || measure == nullptr || !(width > 0.0))
        return;
    char* line = text;
    while (*line != '\0')
    {
        char* end = std::strchr(line, '\n');
        const size_t lineLength = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
        if (measure(line, static_cast<int32_t>(lineLength)) <= width)
        {
            if (end == nullptr)
                return;
            line = end + 1;
            continue;
        }
        // The last space that leaves the line's start within the width; or,
        // when even the first word is wider, the first space after it.
        char* breakAt = nullptr;
        for (char* c = line; c < line + lineLength; ++c)
        {
            if (*c != ' ')
                continue;
            if (breakAt != nullptr && measure(line, static_cast<int32_t>(c - line)) > width)
                break;
            breakAt = c;
        }
        if (breakAt == nullptr)
        {
            if (end == nullptr)
                return;
            line = end + 1;
            continue;
        }
        *breakAt = '\n';
        line = breakAt + 1;
    }
}

std::string BreakLongWords(const std::string& text, double width,
                           double (*measure)(const char* text, int32_t count))
{
    if (measure == nullptr || !(width > 0.0))
        return text;
    std::string out;
    size_t at = 0;
    while (at < text.size())
    {
        const size_t wordEnd = std::min(text.find_first_of(" \n", at), text.size());
        // The word, piece by piece while what is left of it is too wide.
        size_t piece = at;
        while (wordEnd - piece > 1 && measure(text.data() + piece, int32_t(wordEnd - piece)) > width)
        {
            size_t fits = 1;
            while (piece + fits < wordEnd && measure(text.data() + piece, int32_t(fits + 1)) <= width)
                ++fits;
            const size_t slash = text.rfind('/', piece + fits - 1);
            const size_t cut =
                slash != std::string::npos && slash >= piece && slash + 1 < wordEnd ? slash + 1 : piece + fits;
            out.append(text, piece, cut - piece);
            out += '\n';
            piece = cut;
        }
        out.append(text, piece, wordEnd - piece);
        if (wordEnd < text.size())
            out += text[wordEnd];
        at = wordEnd + 1;
    }
    return out;
}

void DisplayAlert(ModeLoop& loop, const char* text)
{
    TRACE_FUNCTION();
    loop.requestedMode = AlertMode;
    InitializeDialogControls(kAlertDialogID);
    AlertStart(loop);
    CopyMessage(kAlertMessageSlot, text);
}

void AlertStart(ModeLoop& loop)
{
    TRACE_FUNCTION();
    SetDefaultOkayButton(0);
    loop.modeBeforeAlert = loop.currentMode;
}

void Alert(ModeLoop& loop, World& w)
{
    // A quit asked for while the alert is up (the window closed, a signal, a
    // smoke test's last pass) is not held up by it: the raising screen ends the run.
    if (OverlayFrame() == 0 || programQuitting != 0)
    {
        numberOverlayControls = 0;
        loop.requestedMode = loop.modeBeforeAlert;
        loop.currentMode = loop.modeBeforeAlert;
    }
    ScreenFrameClosing(loop, w);
}

void DisplayProgress(ModeLoop& loop, const char* text)
{
    TRACE_FUNCTION();
    loop.requestedMode = ProgressMode;
    InitializeDialogControls(kProgressDialogID);
    ProgressStart(loop);
    CopyMessage(kProgressMessageSlot, text);
}

void ProgressStart(ModeLoop& loop)
{
    TRACE_FUNCTION();
    SetDefaultOkayButton(-1);
    loop.previousMode = loop.currentMode;
    loop.progressWaitPoint = CalendarSeconds(loop) + 1;
}

void Progress(ModeLoop& loop, World& w)
{
    // The progress dialog has no control that ends it: what was activated
    // does not matter; the raising screen's poll ends the overlay.
    OverlayFrame();
    ScreenFrameClosing(loop, w);
}

void EndProgress(ModeLoop& loop)
{
    TRACE_FUNCTION();
    loop.currentMode = loop.previousMode;
    numberOverlayControls = 0;
    loop.requestedMode = loop.previousMode;
}
