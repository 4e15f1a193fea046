#include "HitFeedback.h"

#include "Logger.h"
#include "VideoTimer.h"

PlayerHitReport playerHitReport;

void PlayerShipDamaged(double damage)
{
    playerHitReport.hits++;
    playerHitReport.lastDamage = damage;
    playerHitReport.lastTime = VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
    LOG_FORMAT("The player's ship took %.3f damage; the damage flash is not built yet.", damage);
}
