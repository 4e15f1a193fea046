// An air boss's pilot talks to the player through the HUD's enemy portrait: a
// greeting when the boss comes into view, a line while it is out of view,
// repeated taunts, and a last word when it is killed, each spaced by a pause
// drawn from the record.
#include <cmath>

#include "BossRadio.h"

#include "Boss.h"
#include "HudItems.h"
#include "RandomNumber.h"
#include "ViewTransform.h"
#include "VideoTimer.h"

namespace {

enum Entry : uint32_t
{
    kGreeting = 0,
    kOutOfView = 1,
    kTaunt = 2,
    kLastWord = 3
};

} // namespace



void BossRadio::InitializePilotInteraction(Boss& boss)
{
    radioAnyEntry = 0;
    for (uint32_t k = 0; k < BossLayout::kRadioEntries; k++)
    {
        radioEnabled[k] = boss.properties.radio[k].flag == 1 && boss.properties.radio[k].index != Boss::kNone ? 1 : 0;
        radioAnyEntry |= radioEnabled[k];
    }
    greetingArmed = greetingPending = radioEnabled[kGreeting];
    outOfViewArmed = radioEnabled[kOutOfView];
    defeatPending = radioEnabled[kLastWord];
    nextMessageTime = 0;
    rearmAfterTaunts = radioEnabled[kTaunt] == 1 && (radioEnabled[kGreeting] == 1 || radioEnabled[kOutOfView] == 1);
    tauntCount = 0;
}

void BossRadio::UpdatePilotInteraction(Boss& boss)
{
    if (radioAnyEntry == 0)
        return;
    const double now = boss.videoTimer != nullptr ? boss.videoTimer->clock : 0.0;
    // At most one entry speaks in a call: a spoken one keeps the HUD busy.
    bool spoke = false;
    auto ready = [&] { return !spoke && boss.hudItems != nullptr && boss.hudItems->SpeechSlotFree(); };
    auto speak = [&](uint32_t k) {
        double length = 0;
        boss.hudItems->StartEnemyEntry(boss.properties.pilotPortrait, boss.properties.radio[k].index, &length, 1.0,
                                       nullptr, k == kGreeting || k == kTaunt);
        nextMessageTime = static_cast<float>(
            now + boss.properties.minimumRadioPause +
            (boss.properties.maximumRadioPause - boss.properties.minimumRadioPause) * boss.random->Unit());
        spoke = true;
    };
    // Re-arming waits for two taunts where taunts are what fills the gaps.
    auto rearm = [&](int32_t& armed) {
        if (rearmAfterTaunts == 0)
            armed = 1;
        else if (tauntCount > 1)
        {
            armed = 1;
            tauntCount = 0;
        }
    };
    if (boss.hitPoints <= 0)
    {
        if (defeatPending == 1 && ready())
        {
            speak(kLastWord);
            defeatPending = 0;
        }
        return;
    }
    if (now < nextMessageTime)
        return;
    const ViewTransform* view = boss.effects != nullptr ? boss.effects->view : nullptr;
    const bool inView = view != nullptr && std::abs(boss.x - view->shipTargetX) <= view->visibleAreaHalfWidth &&
                        std::abs(boss.y - view->shipTargetY) <= view->visibleAreaHalfHeight;
    if (radioEnabled[kGreeting] == 1)
    {
        if (greetingArmed == 1)
        {
            if (inView && ready())
            {
                speak(kGreeting);
                greetingArmed = greetingPending = 0;
            }
        }
        else if (!inView)
            rearm(greetingArmed);
    }
    if (radioEnabled[kOutOfView] == 1 && greetingPending == 0)
    {
        if (outOfViewArmed == 1)
        {
            if (!inView)
            {
                if (ready())
                    speak(kOutOfView);
                outOfViewArmed = 0;
            }
        }
        else
            rearm(outOfViewArmed);
    }
    if (radioEnabled[kTaunt] == 1 && greetingPending == 0 && ready())
    {
        speak(kTaunt);
        tauntCount++;
    }
}
