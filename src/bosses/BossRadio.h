// An air boss's pilot on the radio, through the HUD's enemy portrait: a
// greeting when the boss comes into view, a line while it is out of view,
// repeated taunts and a last word when it is killed, each spaced by a pause
// drawn from the record. The boss holds one as a member and hands itself to
// every call.
#pragma once

#include <cstdint>

#include "BossPropertiesResource.h"

class Boss;

class BossRadio
{
public:
    // Which of the record's entries are used, all armed again.
    void InitializePilotInteraction(Boss& boss);
    // Speaks what is due this step, if the HUD has room.
    void UpdatePilotInteraction(Boss& boss);

    int32_t radioAnyEntry = 0;
    int32_t radioEnabled[BossLayout::kRadioEntries] = {};
    int32_t greetingArmed = 0, greetingPending = 0;
    int32_t outOfViewArmed = 0;
    int32_t defeatPending = 0;
    float nextMessageTime = 0;
    int32_t rearmAfterTaunts = 0;
    uint32_t tauntCount = 0;
};
