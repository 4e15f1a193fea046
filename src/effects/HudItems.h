// The heads-up display's speech slot and incoming-missile placard.
//
// The speech slot carries the radio voice of the guide and of the enemy
// characters, one speech at a time: a speech plays its sound and then holds
// the slot through a fixed run of timed phases, so speeches never overlap and
// follow each other with a pause. There is no queue: a speech asked for while
// the slot is busy is dropped. The slot draws nothing.
//
// The placard is a warning sprite that slides in at the top centre of the
// display while an enemy homing missile is locked on the player's aircraft,
// flashes while shown and slides out when no such missile is left. Both
// requests are asked for on every world step, so each is a cheap no-op where
// it changes nothing.
//
// Every time is the clock of the world the HUD belongs to (lent by the
// world; without one the HUD is not made ready and its time stands at 0). Nothing is reset between games
// or levels: a running speech or slide goes on with its stored times.
#pragma once

#include <cstdint>

class DisplayControl;
struct SoundEffectsFor;
class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;

// The guide's kind of speech: 0 good news, 1 the carrier's, 2 warnings and
// complaints.
enum HudKessaType : uint32_t
{
    kHudKessaGoodNews = 0,
    kHudKessaCarrier = 1,
    kHudKessaWarning = 2
};

// The speaking enemy character, 0 to 31, as the enemy records store it.
using HudEnemyType = uint32_t;

class HudItems
{
public:
    // The speech phases: 1 free, 2 to 6 busy, 7 settling (takes a speech).
    static constexpr uint32_t kPhaseFree = 1;
    static constexpr uint32_t kPhaseSettling = 7;
    // The placard's states.
    enum PlacardState : int32_t
    {
        kPlacardHidden = 0,
        kPlacardSlidingIn = 1,
        kPlacardShown = 2,
        kPlacardSlidingOut = 4
    };
    static constexpr double kSlideTime = 0.8;
    static constexpr double kBrightTime = 0.15;
    static constexpr double kDimTime = 0.2;
    static constexpr double kDimIntensity = 0.75;

    HudItems();
    ~HudItems();
    HudItems(const HudItems&) = delete;
    HudItems& operator=(const HudItems&) = delete;

    // Binds the singletons, looks the placard sprite up and places the
    // placard by the display's size; logs and returns false when one is
    // missing, leaving every other operation a no-op.
    bool Initialize(uint32_t placardSpriteID);

    // Starts the guide speaking the sound category `soundIndex` after `delay`
    // seconds; its length goes to `length` (when not null) once it plays.
    // Nothing while the slot is busy or when the sound cannot be played.
    bool StartKessaEntry(HudKessaType type, uint32_t soundIndex, double* length, double delay);
    // The same for an enemy character; the last two arguments are accepted
    // and not used.
    bool StartEnemyEntry(HudEnemyType type, uint32_t soundIndex, double* length, double delay, bool* unusedFlag,
                         bool unusedValue);
    // The slot takes a speech in its phases 1 and 7.
    bool SpeechSlotFree() const { return speechPhase == kPhaseFree || speechPhase == kPhaseSettling; }

    // Shows and hides the placard; a reversal mid-slide starts from where the
    // placard is, so it never jumps.
    void StartMissileEntry();
    void StartMissileExit();

    // The slot free and the placard hidden where it starts, as before the
    // first game (a new game starts from here); services and sprite stay.
    void ResetPlay();

    // One world step: the placard's slide and flash, one speech phase.
    void Update();
    // The placard, in display pixels (nothing while hidden).
    void Draw() const;

    SpriteManager* spriteManager = nullptr;
    // The world's clock, lent by the world that holds the HUD.
    const VideoTimer* videoTimer = nullptr;
    DisplayControl* displayControl = nullptr;
    // Whom its sounds are for, lent when the world that holds it is made
    // (none: the sounds outside a world); Initialize takes it.
    const SoundEffectsFor* soundsFor = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    TextRenderer* textRenderer = nullptr;
    int32_t initialized = 0;

    uint32_t placardID = 0;
    SpriteImage* placard = nullptr;
    double placardX = 0.0, placardY = 0.0;
    double hiddenX = 0.0, hiddenY = 0.0;
    double shownX = 0.0, shownY = 0.0;
    double travelX = 0.0, travelY = 0.0;

    HudKessaType kessaType = kHudKessaGoodNews;
    HudEnemyType enemyType = 0;
    uint32_t speakerKind = 0; // 0 the guide, 1 an enemy
    double speechDuration = 0.0;
    uint32_t speechPhase = kPhaseFree;
    double phaseTime[7] = {};

    int32_t placardState = kPlacardHidden;
    double slideInStart = 0.0, slideInEnd = 0.0;
    double slideOutStart = 0.0, slideOutEnd = 0.0;
    double brightEnd = 0.0;
    // The placard request that stands (1 after an entry, 0 after an exit).
    uint32_t missilePlacardRequested = 0;

    // The speeches that passed the slot's gate, and the last one's kind and sound.
    uint32_t speechRequests = 0;
    HudKessaType lastSpeechType = kHudKessaGoodNews;
    uint32_t lastSpeechSound = 0;

private:
    bool StartSpeech(uint32_t kind, uint32_t soundIndex, double* length, double delay);
    double Now() const;
    void PlacardAt(double fromX, double fromY, double sign, double elapsed);
};
