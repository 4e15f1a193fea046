/*
 * Runs the screen where the player picks an aircraft from a scrolling row and sends it off, either
 * before a game or between levels. Start tops up or replaces the aircraft and builds the row; each
 * frame then draws the backdrop, reads one input event, handles the row and updates the dialog. A
 * choice moves screenAfterMode from 0 through the departure stages 1 to 3 to 4, where the fade out
 * begins, and the mode changes when that is over. Before a game the backdrop is the menu
 * background and the way out is the tile transition; between levels it is the game world under a
 * veil that darkens on entry and lifts on exit. The state in shipSelectState is shared by all
 * these steps and outlives a visit, so Start must reset what a new visit depends on.
 */
#include "ShipSelectScreen.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "AircraftProgressionManager.h"
#include "BackgroundDisplay.h"
#include "Carrier.h"
#include "DialogControls.h"
#include "FaderList.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "MStringLocalizer.h"
#include "Music.h"
#include "MusicTrackPlayer.h"
#include "PlatformCursor.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "ScreenProtocol.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

ShipSelectScreenState shipSelectState;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int16_t kFlyButton = 0;
constexpr int16_t kShownControl = 1;
constexpr int16_t kHiddenControl = 2;
constexpr int16_t kAircraftArea = 3;
constexpr int16_t kLargeView = 9;
constexpr uint32_t kLeftArrow = 22, kRightArrow = 23, kUpArrow = 24, kDownArrow = 25;
// The pointer this close to a side of the game area scrolls the row.
constexpr double kEdgeBand = 256.0;
constexpr double kEdgeSpeed = 3.0;
// A wheel event moves the row 8 units per unit of delta, up to 32: a delta of 3 gives 24, a delta
// of 5 is held at 32.
constexpr double kWheelStep = 8.0, kWheelLimit = 32.0;
constexpr double kDepartureAcceleration = 512.0;
constexpr double kHeightOverCarrier = 2.0;
constexpr double kVeilOpacity = 0.75;

ShipSelectScreenState& S = shipSelectState;

double Now()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
}

double FrameTime()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->FrameDuration() : 0.0;
}

bool BeforeGame(ModeLoop& loop)
{
    return loop.shipSelectIsBeforeGame != 0;
}

PlayerAircraftList* Pool(World& w)
{
    return &w.playerAircraftList;
}

AircraftProgressionManager* Progression(const World& w)
{
    return w.tables->records.aircraftProgression;
}

void Localize(const char* key, char* destination, size_t size)
{
    MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
    if (localizer == nullptr || !localizer->CopyLocalizedString(key, destination, static_cast<long>(size)))
        std::snprintf(destination, size, "%s", key);
}

// One part of the information line: `one` for a count of one, else
// `several` with the count filled in.
void CountPart(int32_t count, const char* one, const char* several, char* part, size_t size)
{
    // Only a count of exactly one takes the singular text; zero goes through the plural, as in
    // "There are 0 planes".
    if (count == 1)
    {
        Localize(one, part, size);
        return;
    }
    // The localizer keeps the key's conversion: the table cannot change what the count is read as.
    MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
    const char* format = localizer != nullptr ? localizer->GetLocalizedFormat(several) : several;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(part, size, format, count);
#pragma GCC diagnostic pop
}

void SetInformationLine()
{
    char first[256], second[256], third[256];
    CountPart(S.totalNumberAircraft, "There is one plane", "There are %d planes", first, sizeof first);
    CountPart(S.numberActiveShips, "one active", "%d active", second, sizeof second);
    CountPart(S.numberDestroyedShips, "one destroyed", "%d destroyed", third, sizeof third);
    // Three parts of at most 255 characters plus the five characters of punctuation and the
    // terminator make 771 bytes, so the joined line always fits in these 776.
    char joined[256 * 3 + 8];
    std::snprintf(joined, sizeof joined, "%s, %s, %s.", first, second, third);
    // The finished sentence is itself used as a key, so without a table entry for it the line is
    // shown as joined.
    Localize(joined, S.infoString, sizeof S.infoString);
}

bool NeedsReplacing(const PlayerAircraft* aircraft)
{
    // Having no aircraft counts as needing one. Otherwise a fuel or shield level of exactly 0.75
    // is already low enough for a replacement.
    if (aircraft == nullptr)
        return true;
    return aircraft->destroyed != 0 || aircraft->owned == 0 || aircraft->sold != 0 ||
           ShipSelectFuelFraction(*aircraft) <= 0.75 || ShipSelectShieldFraction(*aircraft) <= 0.75;
}

void ClampOffset()
{
    // When the whole row fits, both limits are equal and this pins the row in its centred place.
    if (S.slotDisplayOffset1 < S.slotDisplayMinOffset1)
        S.slotDisplayOffset1 = S.slotDisplayMinOffset1;
    if (S.slotDisplayOffset1 > S.slotDisplayMaxOffset1)
        S.slotDisplayOffset1 = S.slotDisplayMaxOffset1;
}

void SetRowGeometry()
{
    ControlRectangle area;
    GetDialogControlRectangle(kAircraftArea, &area);
    // The slot width is a fifth of the dialog rounded down to a multiple of 8. A width of 1024
    // gives 204.8, so 200, and a box of 198 with a gap of 2.
    S.minSlotWidth = 8.0 * std::floor(dialogWidth / 5.0 / 8.0);
    S.minSlotHeight = 8.0 * std::floor(dialogHeight / 8.0);
    S.shipBoxXPadding = S.shipBoxYPadding = 2.0;
    S.shipBoxXSize = S.minSlotWidth - 2.0;
    S.shipBoxYSize = std::fmin(S.minSlotWidth - 2.0, S.minSlotHeight - 2.0);
    S.shipAreaWidth = area.right - area.left;
    S.shipAreaCenterX = (area.left + area.right) / 2.0;
    S.shipAreaCenterY = (area.bottom + area.top) / 2.0;
    const int32_t n = S.numberAircraft1;
    for (int32_t i = 0; i < n; ++i)
    {
        // Centres are relative to the first box: with boxes of 198 they are 0, 200, 400. Adding
        // slotDisplayOffset1 gives the window position, so the offset is where the first box's
        // centre lies.
        S.slotCenterX1[i] = (S.shipBoxXSize + 2.0) * i;
        S.slotCenterY1[i] = S.shipAreaCenterY;
    }
    const double rowWidth = n * S.shipBoxXSize + (n - 1) * 2.0;
    const double areaWidth = static_cast<double>(gameAreaWidth);
    if (rowWidth <= S.shipAreaWidth)
    {
        // Centres a row that fits. Three boxes of 198 make 598; in a game area of 1024 the offset
        // is (198 + 1024 - 598) / 2 = 312, which leaves 213 free on either side.
        S.slotDisplayMinOffset1 = S.slotDisplayMaxOffset1 = (S.shipBoxXSize + areaWidth - rowWidth) / 2.0;
    }
    else
    {
        // At the largest offset the first box touches the left side of the area. With an area from
        // 0 to 1024 and eight boxes of 198 the row is 1598 wide, so the offset runs from 99 down
        // to -475, where the last box ends at 1024.
        S.slotDisplayMaxOffset1 = S.shipBoxXSize / 2.0 + area.left;
        S.slotDisplayMinOffset1 = (S.shipAreaWidth - rowWidth) - (areaWidth - area.right) + S.shipBoxXSize / 2.0;
    }
    // The first call of a visit starts at the left end of the row. A later call keeps the scroll
    // position and only clamps it to the new limits.
    if (S.firstOffsetSetting != 0)
        S.slotDisplayOffset1 = S.slotDisplayMaxOffset1;
    S.firstOffsetSetting = 0;
    ClampOffset();
}

void ChooseBestAircraft(World& w)
{
    // Starting from 0 with a strict comparison means an aircraft with neither fuel nor shields is
    // not chosen, and the earlier of two equals wins. Fuel 0.6 with shields 1.0 scores 1.6 and
    // loses to 0.9 with 0.8, which scores 1.7.
    double best = 0.0;
    S.selectedAircraftIndex = -1;
    for (int32_t i = 0; i < S.numberAircraft1; ++i)
    {
        const ShipSelectAircraftInfo& entry = S.aircraftInfo1[i];
        if (entry.destroyed != 0 || entry.owned == 0 || entry.sold != 0 || entry.aircraft == nullptr)
            continue;
        const double sum = ShipSelectFuelFraction(*entry.aircraft) + ShipSelectShieldFraction(*entry.aircraft);
        if (sum > best)
        {
            best = sum;
            S.selectedAircraftIndex = i;
        }
    }
    PlayerAircraftList* pool = Pool(w);
    // A controlled aircraft that is still in good condition is kept, even when another in the row
    // scores higher.
    if (S.selectedAircraftIndex >= 0 && pool != nullptr && NeedsReplacing(w.playerAircraftList.controlledAircraft))
    {
        // The pool finds an aircraft by its number: the row's entry names exactly that aircraft.
        pool->SetControlledAircraft(S.aircraftInfo1[S.selectedAircraftIndex].aircraft->aircraftNumber);
    }
}

// Between levels: the veil's fades, the replacement's move to the carrier and
// the frozen world around the controlled aircraft. The veil is the screen's
// and fades by `now`, the screen's time; the replacement is the world's
// aircraft and moves by the world's clock.
void RunWorldBackdrop(ModeLoop& loop, World& w, double now)
{
    // The veil's opacity rises linearly to 0.75 while shipTranslucency falls from 1 to 0: halfway
    // they stand at 0.375 and 0.5.
    if (S.darkeningScreen != 0)
    {
        if (now <= S.darkenStartTime + S.fadeTime)
        {
            const double s = (now - S.darkenStartTime) / S.fadeTime;
            S.shipTranslucency = 1.0 - s;
            S.fadeTranslucency = kVeilOpacity * s;
        }
        else
        {
            // Sets the exact end values, since the last frame inside the fade usually falls short
            // of them.
            S.darkeningScreen = 0;
            S.shipTranslucency = 0.0;
            S.fadeTranslucency = kVeilOpacity;
        }
    }
    // The same fade backwards. Leave waits for lighteningScreen to be cleared here before it lets
    // the mode change.
    if (S.lighteningScreen != 0)
    {
        if (now <= S.lightenStartTime + S.fadeTime)
        {
            const double s = (now - S.lightenStartTime) / S.fadeTime;
            S.shipTranslucency = s;
            S.fadeTranslucency = kVeilOpacity - kVeilOpacity * s;
        }
        else
        {
            S.lighteningScreen = 0;
            S.fadeTranslucency = 0.0;
            S.shipTranslucency = 1.0;
        }
    }
    PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    if (S.shipMoving != 0)
    {
        const double worldNow = w.timer.clock;
        if (worldNow < S.shipMovementEndTime)
        {
            if (worldNow >= S.shipMovementStartTime && aircraft != nullptr)
            {
                // A cosine ease from 0 to 1 that starts and stops gently: about 0.15 of the way
                // after a quarter of the time, 0.5 at the half.
                const double f =
                    (1.0 - std::cos(kPi * (worldNow - S.shipMovementStartTime) / S.shipMovementTotalTime)) / 2.0;
                aircraft->x = S.currentPlayerShipX + f * S.shipMovementDeltaX;
                aircraft->y = S.currentPlayerShipY + f * S.shipMovementDeltaY;
            }
        }
        else
        {
            // Cleared even without an aircraft, because Leave does not change the mode while a
            // move is under way.
            S.shipMoving = 0;
            if (aircraft != nullptr)
            {
                aircraft->x = S.desiredPlayerShipX;
                aircraft->y = S.desiredPlayerShipY;
            }
        }
    }
    // Repeated each frame so that the aircraft stays aligned with the carrier.
    if (aircraft != nullptr)
    {
        const double heading = w.carrier.heading;
        aircraft->heading = heading;
        aircraft->trackHeading = static_cast<float>(heading);
        aircraft->height = static_cast<float>(kHeightOverCarrier);
        // It waits on the deck unseen; the game sets its image again when it flies.
        aircraft->look.currentImage = nullptr;
    }
    // The flag is raised for this one drawing of the world and lowered right after it, so later
    // drawing does not see it.
    w.view.shipSelectionShown = loop.currentMode == ShipSelectScreenMode ? 1 : 0;
    DrawGameObjects(w);
    w.view.shipSelectionShown = 0;
}

// What the row needs to know about a mouse press in this frame; wheel and arrow keys act on the
// shared state directly.
struct FrameEvents
{
    bool press = false;
    bool doubleClick = false;
};

FrameEvents ReadFirstEvent()
{
    FrameEvents seen;
    MEventQueue* queue = MEventQueue::eventQueue;
    if (queue == nullptr || !queue->EventPending())
        return seen;
    // The event stays queued for the dialog.
    const MEventStructure event = queue->PeekNextEvent();
    const int32_t n = S.numberAircraft1;
    switch (event.eventType)
    {
    case eventMouseDown:
        seen.press = true;
        // Event times are in seconds and the system's interval in sixtieths: 30 ticks allow 0.5
        // seconds. Whether both presses hit the same entry is checked later, in ShipSelectScreen.
        seen.doubleClick = event.eventTime - S.lastClickTime < platform::DoubleClickTicks() / 60.0;
        S.lastClickTime = event.eventTime;
        break;
    case eventMouseWheel:
    {
        const double d = std::fmax(-kWheelLimit, std::fmin(kWheelLimit, event.wheelDelta * kWheelStep));
        S.slotDisplayOffset1 += d;
        ClampOffset();
        break;
    }
    case eventKeyDown:
    {
        // In an empty row n - 1 would be -1, so the arrows do nothing.
        if (n <= 0)
            break;
        int32_t& k = S.currentIndexKeyboard;
        switch (event.keyCharacter)
        {
        // The index stops at the ends without wrapping. With nothing selected yet (-1), left and
        // up begin at the first entry, right and down at the last.
        case kLeftArrow: k = k == -1 ? 0 : (k - 1 < 0 ? 0 : k - 1); break;
        case kRightArrow: k = k == -1 ? n - 1 : (k + 1 > n - 1 ? n - 1 : k + 1); break;
        // One row holds every entry: up and down move a whole row.
        case kUpArrow: k = k == -1 ? 0 : (k - n < 0 ? 0 : k - n); break;
        case kDownArrow: k = k == -1 ? n - 1 : (k + n > n - 1 ? n - 1 : k + n); break;
        // Other keys return before keyboardSelection is set, so they do not take the selection
        // away from the mouse.
        default: return seen;
        }
        S.keyboardSelection = 1;
        break;
    }
    default: break;
    }
    return seen;
}

// The departure: the controlled aircraft turns out of the large view and
// accelerates along its bearing until it has left the screen.
void RunDeparture(ModeLoop& loop, World& w, double dt)
{
    // Stage 1 copies the position, angle and turn of the large view so that the aircraft leaves
    // without a jump, stage 2 holds it for one frame, stage 3 flies it and stage 4 tells Leave
    // that it is gone.
    if (S.screenAfterMode == 1)
    {
        S.aircraftX = S.largeSlotX;
        S.aircraftY = S.largeSlotY;
        S.aircraftVX = S.aircraftVY = 0.0;
        S.aircraftBearing = S.largeAngle;
        S.aircraftYawRate = S.largeYawRate;
        // A new game starts at the world's origin, shown at the centre of the game area. Between
        // levels the aircraft's place in the world must survive, so it is left alone.
        if (BeforeGame(loop))
        {
            if (PlayerAircraft* controlled = w.playerAircraftList.controlledAircraft; controlled != nullptr)
            {
                controlled->x = 0.0;
                controlled->y = 0.0;
            }
            w.viewTransform.shipTargetX = w.viewTransform.shipTargetY = 0.0;
            w.viewTransform.shipTargetDisplayX = gameAreaWidth / 2.0;
            w.viewTransform.shipTargetDisplayY = gameAreaHeight / 2.0;
        }
        S.screenAfterMode = 2;
    }
    else if (S.screenAfterMode == 2)
    {
        S.screenAfterMode = 3;
    }
    else if (S.screenAfterMode == 3)
    {
        // The turn slows by a quarter pi per second each second, so a rate of half pi dies out in
        // two seconds; the bearing then stays fixed.
        S.aircraftYawRate -= dt * kPi / 4.0;
        if (S.aircraftYawRate < 0.0)
            S.aircraftYawRate = 0.0;
        else
        {
            S.aircraftBearing += dt * S.aircraftYawRate;
            if (S.aircraftBearing >= kTwoPi)
                S.aircraftBearing -= kTwoPi;
        }
        // A bearing of 0 points up and a quarter turn points right, hence sine for x and cosine
        // for y. On a fixed bearing the speed is 512 units per second after one second.
        S.aircraftVX += dt * std::sin(S.aircraftBearing) * kDepartureAcceleration;
        S.aircraftVY += dt * std::cos(S.aircraftBearing) * kDepartureAcceleration;
        S.aircraftX += dt * S.aircraftVX;
        S.aircraftY += dt * S.aircraftVY;
        const PlayerAircraft* controlled = w.playerAircraftList.controlledAircraft;
        const double radius = controlled != nullptr ? controlled->collisionRadius : 0.0;
        // The margin lets the whole aircraft leave the screen before the stage ends: a radius of
        // 20 with a multiplier of 1 gives 40 units beyond each side.
        const double m = 2.0 * S.afterburnerMultiplier * radius;
        if (S.aircraftX < -m || S.aircraftX > screenWidth + m || S.aircraftY < -m || S.aircraftY > screenHeight + m)
            S.screenAfterMode = 4;
    }
}

void EdgeScroll(double pointerX, double dt)
{
    const double width = static_cast<double>(gameAreaWidth);
    // The speed grows towards the side: 128 units from the left it is 384 units per second, at the
    // side itself 768. The right side gives negative speeds, which bring later entries into view.
    double speed = 0.0;
    if (pointerX < kEdgeBand)
        speed = (kEdgeBand - pointerX) * kEdgeSpeed;
    else if (pointerX > width - kEdgeBand)
        speed = (width - kEdgeBand - pointerX) * kEdgeSpeed;
    else
        S.slotDisplayOffset1 = std::trunc(S.slotDisplayOffset1);
    S.slotDisplayOffset1 += speed * dt;
    ClampOffset();
}

void QuitCheck(ModeLoop& loop, World& w)
{
    // A fade already running keeps its target mode; a quit request does not replace it.
    if (programQuitting == 0 || loop.isFading != 0)
        return;
    w.effects.faders->StartMassFadeIn();
    loop.isFading = 1;
    if (Music::music != nullptr)
        Music::music->FadeOutSong();
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    if (tracks != nullptr && tracks->Active())
        tracks->FadeOutTrack();
    loop.comingMode = ExitRequestMode;
}

void Leave(ModeLoop& loop, World& w, int32_t activated, bool chosenByDoubleClick)
{
    if (loop.isFading != 0)
    {
        // The mode changes only when the tiles, the lifting veil and the aircraft's move to the
        // carrier have all finished, so none of them is cut off.
        const bool fadesDone = w.effects.faders->IsDoneFading();
        if (fadesDone && S.lighteningScreen == 0 && S.shipMoving == 0)
            loop.requestedMode = loop.comingMode;
        return;
    }
    if (S.screenAfterMode == 4)
    {
        loop.comingMode = GameScreenMode;
        if (BeforeGame(loop))
        {
            // Outside the between-levels backdrop nothing would clear this flag, and the wait
            // above would not end.
            S.lighteningScreen = 0;
            S.lightenStartTime = 0.0;
            w.effects.faders->StartMassFadeIn();
        }
        else
        {
            // Between levels the way out is the veil lifting off the world, without starting the
            // closing tiles.
            S.lightenStartTime = Now();
            S.lighteningScreen = 1;
        }
        loop.isFading = 1;
        return;
    }
    // Once the departure runs, another choice must not restart it from the large view.
    if (S.screenAfterMode >= 1 && S.screenAfterMode <= 3)
        return;
    if (activated == kFlyButton || chosenByDoubleClick)
        S.screenAfterMode = 1;
}

} // namespace

double ShipSelectFuelFraction(const PlayerAircraft& aircraft)
{
    // A maximum of zero reads as empty instead of dividing by zero, so such an aircraft counts as
    // low on fuel.
    return aircraft.supplies.maxFuel > 0.0f ? static_cast<double>(aircraft.supplies.fuel) / aircraft.supplies.maxFuel
                                            : 0.0;
}

double ShipSelectShieldFraction(const PlayerAircraft& aircraft)
{
    // As with fuel, an aircraft that has no shield capacity has the fraction 0.
    return aircraft.supplies.maxShield > 0.0f
               ? static_cast<double>(aircraft.supplies.shield) / aircraft.supplies.maxShield
               : 0.0;
}

void ShipSelectScreenStart(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    // Must come before ShipSelectScreenSetPlanes, which lays out the row from this control's
    // rectangle.
    ExpandDialogControlHorizontally(kAircraftArea);
    // Buying comes before the row is built, so that a new aircraft can appear in it.
    AircraftProgressionManager* progression = Progression(w);
    if (progression != nullptr)
        progression->AutomaticallyBuyBestPlane(WorldFleet(w));
    PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    // Read before a destroyed aircraft is replaced below: the move to the carrier starts from
    // where that one was.
    S.currentPlayerShipX = aircraft != nullptr ? aircraft->x : 0.0;
    S.currentPlayerShipY = aircraft != nullptr ? aircraft->y : 0.0;
    S.shipMoving = 0;
    S.desiredPlayerShipX = S.currentPlayerShipX;
    S.desiredPlayerShipY = S.currentPlayerShipY;
    if (!BeforeGame(loop) && aircraft != nullptr)
    {
        if (aircraft->destroyed == 0)
        {
            // Between levels an aircraft that survived gains half a tank, up to the maximum: with
            // a maximum of 100, 30 becomes 80 and 70 becomes 100.
            aircraft->supplies.fuel = std::fmin(aircraft->supplies.fuel + aircraft->supplies.maxFuel * 50.0f / 100.0f,
                                                aircraft->supplies.maxFuel);
        }
        else if (w.carrier.GetNextTakeoffLocation(&S.desiredPlayerShipX, &S.desiredPlayerShipY))
        {
            S.shipMoving = 1;
        }
        else
        {
            // Without a free place the target goes back to the start, whatever the call may have
            // written, and both movement deltas become 0.
            S.desiredPlayerShipX = S.currentPlayerShipX;
            S.desiredPlayerShipY = S.currentPlayerShipY;
        }
    }
    S.shipMovementDeltaX = S.desiredPlayerShipX - S.currentPlayerShipX;
    S.shipMovementDeltaY = S.desiredPlayerShipY - S.currentPlayerShipY;
    S.shipMovementStartTime = w.timer.clock;
    S.shipMovementEndTime = S.shipMovementStartTime + S.shipMovementTotalTime;
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    if (aircraft != nullptr && aircraft->destroyed != 0 && progression != nullptr)
    {
        progression->StartNextAvailableAircraft(WorldFleet(w));
        progression->UpdateCurrentAircraft(WorldFleet(w));
    }
    S.afterburnerMultiplier = 1.0;
    // Localizes the fixed labels once per visit. The table holds bare pointers, so the size passed
    // below is written out and each buffer must have 256 bytes.
    const struct
    {
        const char* key;
        char* text;
    } labels[] = {{"Speed", S.speedText},       {"Turn rate", S.turnRateText},
                  {"Fuel", S.fuelText},         {"Shields", S.shieldsText},
                  {"None", S.noneText},         {"Guns", S.gunsText},
                  {"Missiles", S.missilesText}, {"Bombs", S.bombsText},
                  {"Shields low", S.shieldsLowText}, {"Shields damaged", S.shieldsDamagedText},
                  {"Fuel low", S.fuelLowText}};
    for (const auto& label : labels)
        Localize(label.key, label.text, 256);
    // Must be set before the call below, because SetRowGeometry uses it up.
    S.firstOffsetSetting = 1;
    ShipSelectScreenSetPlanes(w);
    SetDefaultOkayButton(kFlyButton);
    S.darkenStartTime = Now();
    S.darkeningScreen = BeforeGame(loop) ? 0 : 1;
    S.fadeTranslucency = 0.0;
    S.lighteningScreen = 0;
    S.lightenStartTime = 0.0;
    S.shipTranslucency = 0.0;
    SetDialogControlActive(kAircraftArea, true);
    // The last visit can have ended at stage 4, which would make Leave start the fade out at once.
    S.screenAfterMode = 0;
    ShipSelectScreenSetButtons();
}

void ShipSelectScreenSetButtons()
{
    SetDialogControlVisible(kShownControl, true);
    SetDialogControlVisible(kHiddenControl, false);
    SetDialogControlVisible(kFlyButton, true);
    SetDialogControlActive(kFlyButton, true);
    // Controls 4 to 8 have no part in this screen and are both disabled and hidden.
    for (int16_t i = 4; i <= 8; ++i)
    {
        SetDialogControlActive(i, false);
        SetDialogControlVisible(i, false);
    }
}

void ShipSelectScreenSetPlanes(World& w)
{
    ControlRectangle large;
    GetDialogControlRectangle(kLargeView, &large);
    S.largeSlotX = (large.left + large.right) / 2.0;
    S.largeSlotY = (large.bottom + large.top) / 2.0;
    S.largeAngle = 0.0;
    S.numberAircraft1 = 0;
    S.totalNumberAircraft = 0;
    S.numberActiveShips = S.numberDestroyedShips = 0;
    PlayerAircraftList* pool = Pool(w);
    if (pool != nullptr)
    {
        // Called first because the two counters read below belong to this count.
        pool->CountAircraft();
        S.numberActiveShips = static_cast<int32_t>(pool->availableAircraft);
        S.numberDestroyedShips = static_cast<int32_t>(pool->destroyedAircraft);
        int32_t position = 0;
        for (PlayerAircraft* a = pool->GetFirstLinkedObject(); a != nullptr; a = pool->GetNextLinkedObject(), ++position)
        {
            // The total takes in destroyed aircraft too, while the row below lists only those that
            // are active, owned, unsold and intact.
            if (a->active != 0 || a->destroyed != 0)
                S.totalNumberAircraft++;
            if (a->active == 0 || a->destroyed != 0 || a->owned == 0 || a->sold != 0)
                continue;
            // The row array has room for kShipSelectRowLength entries; another would be written
            // past its end.
            if (S.numberAircraft1 >= kShipSelectRowLength)
                break;
            ShipSelectAircraftInfo& entry = S.aircraftInfo1[S.numberAircraft1];
            entry.used = 1;
            entry.destroyed = static_cast<int32_t>(a->destroyed);
            entry.owned = static_cast<int32_t>(a->owned);
            entry.sold = static_cast<int32_t>(a->sold);
            entry.slotIndex = S.numberAircraft1;
            entry.aircraft = a;
            entry.resourceID = a->recordID;
            const double fuel = ShipSelectFuelFraction(*a), shield = ShipSelectShieldFraction(*a);
            // Critical implies low: fuel at 0.6 with full shields sets only conditionLow, fuel at
            // 0.5 sets both.
            entry.conditionCritical = fuel <= 0.5 || shield <= 0.5 ? 1 : 0;
            entry.conditionLow = fuel <= 0.75 || shield <= 0.75 ? 1 : 0;
            S.numberAircraft1++;
        }
    }
    // Clears what a longer row left behind, so no old aircraft pointer stays in the unused
    // entries.
    for (int32_t i = S.numberAircraft1; i < kShipSelectRowLength; ++i)
        S.aircraftInfo1[i] = ShipSelectAircraftInfo();
    // The order matters: the layout needs the number of entries, and the choice needs the entries
    // themselves.
    SetRowGeometry();
    ChooseBestAircraft(w);
    SetInformationLine();
}

void ShipSelectScreen(ModeLoop& loop, World& w)
{
    const double now = Now();
    const double dt = FrameTime();
    // The pointer with y growing upward, and whether it moved since the last frame.
    const double pointerX = mouseX;
    const double pointerY = static_cast<double>(gameAreaHeight) - mouseY;
    const bool moved = mouseX != S.lastMouseX || mouseY != S.lastMouseY;
    S.lastMouseX = mouseX;
    S.lastMouseY = mouseY;

    const bool drawing = ScreenDrawingEnabled();
    if (drawing)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (BeforeGame(loop))
    {
        BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
        if (background != nullptr)
            background->Update();
        if (drawing)
        {
            glEnable(GL_BLEND);
            glDisable(GL_TEXTURE_2D);
            if (background != nullptr)
                background->Draw();
            glEnable(GL_TEXTURE_2D);
        }
    }
    else
    {
        RunWorldBackdrop(loop, w, now);
    }
    // Drawn over the backdrop but before the row, so the entries are not covered by it.
    ShipSelectScreenDrawVeil(loop);

    const FrameEvents events = ReadFirstEvent();
    int32_t hover = S.keyboardSelection != 0 ? S.currentIndexKeyboard : -1;
    S.largeAngle += dt * S.largeYawRate;
    if (S.largeAngle >= kTwoPi)
        S.largeAngle -= kTwoPi;
    RunDeparture(loop, w, dt);

    bool chosenByDoubleClick = false;
    for (int32_t i = 0; i < S.numberAircraft1; ++i)
    {
        S.isInTroublePhase += dt;
        if (S.isInTroublePhase >= 1.0)
            S.isInTroublePhase = 0.0;
        if (S.screenAfterMode != 0)
            continue;
        const double x = S.slotCenterX1[i] + S.slotDisplayOffset1;
        const double y = S.slotCenterY1[i];
        const bool inside =
            std::fabs(pointerX - x) <= S.shipBoxXSize / 2.0 && std::fabs(pointerY - y) <= S.shipBoxYSize / 2.0;
        // A resting pointer does not take the selection from the keyboard; it has to move while
        // over an entry. With no keyboard selection, being over the entry is enough.
        if (inside && (S.keyboardSelection == 0 || moved))
        {
            S.keyboardSelection = 0;
            hover = i;
        }
        if (hover == i && events.press)
        {
            // Two quick presses on different entries are no double click: the second one only
            // becomes the new entry to compare with.
            if (events.doubleClick && S.lastIndexClicked == i)
                chosenByDoubleClick = true;
            else
                S.lastIndexClicked = i;
        }
        // Brings the selection back to the aircraft really controlled, which may differ from the
        // best one found when the row was built.
        if (S.aircraftInfo1[i].aircraft != nullptr && S.aircraftInfo1[i].aircraft == w.playerAircraftList.controlledAircraft)
            S.selectedAircraftIndex = i;
        ShipSelectScreenDrawEntry(i);
    }
    // Leaving the row forgets the last press, so a later one has to start a new double click.
    if (hover == -1)
        S.lastIndexClicked = -1;
    ShipSelectScreenDrawInformation();

    int32_t activated = -1;
    bool dialogUpdated = false;
    int16_t dialogHover = -1;
    // During a departure or fade the dialog gets no update and activated stays -1, which matches
    // no button; the fly button is 0.
    if (loop.isFading == 0 && S.screenAfterMode == 0)
    {
        activated = UpdateDialogControls(&dialogHover, nullptr);
        dialogUpdated = true;
    }
    if (dialogUpdated && dialogHover == kAircraftArea)
        EdgeScroll(pointerX, dt);
    // Comes before Leave: a quit request sets isFading, so Leave then only waits for the fade and
    // takes no choice.
    QuitCheck(loop, w);
    Leave(loop, w, activated, chosenByDoubleClick);
    ScreenFrameClosing(loop, w);
}

// Nothing is released here. The row only points at aircraft held by the pool, and the next start
// builds it again.
void ShipSelectScreenEnd() {}
