// The device set editor.
#include <cstdio>

#include "ControlSetScreens.h"
#include "DialogControls.h"
#include "GameLoop.h"
#include "Logger.h"
#include "PlatformJoystick.h"
#include "ScreenProtocol.h"
#include "SettingsScreenParts.h"
#include "ShellServices.h"
#include "TextRenderer.h"

namespace {

// Shows each command's element in its field, and the device count.
void ShowDeviceFields();

constexpr int16_t kOkay = 0;
constexpr int16_t kCancel = 1;
// The readout sits this far below the field's centre.
constexpr double kReadoutDrop = 16.0;

// A focus of -1 is the mark for "no field is waiting" that the rest of the editor tests. This does
// not release the snapshot, so code ending a running wait calls ReleaseSnapshot as well.
void EndWait()
{
    currentControlFocus = -1;
    controlFocusStart = 0.0;
}

void ReleaseSnapshot()
{
    if (shellServices.shutdownDeviceConfiguration != nullptr)
        shellServices.shutdownDeviceConfiguration();
}

// The input reads the copy from the editor's start, so the live display shows it.
void InstallCopy()
{
    // Called after each replacement or change of the copy; without it the live values would go on
    // following the earlier bindings.
    if (shellServices.installDeviceControlSet != nullptr)
        shellServices.installDeviceControlSet(&tempDeviceControlSet, tempDeviceControlBindings);
}

// The copy of the pilot's current set and of where it is bound.
void TakeCopy()
{
    DeviceControlSetBindings* bindings = nullptr;
    const UserDeviceControlSet* current =
        shellServices.currentDeviceControlSet != nullptr ? shellServices.currentDeviceControlSet(&bindings) : nullptr;
    // The temporary set and bindings are shared globals. Falling back to empty ones keeps data
    // from an earlier visit out of the editor when there is no current set.
    tempDeviceControlSet = current != nullptr ? *current : UserDeviceControlSet{};
    tempDeviceControlBindings = bindings != nullptr ? *bindings : DeviceControlSetBindings{};
}

// The element moved since the waiting field's click becomes its element.
void CaptureElement()
{
    uint32_t device = 0, element = 0;
    bool rising = false;
    // The focus test comes first, so detection is asked only during a wait, when StartWait has set
    // up something to compare with.
    if (currentControlFocus == -1 || shellServices.detectDeviceInputAction == nullptr ||
        !shellServices.detectDeviceInputAction(&device, &element, &rising))
        return;
    // The distance from the first field is the command's entry: a wait on the fourth field binds
    // entry 3. It cannot go below zero, because waits start only on command fields.
    if (shellServices.assignDeviceToControl != nullptr)
        shellServices.assignDeviceToControl(&tempDeviceControlSet, &tempDeviceControlBindings,
                                            static_cast<uint32_t>(currentControlFocus - kEditorFirstField), device,
                                            element, rising);
    EndWait();
    ReleaseSnapshot();
    InstallCopy();
    // Only the fields: a name being typed stays as it is.
    ShowDeviceFields();
}

void StartWait(int16_t field)
{
    // Without a device or element to watch the click does nothing.
    if (shellServices.initializeDeviceConfiguration == nullptr || !shellServices.initializeDeviceConfiguration())
        return;
    // Set only once the configuration has started, so a failed start leaves the focus and its
    // timer as they were.
    currentControlFocus = field;
    controlFocusStart = ScreenClock();
}

void Rescan()
{
    TRACE_FUNCTION();
    // The snapshot of a waiting field belongs to the old device list.
    if (currentControlFocus != -1)
    {
        EndWait();
        ReleaseSnapshot();
    }
    // The order matters: the device list is rebuilt, the controls are bound to it, and only then
    // is the copy taken. A copy taken earlier would hold bindings made for the old list.
    if (shellServices.buildDeviceList != nullptr)
        shellServices.buildDeviceList();
    if (shellServices.reconfigureAllDeviceControls != nullptr)
        shellServices.reconfigureAllDeviceControls();
    // The pilot's set bound anew; what was bound since the start is dropped.
    TakeCopy();
    InstallCopy();
    // Refreshes the name field too, so unlike a capture, a rescan replaces a name being typed with
    // the stored one.
    DeviceEditSetScreenSetInfo();
}

void DrawLiveValues()
{
    // Read once for all fields, so every readout and highlight in a frame shows the same moment of
    // input.
    InputCommands commands{};
    if (shellServices.deviceInputCommands != nullptr)
        shellServices.deviceInputCommands(&commands);
    TextRenderer* renderer = TextRenderer::textRenderer;
    for (uint32_t i = 0; i < kNumberControlCommands; ++i)
    {
        const auto field = static_cast<int16_t>(kEditorFirstField + i);
        char text[64];
        // DeviceEditSetReadout is asked last, so no device element is looked up when nothing can
        // be drawn. The highlight below does not depend on this test.
        if (renderer != nullptr && ScreenDrawingEnabled() &&
            DeviceEditSetReadout(i, commands, text, sizeof text))
        {
            ControlRectangle r;
            GetDialogControlRectangle(field, &r);
            renderer->DrawTextString(text, kMachineFont, (r.left + r.right) / 2.0,
                                     (r.bottom + r.top) / 2.0 - kReadoutDrop, kScreenCoordinates, kJustifyCenter,
                                     1.0, 1.0, 0.0, 0.0, 1.0);
        }
        if (DeviceEditSetCommandActive(i, commands))
            DrawActiveHighlight(field);
    }
}

} // namespace

// Turning is one signed value shared by two entries: -0.3 lights only the left one, 0.3 only the
// right one, and 0 neither. Flags count only when exactly 1, and an unknown entry is never active.
bool DeviceEditSetCommandActive(uint32_t entry, const InputCommands& c)
{
    switch (entry)
    {
    case kCommandPause: return c.pause == 1;
    case kCommandSecondPause: return c.secondPause == 1;
    case kCommandTurnLeft: return c.turn < 0.0;
    case kCommandTurnRight: return c.turn > 0.0;
    case kCommandThrust: return c.thrust > 0.0;
    case kCommandFirePrimary: return c.firePrimary == 1;
    case kCommandFireSecondary: return c.fireSecondary == 1;
    case kCommandFireTertiary: return c.fireTertiary == 1;
    case kCommandPreviousGoody: return c.previousGoody == 1;
    case kCommandUseGoody: return c.useGoody == 1;
    case kCommandNextGoody: return c.nextGoody == 1;
    case kCommandStrafe: return c.strafe == 1;
    default: return false;
    }
}

// On false `text` is left untouched, so the caller must not use it. On true it holds a terminated
// string, cut to `size`.
bool DeviceEditSetReadout(uint32_t entry, const InputCommands& commands, char* text, size_t size)
{
    if (entry >= kNumberControlCommands || text == nullptr || size == 0)
        return false;
    const DeviceControlBinding& binding = tempDeviceControlBindings.definitions[entry];
    if (binding.resolved != 1)
        return false;
    platform::JoystickElement* element = platform::ResolveJoystickElement(binding.reference);
    // An element without a range has no scaled value: nothing is shown.
    if (element == nullptr || element->maximum == element->minimum)
        return false;
    const int32_t raw = platform::GetJoystickElementValue(binding.reference.device, binding.reference.element);
    const int32_t calibrated = platform::CalibrateJoystickValue(raw, element);
    const UserDeviceControlDefinition& d = tempDeviceControlSet.definitions[entry];
    const float low = static_cast<float>(d.offValue);
    const float high = static_cast<float>(d.onValue);
    // Widened to 64 bits before subtracting, since a range from -2147483648 to 2147483647 does not
    // fit in 32.
    const float span = static_cast<float>(static_cast<int64_t>(element->maximum) - element->minimum);
    // Maps the element's range onto offValue to onValue and drops the fraction. With 0 to 255
    // mapped onto 0 to 100, a reading of 128 gives 50.2, shown as 50; with off 100 and on 0 the
    // same reading gives 49.8, shown as 49.
    const auto v = static_cast<int32_t>(
        low + (high - low) * static_cast<float>(static_cast<int64_t>(calibrated) - element->minimum) / span);
    // Turn and thrust pair the element's own value with the command the game receives, so a turn
    // of -0.5 reads "Turn -50.0%". The other commands are ON from the threshold upwards: at a
    // threshold of 50, a value of 50 is ON and 49 is OFF. The sign is always printed, as in +05.
    if (entry == kCommandTurnLeft || entry == kCommandTurnRight)
        std::snprintf(text, size, "Value %+03d  Turn %0.1f%%", v, commands.turn * 100.0);
    else if (entry == kCommandThrust)
        std::snprintf(text, size, "Value %+03d  Throttle %0.1f%%", v, commands.thrust * 100.0);
    else
        std::snprintf(text, size, v < d.threshold ? "Value %+03d  OFF" : "Value %+03d  ON", v);
    return true;
}

void DeviceEditSetScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    SetDefaultOkayButton(kOkay);
    SetDefaultCancelButton(kCancel);
    TakeCopy();
    InstallCopy();
    // Clears a focus left from an earlier visit, which would otherwise make the first frame try to
    // capture.
    EndWait();
    // The rename box and the name field must agree: the box starts off, so the field starts
    // locked.
    DialogControlOff(kEditorRename);
    SetDialogControlActive(kEditorSetName, false);
    // The command fields take clicks, whatever kind of control shows them.
    for (uint32_t i = 0; i < kNumberControlCommands; ++i)
        SetDialogControlActive(static_cast<int16_t>(kEditorFirstField + i), true);
    DeviceEditSetScreenSetInfo();
}

void DeviceEditSetScreenSetInfo()
{
    SetEditItemText(kEditorPilotName, shellServices.currentPilotName != nullptr ? shellServices.currentPilotName() : "");
    // Ends the name inside its array even if the stored one fills it completely, so reading it as
    // text cannot run past the end. The element names get the same treatment.
    tempDeviceControlSet.name[sizeof tempDeviceControlSet.name - 1] = '\0';
    SetEditItemText(kEditorSetName, tempDeviceControlSet.name);
    ShowDeviceFields();
}

namespace {

void ShowDeviceFields()
{
    char none[DialogControl::kTextSize];
    LocalizedText("<No control defined>", none, sizeof none);
    for (uint32_t i = 0; i < kNumberControlCommands; ++i)
    {
        UserDeviceControlDefinition& entry = tempDeviceControlSet.definitions[i];
        entry.elementName[sizeof entry.elementName - 1] = '\0';
        // An entry counts as bound only when assigned is exactly 1; otherwise the placeholder is
        // shown, whatever its elementName holds.
        SetEditItemText(static_cast<int16_t>(kEditorFirstField + i), entry.assigned == 1 ? entry.elementName : none);
    }
    char found[DialogControl::kTextSize];
    const uint32_t devices = shellServices.numberDevices != nullptr ? shellServices.numberDevices() : 0;
    FormatCount("Devices found: %d", static_cast<int32_t>(devices), found, sizeof found);
    SetEditItemText(kEditorDevicesFound, found);
}

} // namespace

void DeviceEditSetScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening(true);
    // Runs before the controls are handled, so a wait started by this frame's click is first
    // checked for movement in the next frame.
    CaptureElement();
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    if (!DeviceScreenQuitAndFadeCheck(loop, w))
    {
        if (activated == kOkay)
        {
            // This call is what writes the copy back to the pilot's set. Cancel goes without it
            // here, and the edits stay in the copy.
            DeviceEditSetScreenEnd();
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (activated == kCancel)
        {
            // The copy stays installed until the sets are installed for the next game.
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (activated >= kEditorFirstField &&
                 activated < kEditorFirstField + static_cast<int32_t>(kNumberControlCommands))
        {
            // The range test above keeps the field within the command entries, which
            // CaptureElement relies on when it turns the field into an index.
            StartWait(static_cast<int16_t>(activated));
        }
        else if (activated == kEditorRename)
        {
            SetDialogControlActive(kEditorSetName, GetDialogControlState(kEditorRename) != 0);
        }
        else if (activated == kEditorRescan)
        {
            Rescan();
        }
    }
    // Live values are drawn only while no field waits. A wait shows its highlight until the time
    // limit, then ends with the binding unchanged.
    if (currentControlFocus == -1)
    {
        DrawLiveValues();
    }
    else if (ScreenClock() <= controlFocusStart + kControlCaptureSeconds)
    {
        DrawWaitingHighlight(currentControlFocus);
    }
    else
    {
        EndWait();
        ReleaseSnapshot();
    }
    ScreenFrameClosing(loop, w);
}

void DeviceEditSetScreenEnd()
{
    TRACE_FUNCTION();
    // The typed name reaches the copy only here, cut to the array's size with its terminator.
    std::snprintf(tempDeviceControlSet.name, sizeof tempDeviceControlSet.name, "%s", GetEditItemText(kEditorSetName));
    DeviceControlSetBindings* bindings = nullptr;
    // Asks for the current set again instead of keeping a pointer from the start, since a rescan
    // in between has the controls reconfigured.
    UserDeviceControlSet* current =
        shellServices.currentDeviceControlSet != nullptr ? shellServices.currentDeviceControlSet(&bindings) : nullptr;
    // In memory only, like the keyboard editor's.
    if (current != nullptr)
        *current = tempDeviceControlSet;
    // Checked apart from the set, because the bindings come back through their own pointer, which
    // stays null without the service.
    if (bindings != nullptr)
        *bindings = tempDeviceControlBindings;
}
