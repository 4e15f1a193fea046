/*
 * Tallies each event by kind for as long as the object lives and, for some kinds, in one of the
 * counters of the current game, then hands it to the hook if one is set. Beginning or resuming a
 * game overwrites the per-game counters and leaves the tallies by kind as they are.
 */
#include "CombatStatistics.h"

#include <algorithm>
#include <iterator>

void CombatStatistics::Count(CombatEvent event)
{
    // A value from outside the enumeration would index past the end of `events`.
    if (event >= kCombatEventCount)
        return;
    events[event]++;
    switch (event)
    {
    case kCombatEnemyAircraftDestroyed:
    case kCombatHelicopterDestroyed:
    case kCombatGroundUnitDestroyed:
    case kCombatAirBarrierDestroyed:
    case kCombatComponentGoodyShotDown:
        game[kGameEnemiesDestroyed]++;
        break;
    case kCombatRogueDestroyed:
    case kCombatAirBossDestroyed:
    case kCombatGroundBossDestroyed:
    case kCombatSnakeBossDestroyed:
        game[kGameBossesDestroyed]++;
        break;
    case kCombatTeleported:
        game[kGameTeleportations]++;
        break;
    case kCombatComponentCollected:
    case kCombatGoodyCollected:
        game[kGameGoodiesCollected]++;
        break;
    case kCombatCraftLost:
        game[kGameCraftLost]++;
        break;
    default:
        break;
    }
    if (countPilotEvent != nullptr)
        countPilotEvent(event);
}

void CombatStatistics::BeginGame()
{
    std::fill(std::begin(game), std::end(game), 0u);
}

void CombatStatistics::ResumeGame(const uint32_t (&saved)[kGameCounters])
{
    std::copy(std::begin(saved), std::end(saved), std::begin(game));
}
