// A snake boss's pilot talks to the player through the HUD's enemy portrait: a
// greeting when the boss comes into view, a line while it is out of view,
// repeated taunts, and a last word when it is killed, each spaced by a pause
// drawn from the record.
#include "SnakeBossRadio.h"

#include <cmath>

#include "EffectPools.h"
#include "HudItems.h"
#include "SnakeBoss.h"
#include "ViewTransform.h"

using namespace SnakeBossLayout;

// A message is enabled only when its reference is used and names an id. If there is a greeting,
// firstMessagePending holds back the leave line and the taunts until it has been said. Without one
// they may start at once, since nextMessageTime begins at 0.
void SnakeBossRadio::InitializePilotInteraction(const SnakeBossPropertiesResource& r)
{
    auto enabled = [](const SnakeBossReference& message) -> uint32_t {
        return message.used == 1 && message.id != kNone ? 1 : 0;
    };
    enterEnabled = enabled(r.messageEnter);
    leaveEnabled = enabled(r.messageLeave);
    tauntEnabled = enabled(r.messageTaunt);
    deathEnabled = enabled(r.messageDeath);
    enterArmed = enterEnabled;
    firstMessagePending = enterEnabled;
    leaveArmed = leaveEnabled;
    deathArmed = deathEnabled;
    messagesOn = enterEnabled | leaveEnabled | tauntEnabled | deathEnabled;
    nextMessageTime = 0;
    alternating = tauntEnabled != 0 && (enterEnabled != 0 || leaveEnabled != 0) ? 1 : 0;
    tauntCount = 0;
}

// The caller must have ruled out a null hudItems. The pause runs from the start of the line, not
// from its end.
void SnakeBossRadio::SayMessage(SnakeBoss& boss, const SnakeBossReference& message, double now)
{
    const SnakeBossPropertiesResource& r = boss.properties;
    boss.hudItems->StartEnemyEntry(r.pilotType, message.index, nullptr, 1.0, nullptr, false);
    nextMessageTime = now + boss.Uniform(r.messageIntervalMin, r.messageIntervalMax);
}

void SnakeBossRadio::UpdatePilotInteraction(SnakeBoss& boss)
{
    HudItems* hudItems = boss.hudItems;
    if (messagesOn == 0 || hudItems == nullptr)
        return;
    const double now = boss.Now();
    const EffectPools* effects = boss.effects;
    const double frontX = boss.body.frontX, frontY = boss.body.frontY;
    const bool hudFree = hudItems->SpeechSlotFree();
    const ViewTransform* view = effects != nullptr ? effects->view : nullptr;
    // With no effects or no view the boss counts as out of view, so no greeting is said.
    const bool visible = view != nullptr && std::fabs(frontX - view->shipTargetX) <= view->visibleAreaHalfWidth &&
                         std::fabs(frontY - view->shipTargetY) <= view->visibleAreaHalfHeight;
    const SnakeBossPropertiesResource& r = boss.properties;
    // This comes before the pause check, so the last word waits only for a free speech slot. Until
    // it is said, each call returns here and no other line can take the slot.
    if (boss.hitPoints <= 0 && deathArmed != 0)
    {
        if (hudFree)
        {
            SayMessage(boss, r.messageDeath, now);
            deathArmed = 0;
        }
        return;
    }
    if (now < nextMessageTime)
        return;
    // When alternating, a spent line needs two taunts before it may be said again. The greeting
    // and the leave line share tauntCount: the first to rearm resets it to 0, and the other then
    // needs two more taunts.
    auto rearm = [&](uint32_t* armed) {
        if (alternating == 0)
            *armed = 1;
        else if (tauntCount > 1)
        {
            *armed = 1;
            tauntCount = 0;
        }
    };
    if (enterEnabled != 0)
    {
        if (enterArmed != 0 && visible && hudFree)
        {
            SayMessage(boss, r.messageEnter, now);
            enterArmed = 0;
            firstMessagePending = 0;
        }
        else if (enterArmed == 0 && !visible)
            rearm(&enterArmed);
    }
    if (leaveEnabled != 0 && firstMessagePending == 0)
    {
        // Unlike the greeting, this line is disarmed even when the slot is busy, so it is dropped
        // rather than held back.
        if (leaveArmed != 0 && !visible)
        {
            if (hudFree)
                SayMessage(boss, r.messageLeave, now);
            leaveArmed = 0;
            return;
        }
        if (leaveArmed == 0)
            rearm(&leaveArmed);
    }
    // The slot is asked again: a message said above has just taken it.
    if (tauntEnabled != 0 && firstMessagePending == 0 && hudItems->SpeechSlotFree())
    {
        SayMessage(boss, r.messageTaunt, now);
        tauntCount++;
    }
}
