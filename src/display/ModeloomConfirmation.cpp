// The resolution confirmation window and the old resolution verification dialog.
#include "ModeloomConfirmation.h"

#include <cstdio>
#include <iterator>

#include "DisplayChoiceDialog.h"
#include "DisplayChoicePainter.h"
#include "MODisplay.h"
#include "ModeloomPrint.h"
#include "PlatformClock.h"
#include "PlatformDialogWindow.h"
#include "PlatformModalLoop.h"

namespace {

// These three are compared with the character of a key event. In the newer window Return and Enter
// both confirm and Escape reverts; the old dialog tests Escape alone.
constexpr uint8_t kReturn = 13;
constexpr uint8_t kEnter = 3;
constexpr uint8_t kEscape = 27;

// The window's controls.
constexpr int32_t kKeepButton = 1;
// The IDs here run differently from the old dialog's item numbers: 2 is Revert in both, but Keep
// is 1 here and 3 there, so an ID from one must not be compared with the constants of the other.
constexpr int32_t kRevertButton = 2;
constexpr int32_t kQuestionText = 3;
// Sizes the control array and is the count handed to painting and mouse tracking, so a control
// added in MakeDisplaySettingWindow needs this raised as well.
constexpr int kWindowControls = 3;

// The event kinds the window's handler is installed for. A new case in the handler needs its kind
// listed here. Control clicks are listed, but the handler answers them as not handled, because it
// finds button presses from the mouse events.
const platform::EventType kWindowEvents[] = {
    {platform::kEventClassWindow, platform::kEventWindowShown},
    {platform::kEventClassWindow, platform::kEventWindowBoundsChanging},
    {platform::kEventClassWindow, platform::kEventWindowClose},
    {platform::kEventClassControl, platform::kEventControlClick},
    {platform::kEventClassCommand, platform::kEventCommandProcess},
    {platform::kEventClassMouse, platform::kEventMouseDown},
    {platform::kEventClassMouse, platform::kEventMouseUp},
    {platform::kEventClassMouse, platform::kEventMouseDragged},
    {platform::kEventClassKeyboard, platform::kEventRawKeyDown},
};

void SetText(ChoiceControl& control, const char* text)
{
    // Text longer than the control's buffer is cut and still ends in a null. The "%s" keeps a
    // percent sign in the text from being read as a format.
    std::snprintf(control.text, sizeof control.text, "%s", text);
}

void Place(ChoiceControl& control, int32_t id, ChoiceControlKind kind, const MORect& bounds)
{
    // The controls live in static objects that are used again for the next question, so everything
    // is reset first; otherwise a label, text or command of an earlier use could stay behind.
    control = ChoiceControl();
    control.id = id;
    control.kind = kind;
    control.top = bounds.top;
    control.left = bounds.left;
    control.bottom = bounds.bottom;
    control.right = bounds.right;
}

// Buttons of a window the library draws: the one under the mouse when it
// went down is drawn held while the mouse stays over it, and pressed when the
// mouse comes up over it.
struct ButtonTracking
{
    // Set by a press of button 1 and kept while the mouse wanders off, so that coming back over
    // the same button shows it held again.
    int32_t down = 0;   // the button the mouse went down on, or 0
    int32_t shown = 0;  // the button drawn held, or 0
};

// Static texts are skipped, so a click on one counts as a click on nothing. Where buttons overlap,
// the first in the array wins.
const ChoiceControl* ButtonAt(const ChoiceControl* controls, int count, int32_t x, int32_t y)
{
    for (int i = 0; i < count; ++i)
        if (controls[i].kind == ChoiceControlKind::button && controls[i].Contains(x, y))
            return &controls[i];
    return nullptr;
}

// The mouse event in the window's coordinates; the pressed button's ID, or 0.
// `redraw` is set when the held button changed.
int32_t TrackButton(ButtonTracking& tracking, const ChoiceControl* controls, int count, platform::Window* window,
                    const platform::InputEvent& event, bool& redraw)
{
    // Events carry global coordinates while the controls are placed relative to the window, so the
    // point is converted before the hit test.
    int32_t x = event.globalX, y = event.globalY;
    platform::GlobalToLocal(window, x, y);
    const ChoiceControl* under = ButtonAt(controls, count, x, y);
    // 0 stands for no button throughout the tracking, so a control that can be pressed must have a
    // non-zero ID.
    const int32_t underID = under != nullptr ? under->id : 0;
    const int32_t wasShown = tracking.shown;
    int32_t pressed = 0;
    if (event.eventKind == platform::kEventMouseDown && event.button == 1)
        tracking.down = underID;
    else if (event.eventKind == platform::kEventMouseUp)
    {
        // A press counts only when the mouse goes down and comes up on the same button. Down on 2,
        // dragged off and released gives 0; down on 2, dragged off, back and released gives 2. The
        // test on down also keeps a release over empty space after a press on empty space from
        // matching, as both IDs are 0 then.
        if (tracking.down != 0 && tracking.down == underID)
            pressed = underID;
        tracking.down = 0;
    }
    // Worked out after down has been cleared, so a release takes the held look away in the same
    // call. For a press on button 2, shown goes from 0 to 2, to 0 when dragged off, to 2 when
    // back, and to 0 on release, with redraw set at each change.
    tracking.shown = tracking.down != 0 && tracking.down == underID ? underID : 0;
    redraw = tracking.shown != wasShown;
    return pressed;
}

// Lets keys, buttons and the close box end the window through the same command branch as a real
// command event, so the closing steps exist once.
platform::InputEvent CommandEvent(uint32_t command)
{
    platform::InputEvent event;
    event.eventClass = platform::kEventClassCommand;
    event.eventKind = platform::kEventCommandProcess;
    event.commandID = command;
    return event;
}

// Where a window of the library is centred: the display at the origin, or
// the origin itself when the library cannot name that display.
MORect MainDisplayBounds(int width, int height)
{
    // The fallback has exactly the window's size: for 420 by 136 it is top 0, left 0, bottom 136,
    // right 420. Centring the window in it leaves the window at the origin.
    MORect bounds = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    int32_t error = kMONoError;
    MODisplay* display = NewScreenRef(nullptr, &error);
    if (display == nullptr)
        return bounds;
    // Zeroed first, and taken over only when the call succeeds and the rectangle has a positive
    // width and height; an empty one leaves the fallback in place.
    MODrawInfo info{};
    if (GetCurrentScreenDrawingInfo(display, &info) == kMONoError && info.bounds.right > info.bounds.left &&
        info.bounds.bottom > info.bounds.top)
        bounds = info.bounds;
    // The bounds were copied by value, so the reference taken above can be given back before they
    // are used.
    DisposeScreenRef(display);
    return bounds;
}

// The old dialog's item list (see ModeloomConfirmation.h).
const ResolutionDialogItemList kResolutionDialogItems = {
    3,
    {
        {ResolutionDialogItem::staticText,
         {12, 16, 84, 324},
         "The display has been set to a new resolution. Click Keep if it looks right; otherwise, or without an "
         "answer within 5 seconds, the previous resolution comes back."},
        {ResolutionDialogItem::button, {92, 148, 118, 232}, "Revert"},
        {ResolutionDialogItem::button, {92, 240, 118, 324}, "Keep"},
    },
};

// One old dialog while it runs: its window, its copy of the item list (item
// n is items[n - 1], its control ID n) and what was hit.
struct ResolutionVerificationDialog
{
    platform::DialogWindow window;
    // Sized by kMaxItems, but only the first itemCount entries are painted and hit-tested.
    ChoiceControl items[ResolutionDialogItemList::kMaxItems];
    int itemCount = 0;
    platform::EventHandlerRef handler = nullptr;
    platform::ModalTimerRef timeout = nullptr;
    // The tick count when the dialog was made.
    uint32_t referenceConstant = 0;
    int16_t cancelItem = 0;
    // 0 while nothing has been chosen. The modal loop's end alone says nothing about the answer;
    // the caller reads it from here.
    int16_t itemHit = 0;
    ButtonTracking tracking;

    void Draw() { DisplayChoicePainter::PaintControls(items, itemCount, kResolutionDialogWidth,
                                                      kResolutionDialogHeight, 0, tracking.shown, window); }
};

// There is a single dialog object. Its window being created is the sign that it is in use, which
// AskIfNewResolutionWorksOld checks before touching it.
ResolutionVerificationDialog verificationDialog;

void DialogTimeout(void* userData);

// The dialog's item `item` was hit: the modal dialog is over.
void HitItem(ResolutionVerificationDialog& dialog, int16_t item)
{
    // Stored before the loop is told to quit, since the code waiting on that loop looks at itemHit
    // as soon as it returns.
    dialog.itemHit = item;
    platform::QuitAppModalLoopForWindow(dialog.window.GetWindow());
}

// Input restarts the wait before the cancel item is pressed by itself.
void RestartTimeout(ResolutionVerificationDialog& dialog)
{
    if (dialog.timeout != nullptr)
        platform::RemoveModalLoopTimer(dialog.timeout);
    // The zero interval makes the timer fire once, so each restart installs a new one. The old one
    // has to be removed first, or it would still press Revert at its original time.
    dialog.timeout = platform::InstallModalLoopTimer(kResolutionConfirmationSeconds, 0.0, &DialogTimeout, &dialog);
}

void DialogTimeout(void* userData)
{
    ResolutionVerificationDialog& dialog = *static_cast<ResolutionVerificationDialog*>(userData);
    // The timer has fired once and is gone.
    dialog.timeout = nullptr;
    // Silence is treated like Escape or closing the window: the cancel item is hit, which is
    // Revert.
    HitItem(dialog, dialog.cancelItem);
}

int32_t DialogEventHandler(void*, const platform::InputEvent& event, void* userData)
{
    ResolutionVerificationDialog& dialog = *static_cast<ResolutionVerificationDialog*>(userData);
    switch (event.eventClass)
    {
    // Closing is consumed as a Revert. The other window events only cause a repaint and are
    // reported as not handled.
    case platform::kEventClassWindow:
        if (event.eventKind == platform::kEventWindowClose)
        {
            HitItem(dialog, dialog.cancelItem);
            return platform::kNoError;
        }
        // Shown, moved or resized: the window's pixels are new.
        dialog.Draw();
        return platform::kEventNotHandled;
    case platform::kEventClassMouse:
    {
        // A mouse press or a key restarts the five seconds; moving or releasing the mouse does
        // not.
        if (event.eventKind == platform::kEventMouseDown)
            RestartTimeout(dialog);
        bool redraw = false;
        const int32_t pressed =
            TrackButton(dialog.tracking, dialog.items, dialog.itemCount, dialog.window.GetWindow(), event, redraw);
        if (redraw)
            dialog.Draw();
        // The item numbers serve as control IDs, so the pressed ID is directly the item that was
        // hit.
        if (pressed != 0)
            HitItem(dialog, static_cast<int16_t>(pressed));
        return platform::kNoError;
    }
    case platform::kEventClassKeyboard:
        RestartTimeout(dialog);
        // Other keys, Return included, choose nothing here; they only restart the wait and count
        // as handled.
        if (event.character == kEscape)
            HitItem(dialog, dialog.cancelItem);
        return platform::kNoError;
    default:
        return platform::kEventNotHandled;
    }
}

// Copes with a dialog that is only partly set up, as after a failed installation: a missing timer
// or handler is skipped. The timer and handler go before the window, because both callbacks work
// on it through the dialog.
void DisposeDialog(ResolutionVerificationDialog& dialog)
{
    if (dialog.timeout != nullptr)
        platform::RemoveModalLoopTimer(dialog.timeout);
    dialog.timeout = nullptr;
    if (dialog.handler != nullptr)
        platform::RemoveEventHandler(dialog.handler);
    dialog.handler = nullptr;
    dialog.window.Destroy();
}

} // namespace

// The confirmation window while it is shown: its platform window and controls.
struct DisplaySettingWindow
{
    platform::DialogWindow window;
    ChoiceControl controls[kWindowControls];
    ButtonTracking tracking;
    platform::ModalTimerRef idleTimer = nullptr;

    void Draw() { DisplayChoicePainter::PaintControls(controls, kWindowControls, kDisplaySettingWindowWidth,
                                                      kDisplaySettingWindowHeight, kKeepButton, tracking.shown,
                                                      window); }
};

// Doubles as the mark that a question is open: AskIfNewResolutionWorks refuses to start another
// while it is set.
DisplaySettingWindow* askIfNewResolutionWorksWindow = nullptr;
platform::EventHandlerRef askIfNewResolutionWorksWindowEventHandler = nullptr;
// Carries the answer out of the modal loop, from the handler or the timer to
// AskIfNewResolutionWorks.
int32_t resolutionWorks = 0;
// Read each time an old dialog is made. When it is null, the dialog answers kMOOutOfMemory.
const ResolutionDialogItemList* gDITL = &kResolutionDialogItems;

namespace {

DisplaySettingWindow displaySettingWindow;

// Ends the window's modal loop and disposes of the window.
void CloseDisplaySettingWindow(DisplaySettingWindow& shown)
{
    // Quitting the loop needs the platform window, so it comes before Destroy. The idle timer is
    // not removed here; AskIfNewResolutionWorks does that once its loop has returned.
    platform::QuitAppModalLoopForWindow(shown.window.GetWindow());
    if (askIfNewResolutionWorksWindowEventHandler != nullptr)
        platform::RemoveEventHandler(askIfNewResolutionWorksWindowEventHandler);
    askIfNewResolutionWorksWindowEventHandler = nullptr;
    shown.window.Destroy();
    shown.tracking = ButtonTracking();
    // The shared pointer is cleared only if it names this window, which lets the next question
    // start.
    if (askIfNewResolutionWorksWindow == &shown)
        askIfNewResolutionWorksWindow = nullptr;
}

bool MakeDisplaySettingWindow(DisplaySettingWindow& shown)
{
    // The display at the origin is used, whichever display changed its mode, as the newer question
    // is not given a display.
    const MORect area = MainDisplayBounds(kDisplaySettingWindowWidth, kDisplaySettingWindowHeight);
    if (!shown.window.Create(kDisplaySettingWindowTitle, kDisplaySettingWindowWidth, kDisplaySettingWindowHeight,
                             area.left, area.top, area.right - area.left, area.bottom - area.top))
        return false;
    DisplayChoicePainter::UseFace(shown.window);
    // The array order is text, Revert, Keep, with IDs 3, 2 and 1. Presses are matched by ID and
    // not by index, so the two need not agree.
    Place(shown.controls[0], kQuestionText, ChoiceControlKind::staticText, {16, 20, 84, 400});
    SetText(shown.controls[0],
            "The display now runs at its new resolution. Keep it? Without an answer the previous resolution "
            "comes back in 5 seconds.");
    Place(shown.controls[1], kRevertButton, ChoiceControlKind::button, {92, 220, 120, 304});
    shown.controls[1].label = "Revert";
    // The command is what a press turns into: the handler looks it up in the control and sends it
    // to itself.
    shown.controls[1].command = kCommandResolutionFails;
    Place(shown.controls[2], kKeepButton, ChoiceControlKind::button, {92, 316, 120, 400});
    shown.controls[2].label = "Keep";
    shown.controls[2].command = kCommandResolutionWorks;
    shown.tracking = ButtonTracking();
    return true;
}

} // namespace

// Keys, button presses and the close box are turned into one of the two commands and passed back
// to this function, so only the command branch ends the question. The window is destroyed by the
// time such a call returns, which is why each one is returned at once without touching the window
// again.
int32_t AskIfNewResolutionWorksWindowEventHandler(void*, const platform::InputEvent& event, void* userData)
{
    DisplaySettingWindow* shown = static_cast<DisplaySettingWindow*>(userData);
    // An event that arrives after the window was disposed of is turned away here, before anything
    // is drawn or tracked on it.
    if (shown == nullptr || !shown->window.IsCreated())
        return platform::kEventNotHandled;
    switch (event.eventClass)
    {
    case platform::kEventClassCommand:
        if (event.eventKind != platform::kEventCommandProcess)
            return platform::kEventNotHandled;
        if (event.commandID == kCommandResolutionWorks)
        {
            CloseDisplaySettingWindow(*shown);
            resolutionWorks = 1;
            return platform::kNoError;
        }
        // Any command other than these two is left unhandled and the window stays up.
        if (event.commandID == kCommandResolutionFails)
        {
            CloseDisplaySettingWindow(*shown);
            resolutionWorks = 0;
            return platform::kNoError;
        }
        return platform::kEventNotHandled;
    case platform::kEventClassWindow:
        // Closing the window is the Revert button.
        if (event.eventKind == platform::kEventWindowClose)
            return AskIfNewResolutionWorksWindowEventHandler(nullptr, CommandEvent(kCommandResolutionFails), shown);
        // Shown, moved or resized: the window's pixels are new.
        shown->Draw();
        return platform::kEventNotHandled;
    case platform::kEventClassMouse:
    {
        bool redraw = false;
        const int32_t pressed = TrackButton(shown->tracking, shown->controls, kWindowControls,
                                            shown->window.GetWindow(), event, redraw);
        if (redraw)
            shown->Draw();
        // Finds the command of the pressed button. A result of 0 matches nothing, so plain
        // movement and missed clicks end here as handled.
        for (const ChoiceControl& control : shown->controls)
            if (pressed != 0 && control.id == pressed)
                return AskIfNewResolutionWorksWindowEventHandler(nullptr, CommandEvent(control.command), shown);
        return platform::kNoError;
    }
    // Return and Enter keep, Escape reverts, and other keys are swallowed without effect. Unlike
    // in the old dialog, input does not extend the five seconds.
    case platform::kEventClassKeyboard:
        if (event.character == kReturn || event.character == kEnter)
            return AskIfNewResolutionWorksWindowEventHandler(nullptr, CommandEvent(kCommandResolutionWorks), shown);
        if (event.character == kEscape)
            return AskIfNewResolutionWorksWindowEventHandler(nullptr, CommandEvent(kCommandResolutionFails), shown);
        return platform::kNoError;
    default:
        return platform::kEventNotHandled;
    }
}

void AskIfNewResolutionWorksWindowIdleTimer(void* userData)
{
    DisplaySettingWindow* shown = static_cast<DisplaySettingWindow*>(userData);
    // The answer is set to revert before the window is closed. The created check makes a firing
    // without a window harmless to the closing steps, since this timer repeats.
    resolutionWorks = 0;
    if (shown != nullptr && shown->window.IsCreated())
        CloseDisplaySettingWindow(*shown);
}

int32_t AskIfNewResolutionWorks()
{
    // One question at a time, and not on top of another modal loop. The answer is then 7, so a
    // caller that follows the rule reverts the resolution.
    if (askIfNewResolutionWorksWindow != nullptr || platform::IsModalLoopRunning())
    {
        ModeloomPrint("The resolution confirmation window is already up, or another modal window is.");
        return kMOResolutionNotAvailable;
    }
    DisplaySettingWindow& shown = displaySettingWindow;
    if (!MakeDisplaySettingWindow(shown))
    {
        ModeloomPrint("Could not create the window \"DisplaySettingWindow\": there is no video device.");
        return kMOResolutionNotAvailable;
    }
    askIfNewResolutionWorksWindow = &shown;
    askIfNewResolutionWorksWindowEventHandler = platform::InstallWindowEventHandler(
        shown.window.GetWindow(), &AskIfNewResolutionWorksWindowEventHandler, kWindowEvents,
        static_cast<int>(std::size(kWindowEvents)), &shown);
    // The first five seconds count from here, shortly before the window is shown. Without a
    // handler no timer is installed, so the single null test below covers both failures.
    shown.idleTimer = askIfNewResolutionWorksWindowEventHandler == nullptr
                          ? nullptr
                          : platform::InstallModalLoopTimer(kResolutionConfirmationSeconds,
                                                            kResolutionConfirmationSeconds,
                                                            &AskIfNewResolutionWorksWindowIdleTimer, &shown);
    if (shown.idleTimer == nullptr)
    {
        // A window that could not close by itself is not shown.
        ModeloomPrint("Could not install the handler or the timer of the resolution confirmation window.");
        CloseDisplaySettingWindow(shown);
        return kMOResolutionNotAvailable;
    }
    shown.window.Show();
    shown.Draw();
    // Clears a 1 left by an earlier confirmation, so that a loop ending without an answer counts
    // as a revert.
    resolutionWorks = 0;
    platform::RunAppModalLoopForWindow(shown.window.GetWindow());
    // The timer repeats every five seconds and holds a pointer to the window object, so it has to
    // be removed whichever way the loop ended.
    platform::RemoveModalLoopTimer(shown.idleTimer);
    shown.idleTimer = nullptr;
    // The loop ends only through the handler or the timer, which dispose of
    // the window; should it end otherwise, the window goes here.
    if (shown.window.IsCreated())
        CloseDisplaySettingWindow(shown);
    // Only an explicit confirmation gives 0; a revert, a timeout and a loop that ended by itself
    // all give 7.
    return resolutionWorks != 0 ? kMONoError : kMOResolutionNotAvailable;
}

MORect ResolutionVerificationBounds(const MORect& displayBounds)
{
    // Integer division truncates toward zero, as the offsets ask.
    const int vertical = (displayBounds.top + displayBounds.bottom - kResolutionDialogHeight) / 2;
    // A display from left 0 to right 1920 and top 0 to bottom 1080 gives left 790 and top 475, so
    // right 1130 and bottom 605. On one from -1921 to 0 the sum is -2261 and left becomes -1130,
    // where rounding down would give -1131. The sums are made in int, so two large 16-bit edges do
    // not overflow.
    const int horizontal = (displayBounds.left + displayBounds.right - kResolutionDialogWidth) / 2;
    MORect bounds;
    bounds.top = static_cast<int16_t>(vertical);
    bounds.left = static_cast<int16_t>(horizontal);
    bounds.bottom = static_cast<int16_t>(vertical + kResolutionDialogHeight);
    bounds.right = static_cast<int16_t>(horizontal + kResolutionDialogWidth);
    return bounds;
}

// Sets up the shared dialog, runs modal loops until Revert or Keep is hit, and tears it down
// before answering.
int32_t AskIfNewResolutionWorksOld(MODisplay* display)
{
    if (display == nullptr)
        return kMONoError;
    MODrawInfo info{};
    const int32_t error = display->GetCurrentDrawingInfo(&info);
    // A failure to read the display's bounds is passed on as it is, so a caller can see codes
    // other than 0, 7 and 8.
    if (error != kMONoError)
        return error;
    ResolutionVerificationDialog& dialog = verificationDialog;
    if (dialog.window.IsCreated() || platform::IsModalLoopRunning() || gDITL == nullptr)
        return kMOOutOfMemory;
    // The dialog's own copy of the item list.
    dialog.itemCount = gDITL->count < ResolutionDialogItemList::kMaxItems ? gDITL->count
                                                                          : ResolutionDialogItemList::kMaxItems;
    for (int i = 0; i < dialog.itemCount; ++i)
    {
        // Item i gets ID i + 1, which makes Revert 2 and Keep 3, the numbers the loop below waits
        // for. A list in another order would change what those buttons mean.
        const ResolutionDialogItem& item = gDITL->items[i];
        const bool button = item.kind == ResolutionDialogItem::button;
        Place(dialog.items[i], i + 1, button ? ChoiceControlKind::button : ChoiceControlKind::staticText,
              item.bounds);
        if (button)
            dialog.items[i].label = item.text;
        else
            SetText(dialog.items[i], item.text);
    }
    // The dialog is centred on the display that was passed in, not on the one at the origin. The
    // area given to Create has the dialog's own size, so the position worked out here stands.
    const MORect bounds = ResolutionVerificationBounds(info.bounds);
    if (!dialog.window.Create(kResolutionDialogTitle, kResolutionDialogWidth, kResolutionDialogHeight, bounds.left,
                              bounds.top, kResolutionDialogWidth, kResolutionDialogHeight))
    {
        ModeloomPrint("Could not create the resolution verification dialog: there is no video device.");
        return kMOOutOfMemory;
    }
    dialog.referenceConstant = platform::TickCount();
    dialog.cancelItem = kResolutionDialogRevertItem;
    // The object is reused, and a 2 or 3 left from the last question would skip the loop below and
    // answer at once.
    dialog.itemHit = 0;
    dialog.tracking = ButtonTracking();
    static const platform::EventType kDialogEvents[] = {
        {platform::kEventClassWindow, platform::kEventWindowShown},
        {platform::kEventClassWindow, platform::kEventWindowBoundsChanging},
        {platform::kEventClassWindow, platform::kEventWindowClose},
        {platform::kEventClassMouse, platform::kEventMouseDown},
        {platform::kEventClassMouse, platform::kEventMouseUp},
        {platform::kEventClassMouse, platform::kEventMouseDragged},
        {platform::kEventClassKeyboard, platform::kEventRawKeyDown},
    };
    dialog.handler = platform::InstallWindowEventHandler(dialog.window.GetWindow(), &DialogEventHandler,
                                                         kDialogEvents, static_cast<int>(std::size(kDialogEvents)),
                                                         &dialog);
    RestartTimeout(dialog);
    // Both are required: without the handler no click would be seen, and without the timer the
    // dialog would not revert by itself.
    if (dialog.handler == nullptr || dialog.timeout == nullptr)
    {
        DisposeDialog(dialog);
        return kMOOutOfMemory;
    }
    DisplayChoicePainter::UseFace(dialog.window);
    dialog.window.Show();
    platform::KeepWindowInFront(dialog.window.GetWindow());
    dialog.Draw();
    // A loop that ends without Revert or Keep being hit is run again. One that reports an error is
    // not retried but taken as Revert, which keeps this from spinning.
    while (dialog.itemHit != kResolutionDialogKeepItem && dialog.itemHit != kResolutionDialogRevertItem)
    {
        dialog.itemHit = 0;
        if (platform::RunAppModalLoopForWindow(dialog.window.GetWindow()) != platform::kNoError)
        {
            dialog.itemHit = kResolutionDialogRevertItem;
            break;
        }
    }
    const int16_t hit = dialog.itemHit;
    DisposeDialog(dialog);
    return hit == kResolutionDialogKeepItem ? kMONoError : kMOResolutionNotAvailable;
}
