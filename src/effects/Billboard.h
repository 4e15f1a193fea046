// The billboard (one of the world's effects, lent through EffectPools):
// one announcement at a time in the middle band of the screen. A picture
// slides in from one side, holds at least as long as its spoken sound while
// drifting slowly, and slides out; tutorial entries darken the screen behind
// it and may pulse a highlight that travels from the player's aircraft to a
// point of the play field. While an entry is on screen the player's aircraft
// cannot be hurt.
//
// Events (0-19) and tutorial entries (0-9) come from the current level's
// tables, handed down as a function; the game loop decides when to show
// which, reads `state` and may drop an entry at once by clearing `state` and
// `tutorial`. The world step calls Update; the frame calls Draw, then
// DrawHighlight, in screen coordinates after the messages and the indicator.
#pragma once

#include <cstdint>

#include "OverlayServices.h"
#include "ViewTransform.h"

class DisplayControl;
struct SoundEffectsFor;
class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;

// How an entry enters, holds and leaves (see kBillboardMoves in Billboard.cpp).
enum BillboardMoveType : int32_t
{
    kBillboardRightHoldRight = 0,
    kBillboardRightHoldCentre = 1,
    kBillboardRightHoldLeft = 2,
    kBillboardLeftHoldRight = 3,
    kBillboardLeftHoldCentre = 4,
    kBillboardLeftHoldLeft = 5
};
constexpr int32_t kBillboardMoveTypeCount = 6;

using BillboardEventType = int32_t;         // 0-19
using BillboardTutorialEventType = int32_t; // 0-9

// What a game changes on the billboard: the entry on screen, its path and
// sound, and the tutorial highlight. The highlight image is a sprite of the
// loaded scenario, so the whole value goes back to its start when a game
// begins and when the scenario is unloaded (ResetPlay).
struct BillboardPlay
{
    enum State : int32_t
    {
        kIdle = 0,
        kWaiting = 1,
        kSlidingIn = 2,
        kHolding = 3,
        kSlidingOut = 4
    };
    static constexpr uint32_t kNoSound = 99999999;

    int32_t state = kIdle;
    int32_t tutorial = 0;
    SpriteImage* image = nullptr;
    double scaledWidth = 0.0, halfWidth = 0.0, inset = 0.0;
    double x = 0.0, y = 0.0;
    double fade = 1.0; // 1 invisible, 0 fully shown
    BillboardEventType eventType = 0;
    BillboardTutorialEventType tutorialType = 0;
    int32_t moveType = 0;
    double scale = 1.0;
    double backdropAlpha = 0.0;
    double slideInStartX = 0.0, slideInStartY = 0.0, slideInStartTime = 0.0, slideInDuration = 0.0;
    double slideInA = 0.0, slideInB = 0.0;
    double holdStartX = 0.0, holdStartY = 0.0, holdStartTime = 0.0, driftDistance = 0.0;
    double holdEndX = 0.0, holdEndY = 0.0;
    double slideOutStartTime = 0.0, slideOutEndX = 0.0, slideOutEndY = 0.0, slideOutEndTime = 0.0;
    double slideOutDuration = 0.0;
    double slideOutA = 0.0, slideOutB = 0.0, slideOutC = 0.0;
    double soundCueTime = 0.0, soundEndTime = 0.0;
    uint32_t soundID = kNoSound;
    double shownTime = 0.0;
    int32_t highlightOn = 0;
    double highlightX = 0.0, highlightY = 0.0;
    double highlightStartX = 0.0, highlightStartY = 0.0;
    double highlightTargetX = 0.0, highlightTargetY = 0.0;
    SpriteImage* highlightImage = nullptr; // the game start gives it sprite 53065
    double highlightAlpha = 0.0;
    double highlightPhase = 0.0;
};

class Billboard : public BillboardPlay
{
public:
    static constexpr double kDefaultShownTime = 2.0;
    static constexpr double kShortestHold = 2.0;
    static constexpr double kDriftSpeed = 2.0;
    static constexpr double kBackdropAlpha = 0.7;
    static constexpr double kAbortInvincibility = 1.0;

    // The times of an entry, from when it starts to slide in.
    struct Move
    {
        bool fromRight;
        double slideIn, slideOut, soundOffset;
    };
    static const Move kMoves[kBillboardMoveTypeCount];

    Billboard();
    ~Billboard();
    Billboard(const Billboard&) = delete;
    Billboard& operator=(const Billboard&) = delete;

    // `aircraft` and `currentTables` stand for the player's aircraft pool and
    // the game control (`tablesOwner`, handed back to `currentTables`); the
    // billboard refuses to start without them.
    bool Initialize(const ControlledAircraftOperations* aircraft, CurrentBillboardTables currentTables,
                    const void* tablesOwner = nullptr);
    // An event of the level's table. The result is always false (callers ignore it).
    bool StartBillboardEntry(BillboardEventType type, double delay, double* endTime);
    bool StartBillboardTutorialEntry(BillboardTutorialEventType type, double delay, double* endTime,
                                     bool highlight, double highlightX, double highlightY);
    // The common start; `scalePercent` of the image's frame size, times in seconds.
    bool StartBillboardEntry(SpriteImage* image, BillboardMoveType moveType, uint32_t soundID,
                             double minimumTime, double scalePercent, double delay, double* endTime);
    void AbortTutorialMode();
    // Back to no entry and no highlight, as before the first game; the
    // services stay wired.
    void ResetPlay() { static_cast<BillboardPlay&>(*this) = BillboardPlay(); }
    void Update();
    void Draw();
    void DrawHighlight(const ViewTransform& view);

    // How long an entry shows: its sound's length (or 2 s without one), at least the minimum time.
    static double ShownTime(bool haveSound, double soundLength, double minimumTime);
    // Plans an entry's times and path for a picture of `halfWidth` that shows
    // for `shownTime` from `now`; false for a move type outside 0-5.
    bool PlanEntry(BillboardMoveType type, double halfWidth, double shownTime, double now, double delay);
    // The slide-in and slide-out paths at s in [0, 1].
    double SlideInX(double s) const { return (slideInA * s + slideInB) * s + slideInStartX; }
    double SlideOutX(double s) const { return (slideOutA * s + slideOutB) * s + slideOutC; }

    SpriteManager* spriteManager = nullptr;
    // The world's clock, lent before Initialize (none: not made ready).
    const VideoTimer* videoTimer = nullptr;
    CurrentBillboardTables currentTables = nullptr;
    const void* tablesOwner = nullptr;
    DisplayControl* displayControl = nullptr;
    // Whom its sounds are for, lent when the world that holds it is made
    // (none: the sounds outside a world); Initialize takes it.
    const SoundEffectsFor* soundsFor = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    TextRenderer* textRenderer = nullptr;
    const ControlledAircraftOperations* aircraft = nullptr;
    int32_t initialized = 0;
    double screenLeft = 0.0, screenBottom = 0.0, screenWidth = 0.0, screenHeight = 0.0;

private:
    // The aircraft's position, or (0, 0) without one.
    void AircraftPosition(double* atX, double* atY) const;
};
