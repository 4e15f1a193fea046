// The heads-up display.
//
// Not built yet: only what start-up and shutdown call is here, and the
// guide's speech start, which plays the speech at once. Initialize checks that
// its sprites are loaded and logs that the rest is not there yet.
#pragma once

#include <cstdint>

// The guide's kind of speech: 0 good news, 1 the carrier's, 2 warnings and
// complaints.
enum HudKessaType : uint32_t
{
    kHudKessaGoodNews = 0,
    kHudKessaCarrier = 1,
    kHudKessaWarning = 2
};

class HudItems
{
public:
    static HudItems* hudItems;

    HudItems();
    ~HudItems();
    HudItems(const HudItems&) = delete;
    HudItems& operator=(const HudItems&) = delete;

    // Looks the placard sprite up.
    bool Initialize(uint32_t placardSpriteID);

    // Starts the guide speaking the sound category `soundIndex` after `delay`
    // seconds; its length goes to `length` (when not null) once it plays.
    // Nothing while the speech slot is taken. Until the speech phases are
    // built the slot stays free: the speech plays and nothing waits for it.
    bool StartKessaEntry(HudKessaType type, uint32_t soundIndex, double* length, double delay);
    // The slot takes a speech in its phases 1 and 7 when not busy.
    bool SpeechSlotFree() const { return (speechPhase == 1 || speechPhase == 7) && busy == 0; }

    // The incoming-missile placard: shown while the request stands (the
    // placard's own fade is drawn by the HUD, not built yet).
    void StartMissileEntry() { missilePlacardRequested = 1; }
    void StartMissileExit() { missilePlacardRequested = 0; }
    uint32_t missilePlacardRequested = 0;

    int32_t initialized = 0;
    uint32_t speechPhase = 1;
    uint32_t busy = 0;
    // The speeches asked for, and the last one's kind and sound.
    uint32_t speechRequests = 0;
    HudKessaType lastSpeechType = kHudKessaGoodNews;
    uint32_t lastSpeechSound = 0;
};

extern HudItems hudItems;
