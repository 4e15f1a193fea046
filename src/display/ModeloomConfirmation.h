// The resolution confirmation of the display-mode library, behind
// AskIfNewResolutionWorks and AskIfNewResolutionWorksOld (Modeloom.h): the
// window that asks whether a new resolution works and reverts by itself after
// 5 seconds, and the older dialog that asks the same. Both are windows the
// library draws itself (platform::DialogWindow) in the look of the display
// choice dialog, each run by a modal loop of its own
// (PlatformModalLoop.h). The caller reverts the resolution when the answer is
// 7; the library reverts nothing.
//
// The window "DisplaySettingWindow": a text, a Revert button that sends the
// command 'vqno' and a Keep button (the default: Return) that sends 'vqok';
// Escape and closing the window revert. Its handler and its idle timer are
// below, with the state they share. The old dialog: item 1 a text, item 2
// Revert (the cancel item: Escape, closing it, and no input for 5 seconds),
// item 3 Keep. Main thread only.
#pragma once

#include <cstdint>

#include "Modeloom.h"
#include "PlatformWindow.h"

constexpr uint32_t kCommandResolutionWorks = platform::FourCharCode("vqok");
constexpr uint32_t kCommandResolutionFails = platform::FourCharCode("vqno");
// The window closes by itself, and the old dialog presses Revert, after this long.
constexpr double kResolutionConfirmationSeconds = 5.0;

// The window's title, and its size in pixels.
constexpr char kDisplaySettingWindowTitle[] = "Keep the New Resolution?";
constexpr int kDisplaySettingWindowWidth = 420;
constexpr int kDisplaySettingWindowHeight = 136;

// The confirmation window while it is shown, else null.
struct DisplaySettingWindow;
extern DisplaySettingWindow* askIfNewResolutionWorksWindow;
extern platform::EventHandlerRef askIfNewResolutionWorksWindowEventHandler;
// 1 once the user confirmed the new resolution.
extern int32_t resolutionWorks;

// `userData` is the window. Takes the commands 'vqok' and 'vqno' (each ends
// the modal loop, disposes of the window and sets resolutionWorks to 1 or 0)
// and the mouse and keys that press the buttons; anything else is not handled
// (-9874).
int32_t AskIfNewResolutionWorksWindowEventHandler(void* call, const platform::InputEvent& event, void* userData);
// `userData` is the window: no answer in time is a revert.
void AskIfNewResolutionWorksWindowIdleTimer(void* userData);

// The old dialog's items, in its local coordinates.
struct ResolutionDialogItem
{
    enum Kind : uint8_t
    {
        staticText,
        button
    };
    Kind kind;
    MORect bounds;
    const char* text;
};
struct ResolutionDialogItemList
{
    static constexpr int kMaxItems = 3;
    int count;
    ResolutionDialogItem items[kMaxItems];
};
constexpr int16_t kResolutionDialogRevertItem = 2;
constexpr int16_t kResolutionDialogKeepItem = 3;
constexpr char kResolutionDialogTitle[] = "Resolution Verification";
constexpr int16_t kResolutionDialogWidth = 340;
constexpr int16_t kResolutionDialogHeight = 130;

// The item list every old dialog copies: text, Revert, Keep.
extern const ResolutionDialogItemList* gDITL;

// The old dialog's rectangle in display coordinates: 340 x 130 centred on a
// display's bounds, each offset halved toward zero.
MORect ResolutionVerificationBounds(const MORect& displayBounds);
