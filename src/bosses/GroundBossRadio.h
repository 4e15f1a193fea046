// A ground boss's pilot on the radio: the first sighting, leaving the screen,
// the repeated taunt and the last words. The boss holds one as a member and
// hands itself to every call (its record, hit points, position and HUD).
#pragma once

#include <cstdint>

class GroundBoss;

class GroundBossRadio
{
public:
    // Which of the record's messages are used, all armed again.
    void InitializePilotInteraction(GroundBoss& boss);
    // Speaks what is due this step, if the HUD has room.
    void UpdatePilotInteraction(GroundBoss& boss);
    // Whether the HUD has a free speech slot.
    bool HudAccepts(const GroundBoss& boss) const;

    uint32_t radioEnabled = 0, anyMessage = 0;
    uint32_t messageEnabled[4] = {};
    uint32_t firstSightArmed = 0, firstSightingPending = 0, offScreenArmed = 0, destructionArmed = 0;
    double nextMessageTime = 0;
    uint32_t alternateMode = 0, repeatCount = 0;

private:
    bool Speak(GroundBoss& boss, uint32_t message, bool last, double* duration);
    bool OnScreen(const GroundBoss& boss) const;
};
