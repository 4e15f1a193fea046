// What the world counts of a game: the events of the world's life by kind,
// the six counters of the game in progress, and the hook by which the shell
// counts them for the pilots as well. The damage rules, the carrier and the
// specials count through the world's `statistics`.
#pragma once

#include <cstdint>

// What the statistics count (the pilot's lifetime counters, the totals over
// all pilots and this game's counts).
enum CombatEvent : uint32_t
{
    kCombatEnemyAircraftDestroyed = 0,
    kCombatHelicopterDestroyed,
    kCombatGroundUnitDestroyed,
    kCombatAirBarrierDestroyed,
    kCombatComponentGoodyShotDown,
    kCombatGoodyShotDown,
    kCombatTeleporterDestroyed,
    kCombatRogueDestroyed,
    kCombatAirBossDestroyed,
    kCombatGroundBossDestroyed,
    kCombatSnakeBossDestroyed,
    kCombatTeleported,
    // A goody collected or used from the inventory: a component, any other.
    kCombatComponentCollected,
    kCombatGoodyCollected,
    // The carrier destroyed.
    kCombatCarrierLost,
    // The player's aircraft touched down on the carrier.
    kCombatCarrierLanding,
    // A game begun (fresh or resumed), a level begun (the first included),
    // and an aircraft of the player's destroyed.
    kCombatGameBegun,
    kCombatLevelBegun,
    kCombatCraftLost,
    kCombatEventCount
};

// The six counters of the game in progress, in the order the saved games
// keep them.
enum GameCounter : uint32_t
{
    kGameWeaponsFired = 0,
    kGameCraftLost,
    kGameEnemiesDestroyed,
    kGameBossesDestroyed,
    kGameGoodiesCollected,
    kGameTeleportations,
    kGameCounters
};

// The game's own counts, kept by the world (`World::statistics`); the pilots'
// counters live in the shell, which installs `countPilotEvent` (none: only
// the world's counts move).
struct CombatStatistics
{
    // Every event of the world's life (the program's run), by kind.
    uint32_t events[kCombatEventCount] = {};
    // This game's counts, shown on the briefing screen and kept in its saved
    // games (by GameCounter).
    uint32_t game[kGameCounters] = {};
    void (*countPilotEvent)(CombatEvent event) = nullptr;

    void Count(CombatEvent event);
    // A shot of the player's aircraft and the loss of one, for this game.
    void CountShot() { game[kGameWeaponsFired]++; }
    void CountCraftLost() { game[kGameCraftLost]++; }
    // A new game: this game's counts back to 0; a resumed one takes the
    // counts its saved game kept.
    void BeginGame();
    void ResumeGame(const uint32_t (&saved)[kGameCounters]);
};
