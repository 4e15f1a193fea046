#include "HitFeedback.h"

#include <algorithm>

#include "Billboard.h"
#include "InformationPanel.h"
#include "PlayerAircraftList.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

constexpr double kUntouchedShield = 0.95;
constexpr double kHardestFlash = 1.5;
constexpr double kFirstFlash = 0.5;
constexpr BillboardEventType kShipGoneEvent = 2;

} // namespace

void PlayerShipDamaged(World& w, World::Panel& panel, double damage)
{
    const double now = w.timer.clock;
    w.hitReport.hits++;
    w.hitReport.lastDamage = damage;
    w.hitReport.lastTime = now;
    const PlayerAircraft* ship = w.playerAircraftList.controlledAircraft;
    if (ship == nullptr)
        return;
    if (ship->mode == PlayerAircraft::Destroyed)
    {
        panel.damageDisplaySeverity = kHardestFlash;
        w.effects.billboard->StartBillboardEntry(kShipGoneEvent, 0.0, nullptr);
    }
    else
    {
        const double shield = ship->supplies.shield;
        if (shield * ship->supplies.inverseMaxShield >= kUntouchedShield)
            return;
        // What is left of a running flash, or a fresh start.
        const double base = panel.damageDisplayActive == 1
                                ? panel.damageDisplaySeverity / 2.0 * (1.0 - 0.5 * (now - panel.damageDisplayStartTime))
                                : kFirstFlash;
        // A hit weighs more against a small shield; a ship without a maximum
        // or left with nothing at all shows the hardest flash.
        const double maximum = ship->supplies.maxShield;
        const double weight = maximum > 0.0 && shield + damage > 0.0
                                  ? damage * (10.0 / maximum + 1.5 / (shield + damage))
                                  : kHardestFlash;
        panel.damageDisplaySeverity = std::min(kHardestFlash, base + weight);
    }
    panel.damageDisplayActive = 1;
    panel.damageDisplayStartTime = now;
}
