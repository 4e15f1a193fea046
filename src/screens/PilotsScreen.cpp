/*
 * Lets the player choose, create, retire and picture pilots, of which the dialog shows four slots.
 * The pilots live behind shellServices: the screen changes them there and then rebuilds its
 * controls with PilotsScreenSetInfo. Creating a pilot offline happens at once; online,
 * PilotsScreenCreatePilot opens a score library context and starts an identification, and
 * PilotsScreenPollProgress waits for its outcome. The context is shared by these steps and
 * destroyed at the end of each attempt. Leaving with done or after a creation saves the pilots,
 * while cancel reloads them.
 */
#include "PilotsScreen.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

#include "AlertOverlay.h"
#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "DigitalCamera.h"
#include "FaderList.h"
#include "GameLoop.h"
#include "Logger.h"
#include "MPath.h"
#include "MStringLocalizer.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "Tallyhold.h"
#include "TextRenderer.h"
#include "Thumbnail.h"
#include "ThumbnailManager.h"

namespace {

constexpr int16_t kDone = 0;
constexpr int16_t kCancel = 1;
// The slots are controls 5 to 8; a control number minus this one is the pilot's index.
constexpr int16_t kFirstSlot = 5;
constexpr int16_t kNameField = 12;
constexpr int16_t kCreate = 13;
constexpr int16_t kRetire = 14;
constexpr int16_t kEmailField = 19;
constexpr int16_t kPasswordField = 21;
constexpr int16_t kOnlineSwitch = 22;
constexpr uint32_t kSlots = 4;
// No slot on: the pilot's character is chosen at random.
constexpr int32_t kRandomCharacter = 9;
// The score configuration is a small XML text; anything larger is not it.
constexpr long kMaxConfigurationSize = 256 * 1024;
constexpr const char* kConfigurationFile = "orvexsaltra.xml";

// The picture PilotsScreenTakePicture stores: the camera's, copied here first.
Thumbnail pilotThumbnail;
// The pilots' pictures are kept from this ID up.
constexpr uint32_t kFirstPilotThumbnailID = 10000;

// Not null only while an identification is under way or its result is being stored; DestroyContext
// sets it back to null.
TYContextHandle context = nullptr;
// Only the pointer is kept, so the text must stay valid until it is replaced or set to null.
const char* configurationOverride = nullptr;

uint32_t PilotCount()
{
    // A missing service reads as no pilots, which turns off done and retire.
    return shellServices.numberPilots != nullptr ? shellServices.numberPilots() : 0;
}

bool Listing(uint32_t index, PilotListing* listing)
{
    return shellServices.pilotListing != nullptr && shellServices.pilotListing(index, listing);
}

// Falls back to the key itself, which is the English text, cut to the destination's size.
void Localize(const char* key, char* destination, long size)
{
    if (MStringLocalizer::stringLocalizer == nullptr ||
        !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, destination, size))
        std::snprintf(destination, static_cast<size_t>(size), "%s", key);
}

// The first slot switched on; -1 for none.
int32_t SelectedSlot()
{
    for (uint32_t s = 0; s < kSlots; ++s)
        if (GetDialogControlState(static_cast<int16_t>(kFirstSlot + s)) != 0)
            return static_cast<int32_t>(s);
    return -1;
}

// An index that matches no slot, such as -1, switches all of them off.
void SwitchSlotsTo(int32_t on)
{
    for (uint32_t s = 0; s < kSlots; ++s)
        SetDialogControlState(static_cast<int16_t>(kFirstSlot + s), static_cast<int32_t>(s) == on ? 1 : 0);
}

void Leave(ModeLoop& loop, World& w)
{
    // savedMode holds the screen to return to, with QuitMode standing for none; the main screen is
    // then the target. It is reset at once, so the next visit does not return to an old screen.
    loop.comingMode = loop.savedMode != QuitMode ? loop.savedMode : MainScreenMode;
    loop.savedMode = QuitMode;
    // Saves the pilots before the screen is left; cancel does not come through here.
    PilotsScreenEnd();
    LeaveScreen(loop, w, loop.comingMode);
}

// Reads the score configuration from the application's resources, refusing
// a missing, unreadable or oversized file.
std::unique_ptr<char[]> ReadConfiguration()
{
    if (configurationOverride != nullptr)
    {
        const size_t length = std::strlen(configurationOverride);
        // Copied even though the text is in memory already, so the caller owns the result in both
        // cases.
        auto copy = std::make_unique<char[]>(length + 1);
        std::memcpy(copy.get(), configurationOverride, length + 1);
        return copy;
    }
    MPath resources;
    if (!resources.InitializePathToResourcesDirectory())
        return nullptr;
    const std::string path = resources.ItemPath(kConfigurationFile);
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        LOG_FORMAT("The score configuration \"%s\" could not be opened.", kConfigurationFile);
        return nullptr;
    }
    std::unique_ptr<char[]> text;
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        const long size = std::ftell(file);
        // A failed ftell gives -1 and is refused here along with an empty file. The largest size
        // accepted is 262144 bytes.
        if (size > 0 && size <= kMaxConfigurationSize && std::fseek(file, 0, SEEK_SET) == 0)
        {
            text = std::make_unique<char[]>(static_cast<size_t>(size) + 1);
            const size_t read = std::fread(text.get(), 1, static_cast<size_t>(size), file);
            text[read] = '\0';
            // A short read is dropped as a whole, so half a configuration never reaches the score
            // library.
            if (read != static_cast<size_t>(size))
                text.reset();
        }
        else
        {
            LOG_FORMAT("The score configuration \"%s\" has a size of %ld bytes.", kConfigurationFile, size);
        }
    }
    std::fclose(file);
    return text;
}

// May be called without a context and does nothing then, so each attempt can begin with it.
void DestroyContext()
{
    if (context != nullptr)
        TYDestroyContext(context);
    context = nullptr;
}

void AddNewPilot(bool online);

// The longest failure reason of the score library kept for the log (bytes).
constexpr int kFailureReasonLength = 96;

// The identification failed: no pilot is made and nothing is stored; the
// alert says so ("Sorry, username taken." for a refused name, "Sorry, an
// error occurred." for anything else), and the screen stays with the typed
// texts for another try (or for a pilot made with the online switch off).
// The log keeps the score library's outcome and reason for diagnosis.
void FailIdentification(ModeLoop& loop, const char* alert, int32_t outcome, const char* reason)
{
    // Logged before the context is destroyed, as the reason is passed in as a pointer.
    LOG_FORMAT("The online identity failed (%d: %s); no pilot is created.", static_cast<int>(outcome), reason);
    DestroyContext();
    char message[kOverlayMessageLength + 1];
    Localize(alert, message, sizeof message);
    DisplayAlert(loop, message);
}

// Runs on each frame that is not fading and derives the state of the controls from the typed name
// and the number of pilots.
void ApplyNameFieldRules()
{
    const uint32_t pilots = PilotCount();
    const char* typed = GetEditItemText(kNameField);
    if (typed[0] == '\0')
    {
        // An empty field cannot make a pilot. The field shows a hint instead, and with all four
        // slots taken it is turned off as well.
        SetDialogControlActive(kCreate, false);
        char hint[256];
        Localize(pilots < kSlots ? "Type Player name here" : "No more Player slots", hint, sizeof hint);
        SetDialogControlActive(kNameField, pilots < kSlots);
        TextRenderer* text = TextRenderer::textRenderer;
        if (text != nullptr && ScreenDrawingEnabled())
        {
            ControlRectangle field;
            GetDialogControlRectangle(kNameField, &field);
            // Centred on the middle of the field: edges at 100 and 300 put the hint at 200.
            text->DrawTextString(hint, kMiniBlueFont, (field.left + field.right) / 2.0,
                                 (field.bottom + field.top) / 2.0, kScreenCoordinates, kJustifyCenter, 1.0, 0.0,
                                 0.0, 0.0, 1.0);
        }
    }
    else
    {
        SetDialogControlActive(kNameField, pilots < kSlots);
        SetDialogControlActive(kCreate, pilots < kSlots);
        // A name in use blocks creation whatever its case: with a pilot "Ace", typing "ACE" turns
        // the create control off.
        for (uint32_t i = 0; i < pilots; ++i)
        {
            PilotListing pilot;
            if (Listing(i, &pilot) && strcasecmp(pilot.name, typed) == 0)
                SetDialogControlActive(kCreate, false);
        }
    }
    // Without a pilot there is nobody to go on with or to retire, so only cancel and creation
    // remain.
    SetDialogControlActive(kDone, pilots > 0);
    SetDialogControlActive(kRetire, pilots > 0);
}

} // namespace

void PilotsScreenSetConfigurationOverride(const char* configuration)
{
    configurationOverride = configuration;
}

void PilotsScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    SetDefaultOkayButton(kDone);
    SetDefaultCancelButton(kCancel);
    PilotsScreenSetInfo();
    // Online is the default at each start of the screen; the player has to switch it off for a
    // local pilot.
    DialogControlOn(kOnlineSwitch);
    SetEditItemMasked(kPasswordField, true);
}

// Rebuilds the slots and the name field from the pilots. It must run after each change to them,
// and it replaces whatever was typed in the name field.
void PilotsScreenSetInfo()
{
    const uint32_t pilots = PilotCount();
    for (uint32_t s = 0; s < kSlots; ++s)
    {
        const auto control = static_cast<int16_t>(kFirstSlot + s);
        // All slots go off first, so that only the current pilot's is on afterwards.
        DialogControlOff(control);
        PilotListing pilot;
        if (s < pilots && Listing(s, &pilot))
        {
            SetDialogControlActive(control, pilot.inUse);
            SetEditItemText(control, pilot.name);
        }
        else
        {
            char undefined[256];
            Localize("Undefined", undefined, sizeof undefined);
            SetDialogControlActive(control, false);
            SetEditItemText(control, undefined);
        }
    }
    // The current pilot's index picks the slot control: pilot 2 switches on control 7.
    if (pilots > 0 && shellServices.currentPilot != nullptr)
        DialogControlOn(static_cast<int16_t>(kFirstSlot + shellServices.currentPilot()));
    char name[256] = {};
    // Suggests a name while a slot is free. With four pilots the field is left empty, which makes
    // ApplyNameFieldRules show that no slots are left.
    if (pilots < kSlots)
        Localize("Player", name, sizeof name);
    SetEditItemText(kNameField, name);
}

void PilotsScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    // Once a fade runs, no control is acted on, so the way out cannot be chosen twice.
    if (!ScreenQuitAndFadeCheck(loop, w) && loop.isFading == 0)
    {
        switch (activated)
        {
        case kDone: Leave(loop, w); break;
        case kCancel:
            if (DigitalCamera::digitalCamera != nullptr)
                DigitalCamera::digitalCamera->StopSequenceGrabber();
            // Reloading instead of saving drops the changes made to the pilots since they were
            // last saved.
            if (shellServices.reloadPilots != nullptr)
                shellServices.reloadPilots();
            LeaveScreen(loop, w, MainScreenMode);
            break;
        case kCreate: PilotsScreenCreatePilot(loop, w); break;
        case kRetire: PilotsScreenRetirePilot(); break;
        default:
            if (activated >= kFirstSlot && activated < kFirstSlot + static_cast<int32_t>(kSlots))
            {
                if (shellServices.setCurrentPilot != nullptr)
                    shellServices.setCurrentPilot(static_cast<uint32_t>(activated - kFirstSlot));
                // Selecting goes through the pilots service, and the slots are then redrawn from
                // it.
                PilotsScreenSetInfo();
            }
            break;
        }
    }
    // Comes after the controls are handled, so a pilot retired in this frame already counts for
    // the rules.
    if (loop.isFading == 0)
        ApplyNameFieldRules();
    ScreenFrameClosing(loop, w);
}

void PilotsScreenEnd()
{
    if (shellServices.savePilots != nullptr)
        shellServices.savePilots();
}

// Checks each step in turn and gives up at the first failure, with the context destroyed and the
// typed texts kept. If all steps succeed no pilot exists yet; it is made when the poll sees the
// operation done.
void PilotsScreenCreatePilot(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    if (GetDialogControlState(kOnlineSwitch) == 0)
    {
        PilotsScreenFinishPilotCreation(loop, w, false);
        return;
    }
    // Ends what an earlier attempt may have left before its pointer is overwritten.
    DestroyContext();
    context = TYInitializeContext(nullptr);
    std::unique_ptr<char[]> configuration = ReadConfiguration();
    if (context == nullptr || configuration == nullptr)
    {
        FailIdentification(loop, "Sorry, an error occurred.", TY_NO_CONFIGURATION,
                           context == nullptr ? "no score context" : "no score settings");
        return;
    }
    if (const int32_t configured = TYConfigureScoring(context, configuration.get()); configured != 0)
    {
        FailIdentification(loop, "Sorry, an error occurred.", configured, "the score settings cannot be used");
        return;
    }
    const int32_t started = TYAIdentifyUser(context, GetEditItemText(kNameField), GetEditItemText(kPasswordField),
                                            GetEditItemText(kEmailField), 1);
    if (started != 0)
    {
        FailIdentification(loop, "Sorry, an error occurred.", started, "the identification cannot be started");
        return;
    }
    // From here on the screen waits behind the progress display, and PilotsScreenPollProgress
    // decides how it ends.
    DisplayProgress(loop, "Creating profile...");
}

// Meant to be called repeatedly while the progress display is up: a running operation changes
// nothing, and any other outcome ends the display.
void PilotsScreenPollProgress(ModeLoop& loop, World& w)
{
    // Without a context there is no operation to wait for, so the display is only taken down.
    if (context == nullptr)
    {
        EndProgress(loop);
        return;
    }
    const int32_t outcome = TYACheckOperation(context);
    if (outcome == TY_RUNNING)
        return;
    // Taken down before the outcome is handled, because a failure puts up an alert of its own.
    EndProgress(loop);
    if (outcome == TY_DONE)
        PilotsScreenFinishPilotCreation(loop, w, true);
    else if (outcome == TY_IDENTIFY_REFUSED)
        FailIdentification(loop, "Sorry, username taken.", outcome, "the name is taken");
    else
    {
        char reason[kFailureReasonLength + 1] = "";
        // Copied out first, since FailIdentification destroys the context the reason comes from.
        TYGetFailureReason(context, reason, sizeof reason);
        FailIdentification(loop, "Sorry, an error occurred.", outcome, reason);
    }
}

namespace {

void AddNewPilot(bool online)
{
    // Read before the new pilot becomes current. The slot switched on also serves as the character
    // number: slot 2 gives character 2, and no slot gives the random one.
    const int32_t slot = SelectedSlot();
    uint32_t index = 0;
    if (shellServices.addPilot == nullptr ||
        !shellServices.addPilot(GetEditItemText(kNameField), slot >= 0 ? slot : kRandomCharacter, &index))
        return;
    // Must come before PilotsScreenSetInfo below, which switches on the slot of the current pilot.
    if (shellServices.setCurrentPilot != nullptr)
        shellServices.setCurrentPilot(index);
    PilotListing pilot;
    if (Listing(index, &pilot) && pilot.identitySize != nullptr)
    {
        *pilot.identitySize = 0;
        // Offline the size is 0, so the record keeps the empty identity set just above. With a
        // capacity of 512 bytes, a store of 511 still fits beside the extra byte and one of 512
        // does not.
        const int32_t size = online && context != nullptr ? TYGetPersistentStoreSize(context) : 0;
        // The library writes size + 1 bytes; a store that does not fit is not kept.
        if (size > 0 && pilot.identity != nullptr && static_cast<uint32_t>(size) < pilot.identityCapacity &&
            TYWritePersistentStore(context, pilot.identity) == 0)
            *pilot.identitySize = static_cast<uint32_t>(size);
        else if (size > 0)
            LOG_FORMAT("The online identity of %d bytes does not fit the pilot's record.", size);
    }
    SwitchSlotsTo(static_cast<int32_t>(index));
    // Clears the typed texts, the password included. The name field is filled again by
    // PilotsScreenSetInfo if a slot is free.
    SetEditItemText(kNameField, "");
    SetEditItemText(kEmailField, "");
    SetEditItemText(kPasswordField, "");
    PilotsScreenSetInfo();
}

} // namespace

void PilotsScreenFinishPilotCreation(ModeLoop& loop, World& w, bool online)
{
    TRACE_FUNCTION();
    AddNewPilot(online);
    // Only after AddNewPilot, which reads the identity out of the context.
    DestroyContext();
    Leave(loop, w);
}

bool PilotsScreenTakePicture()
{
    TRACE_FUNCTION();
    DigitalCamera* camera = DigitalCamera::digitalCamera;
    // The picture is copied from the camera before any pilot is looked up, so a failure here
    // leaves the pilots untouched.
    if (camera == nullptr || !camera->CopyToThumbnail(&pilotThumbnail))
    {
        LOG_MESSAGE("The camera has no picture to take.");
        TRACE_FAILURE();
        return false;
    }
    const int32_t selected = SelectedSlot();
    // With no slot on, the first pilot gets the picture.
    const uint32_t slot = selected >= 0 ? static_cast<uint32_t>(selected) : 0;
    PilotListing pilot;
    ThumbnailManager* thumbnails = ThumbnailManager::thumbnailManager;
    if (slot >= PilotCount() || !Listing(slot, &pilot) || pilot.storedThumbnailID == nullptr || thumbnails == nullptr)
    {
        LOG_FORMAT("There is no pilot %d to take the picture.", static_cast<int>(slot));
        TRACE_FAILURE();
        return false;
    }
    // Passes the pilot's present picture ID along; the ID returned may be another one and is
    // written back to the pilot's record below.
    const uint32_t id = thumbnails->AddThumbnailResource(pilot.thumbnailID, &pilotThumbnail, kFirstPilotThumbnailID);
    if (id == ThumbnailManager::kNoThumbnail)
    {
        LOG_MESSAGE("The pilot's picture could not be stored.");
        TRACE_FAILURE();
        return false;
    }
    *pilot.storedThumbnailID = id;
    PilotsScreenSetInfo();
    return true;
}

// Removes the pilot of the slot switched on, or the first one if none is on, and then picks a new
// current pilot.
void PilotsScreenRetirePilot()
{
    TRACE_FUNCTION();
    const int32_t selected = SelectedSlot();
    const uint32_t slot = selected >= 0 ? static_cast<uint32_t>(selected) : 0;
    PilotListing pilot;
    if (slot < PilotCount() && Listing(slot, &pilot))
    {
        // The picture goes first, while the listing still tells its ID.
        ThumbnailManager* thumbnails = ThumbnailManager::thumbnailManager;
        if (thumbnails != nullptr && thumbnails->ResourceExists(pilot.thumbnailID))
            thumbnails->DeleteResource(pilot.thumbnailID, true);
        if (shellServices.deletePilot != nullptr)
            shellServices.deletePilot(slot);
    }
    // Counted again after the deletion. Retiring slot 2 of three pilots leaves two, so slot 1
    // becomes current; retiring slot 0 keeps slot 0.
    const uint32_t remaining = PilotCount();
    const uint32_t current = remaining == 0 ? 0 : (slot < remaining ? slot : remaining - 1);
    if (shellServices.setCurrentPilot != nullptr && remaining > 0)
        shellServices.setCurrentPilot(current);
    // With no pilots left, -1 switches all slots off.
    SwitchSlotsTo(remaining > 0 ? static_cast<int32_t>(current) : -1);
    PilotsScreenSetInfo();
}
