// A snake boss's pilot talks to the player through the HUD's enemy portrait: a
// greeting when the boss comes into view, a line while it is out of view,
// repeated taunts, and a last word when it is killed, each spaced by a pause
// drawn from the record. It reaches the record, the head's place, the hit
// points and the HUD through the boss it is handed.
#pragma once

#include <cstdint>

#include "SnakeBossRecord.h"

class SnakeBoss;

class SnakeBossRadio
{
public:
    // Which messages the record enables; the first one not said yet.
    void InitializePilotInteraction(const SnakeBossPropertiesResource& record);
    // Says what is due, when the HUD's speech slot is free.
    void UpdatePilotInteraction(SnakeBoss& boss);

    uint32_t messagesOn = 0;
    uint32_t enterEnabled = 0, leaveEnabled = 0, tauntEnabled = 0, deathEnabled = 0;
    uint32_t enterArmed = 0, leaveArmed = 0, deathArmed = 0;
    uint32_t firstMessagePending = 0, alternating = 0, tauntCount = 0;
    double nextMessageTime = 0;

private:
    void SayMessage(SnakeBoss& boss, const SnakeBossReference& message, double now);
};
