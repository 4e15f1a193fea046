// The fleet a game has been handed by the scenario's aircraft plan: which
// entries of the plan were given, lost, started from the start or kept in
// reserve, the aircraft each given entry became, and the counts the plan's
// rules read. It is a game's state, so the world owns it; the plan's manager
// keeps only the plan and is lent the world's fleet to work on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "AircraftProgressionRecord.h"

class PlayerAircraft;

struct AircraftFleet
{
    static constexpr uint32_t kMaxEntries = AircraftProgressionLayout::kMaxEntries;

    uint32_t entryGiven[kMaxEntries] = {};
    uint32_t entryLost[kMaxEntries] = {};
    uint32_t entryFromStart[kMaxEntries] = {};
    uint32_t entryReserve[kMaxEntries] = {};
    PlayerAircraft* entryAircraft[kMaxEntries] = {};
    uint32_t usableAircraft = 0;
    uint32_t givenAircraft = 0;
    // The reserve entries not yet given that a loss of every usable aircraft
    // would still hand out: with the usable aircraft, the ships the player
    // has left.
    uint32_t reserveAircraft = 0;

    // No entry given, lost, from the start or in reserve, no aircraft named;
    // the counts stay.
    void ClearEntries()
    {
        std::fill(std::begin(entryGiven), std::end(entryGiven), 0u);
        std::fill(std::begin(entryLost), std::end(entryLost), 0u);
        std::fill(std::begin(entryFromStart), std::end(entryFromStart), 0u);
        std::fill(std::begin(entryReserve), std::end(entryReserve), 0u);
        std::fill(std::begin(entryAircraft), std::end(entryAircraft), nullptr);
    }
    // The fleet of no game, as before the first one. The count of aircraft
    // given stays for the next game's start, which counts it again.
    void ResetPlay()
    {
        ClearEntries();
        usableAircraft = 0;
        reserveAircraft = 0;
    }
};
