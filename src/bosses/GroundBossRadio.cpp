// A ground boss's pilot on the radio: the first sighting, leaving the
// screen, the repeated taunt and the last words, each spoken once the HUD has
// a free speech slot.
#include "GroundBossRadio.h"

#include <cmath>

#include "GroundBoss.h"
#include "HudItems.h"
#include "RandomNumber.h"
#include "ViewTransform.h"

using namespace GroundBossLayout;

namespace {

// These values index messageEnabled and the local message tables in InitializePilotInteraction and
// Speak, so those tables must keep the order enter, leave, taunt, death.
enum Message : uint32_t
{
    kFirstSight = 0,
    kOffScreen = 1,
    kRepeated = 2,
    kDestruction = 3
};

} // namespace

void GroundBossRadio::InitializePilotInteraction(GroundBoss& boss)
{
    const GroundBossPropertiesResource& r = boss.properties;
    radioEnabled = r.pilotInteraction == 1 ? 1 : 0;
    const GroundBossReference* messages[4] = {&r.messageEnter, &r.messageLeave, &r.messageTaunt, &r.messageDeath};
    anyMessage = 0;
    for (uint32_t i = 0; i < 4; i++)
    {
        // A message needs both its used flag and a resolved index. anyMessage collects the results
        // so that UpdatePilotInteraction can return at once for a silent boss.
        messageEnabled[i] = messages[i]->used == 1 && messages[i]->index != GroundBoss::kNone ? 1 : 0;
        anyMessage |= messageEnabled[i];
    }
    // The pending word holds back the leaving message and the taunts until the first sighting has
    // been spoken. Without such a message it starts at 0 and nothing waits.
    firstSightArmed = firstSightingPending = messageEnabled[kFirstSight];
    offScreenArmed = messageEnabled[kOffScreen];
    destructionArmed = messageEnabled[kDestruction];
    nextMessageTime = 0.0;
    alternateMode = (messageEnabled[kFirstSight] == 1 || messageEnabled[kOffScreen] == 1) &&
                            messageEnabled[kRepeated] == 1
                        ? 1
                        : 0;
    repeatCount = 0;
}

bool GroundBossRadio::HudAccepts(const GroundBoss& boss) const
{
    return boss.hudItems != nullptr && boss.hudItems->SpeechSlotFree();
}

bool GroundBossRadio::OnScreen(const GroundBoss& boss) const
{
    // Without a view the boss counts as off screen. The test uses its centre, so a boss with just
    // an edge in view is off screen too.
    const ViewTransform* view = boss.effects != nullptr ? boss.effects->view : nullptr;
    return view != nullptr && std::fabs(boss.x - view->shipTargetX) <= view->visibleAreaHalfWidth &&
           std::fabs(boss.y - view->shipTargetY) <= view->visibleAreaHalfHeight;
}

bool GroundBossRadio::Speak(GroundBoss& boss, uint32_t message, bool last, double* duration)
{
    const GroundBossPropertiesResource& r = boss.properties;
    const GroundBossReference* messages[4] = {&r.messageEnter, &r.messageLeave, &r.messageTaunt, &r.messageDeath};
    double length = 0.0;
    const bool spoken =
        boss.hudItems != nullptr &&
        boss.hudItems->StartEnemyEntry(r.pilotType, messages[message]->index, duration != nullptr ? duration : &length,
                                  1.0, nullptr, last);
    // The pause runs from this call, not from the end of the speech, and is set even when the HUD
    // refuses the entry.
    nextMessageTime = boss.Now() + Uniform(*boss.random, r.messageIntervalMin, r.messageIntervalMax);
    return spoken;
}

void GroundBossRadio::UpdatePilotInteraction(GroundBoss& boss)
{
    if (anyMessage == 0)
        return;
    // The last words pass over nextMessageTime. While they wait for a free slot, the return below
    // keeps the other messages silent.
    if (boss.hitPoints <= 0.0 && destructionArmed == 1)
    {
        if (HudAccepts(boss))
        {
            Speak(boss, kDestruction, false, nullptr);
            destructionArmed = 0;
        }
        return;
    }
    if (boss.Now() < nextMessageTime)
        return;
    const bool onScreen = OnScreen(boss);
    // With alternateMode on, a message comes back only after two taunts: a repeatCount of 2 arms
    // it and drops to 0, so the first caller to see the count uses it up.
    auto rearm = [this](uint32_t& armed) {
        if (alternateMode == 0)
            armed = 1;
        else if (repeatCount > 1)
        {
            armed = 1;
            repeatCount = 0;
        }
    };
    if (messageEnabled[kFirstSight] == 1)
    {
        // Once spoken, this is armed again only while the boss is out of view, so it greets the
        // next return instead of repeating in front of the player.
        if (firstSightArmed == 1)
        {
            if (onScreen && HudAccepts(boss))
            {
                Speak(boss, kFirstSight, true, nullptr);
                firstSightArmed = 0;
                firstSightingPending = 0;
            }
        }
        else if (!onScreen)
            rearm(firstSightArmed);
    }
    if (messageEnabled[kOffScreen] == 1 && firstSightingPending == 0)
    {
        if (offScreenArmed == 1 && !onScreen)
        {
            if (HudAccepts(boss))
                Speak(boss, kOffScreen, false, nullptr);
            offScreenArmed = 0;
        }
        else if (offScreenArmed == 0)
            rearm(offScreenArmed);
    }
    if (messageEnabled[kRepeated] == 1 && firstSightingPending == 0 && HudAccepts(boss))
    {
        Speak(boss, kRepeated, true, nullptr);
        repeatCount++;
    }
}
