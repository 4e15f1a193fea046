/*
 * Decides whether a touched or used goody takes effect, then carries out what its record asks for.
 * PickUpGoody bounces a goody, stores it in the inventory or applies it on the spot; a stored one
 * comes back through ApplyGoody with its record index. Both ask Refused before ApplyEffects, so a
 * refused goody leads to a message at most. The game state changed here belongs to the World
 * passed in, and without a controlled aircraft the effects that need one are skipped.
 * FillGoodyRefusalTexts has to run before the first refusal, since the messages are read from the
 * world's text buffers.
 */
#include "GoodyEffects.h"
#include "World.h"
#include "WorldTables.h"

#include <cmath>
#include <cstring>

#include "Carrier.h"
#include "Collisions.h"
#include "DamageRules.h"
#include "GameControl.h"
#include "Goody.h"
#include "GoodyInventory.h"
#include "GoodyManager.h"
#include "MStringLocalizer.h"
#include "MegaBall.h"
#include "MegaBomb.h"
#include "MessageList.h"
#include "PlayerAircraftList.h"
#include "SoundEffects.h"
#include "GoodyPowers.h"
#include "VideoTimer.h"


namespace {

constexpr uint32_t kNone = 99999999;
// A weapon slot goes no higher than its seventh level, whatever the aircraft lists.
constexpr uint32_t kHighestUpgradableLevel = 6;
constexpr double kNumberOffset = 16.0;
// A new aircraft given by a goody starts at the centre of the map, heading 0.
constexpr double kNewAircraftHeight = 32.0;

struct RefusalText
{
    // A pointer to member names the buffer without tying it to one world; FillGoodyRefusalTexts
    // joins it with the Texts it is given.
    char (World::Texts::*buffer)[256];
    const char* key;
};
const RefusalText kRefusalTexts[] = {
    {&World::Texts::primaryWeaponNotAuthorizedString, "Your craft cannot use this upgrade !"},
    {&World::Texts::secondaryWeaponNotAuthorizedString, "Your craft cannot use this upgrade !"},
    {&World::Texts::tertiaryWeaponNotAuthorizedString, "Your craft cannot use this upgrade !"},
    {&World::Texts::primaryWeaponMaxedString, "Weapon power is already maximum !"},
    {&World::Texts::secondaryWeaponMaxedString, "Weapon power is already maximum !"},
    {&World::Texts::tertiaryWeaponMaxedString, "Weapon power is already maximum !"},
    {&World::Texts::machineGunModeActiveString, "Machine gun mode already active !"},
    {&World::Texts::powerChargeModeActiveString, "Power charge mode already active !"},
    {&World::Texts::shieldsMaxedString, "Shields already at maximum !"},
};

// The time on the clock of the world it happens in.
double Now(const World& w)
{
    return w.timer.clock;
}

PlayerAircraft* Ship(World& w)
{
    return w.playerAircraftList.controlledAircraft;
}

const GoodyPropertiesResource* RecordOf(const World& w, uint32_t goodyIndex)
{
    // The records the inventory was made ready with, from the world's table.
    const GoodyManager* manager = w.inventory.goodyManager;
    return manager != nullptr ? manager->GetGoodyRecord(goodyIndex) : nullptr;
}

// The refusal of a weapon upgrade of one slot: none, "cannot use" or "maxed".
const char* WeaponRefusal(uint32_t upgrade, uint32_t level, uint32_t levelCount, const char* notAuthorized,
                          const char* maxed)
{
    if (upgrade != 1)
        return nullptr;
    if (levelCount == 0)
        return notAuthorized;
    // Levels count from 0, so the last one listed is levelCount - 1: with 3 levels, level 1 passes
    // (1 + 1 < 3) and level 2 is maxed. With a longer list the second test refuses from level 7
    // up.
    if (level + 1 >= levelCount || level > kHighestUpgradableLevel)
        return maxed;
    return nullptr;
}

// The text of the first rule that refuses the goody for this ship, or none.
const char* Refusal(const World::Texts& t, const GoodyPropertiesResource& g, const PlayerAircraft* ship)
{
    if (ship == nullptr)
        return nullptr;
    const PlayerAircraftPropertiesResource& p = ship->properties;
    // One refusing rule turns down the whole goody, whatever else it carries, and the order of the
    // tests picks the message. Only the controlled aircraft is judged, although ApplyEffects
    // upgrades the weapons of the whole list.
    if (const char* text = WeaponRefusal(g.primaryWeaponUpgradeFlag, ship->weapons.primaryLevel, p.primary.levelCount,
                                         t.primaryWeaponNotAuthorizedString, t.primaryWeaponMaxedString))
        return text;
    if (const char* text =
            WeaponRefusal(g.secondaryWeaponUpgradeFlag, ship->weapons.secondaryLevel, p.secondary.levelCount,
                          t.secondaryWeaponNotAuthorizedString, t.secondaryWeaponMaxedString))
        return text;
    if (const char* text =
            WeaponRefusal(g.tertiaryWeaponUpgradeFlag, ship->weapons.tertiaryLevel, p.tertiary.levelCount,
                          t.tertiaryWeaponNotAuthorizedString, t.tertiaryWeaponMaxedString))
        return text;
    if (g.machineGunModeFlag == 1 && ship->weapons.primaryTriggerMode == Weapon::kWeaponTriggerMachineGun)
        return t.machineGunModeActiveString;
    if (g.powerChargeModeFlag == 1 && ship->weapons.secondaryTriggerMode == Weapon::kWeaponTriggerPowerCharge)
        return t.powerChargeModeActiveString;
    // Testing maxShield first keeps the division from running on zero, so a ship without shield
    // capacity is not refused. A shield of 80 out of 80 gives 1.0 and is refused; 79 out of 80 is
    // accepted.
    if (g.shieldFlag == 1 && ship->supplies.maxShield > 0.0f &&
        ship->supplies.shield / ship->supplies.maxShield >= 1.0f)
        return t.shieldsMaxedString;
    return nullptr;
}

// True when the goody is refused. The text shows at most every 5 s of game
// time, whichever goody is refused: a ship that keeps touching a goody it
// cannot take is told again every 5 s.
bool Refused(World& w, const GoodyPropertiesResource& g, double x, double y)
{
    const char* text = Refusal(w.texts, g, Ship(w));
    if (text == nullptr)
        return false;
    double& nextUngrabbableGoodyTime = w.hitTimers.nextUngrabbableGoodyTime;
    const double now = Now(w);
    // Only the message waits, not the refusal: one shown at 100 s holds the next back until the
    // clock has passed 105 s.
    if (now > nextUngrabbableGoodyTime)
    {
        w.effects.messages->StartMessage(text, kMessageCyan, x, y, 0.0, true, false);
        nextUngrabbableGoodyTime = now + World::HitTimers::kGoodyRefusalInterval;
    }
    return true;
}

// Every aircraft of the player's list, parked ones included.
template <class Action>
void ForAllAircraft(World& w, Action action)
{
    PlayerAircraftList* pool = &w.playerAircraftList;
    // GetNextLinkedObject takes no position, so the place in the walk is kept outside this loop.
    // An action that starts another walk of the same list could make this one lose its place.
    for (PlayerAircraft* aircraft = pool->GetFirstLinkedObject(); aircraft != nullptr;
         aircraft = pool->GetNextLinkedObject())
        action(*aircraft);
}

void RestoreLostAircraft(World& w)
{
    PlayerAircraftList* pool = &w.playerAircraftList;
    pool->CountAircraft();
    if (pool->destroyedAircraft == 0)
        return;
    PlayerAircraft* lost = nullptr;
    // Stops at the first destroyed aircraft, so one call restores at most one; the cheat gets two
    // back by calling twice.
    for (PlayerAircraft* aircraft = pool->GetFirstLinkedObject(); aircraft != nullptr && lost == nullptr;
         aircraft = pool->GetNextLinkedObject())
        if (aircraft->destroyed != 0)
            lost = aircraft;
    // The controlled aircraft is left alone even when destroyed; the lines below would park the
    // very aircraft the player is flying.
    if (lost == nullptr || lost == pool->controlledAircraft)
        return;
    // Back in the hangar, bare: it refuels and regenerates while parked.
    lost->destroyed = 0;
    lost->escorts.escortActive = 0;
    lost->weapons.primaryLevel = lost->weapons.secondaryLevel = lost->weapons.tertiaryLevel = 0;
    lost->weapons.primaryTriggerMode = lost->weapons.secondaryTriggerMode = 0;
    lost->mode = PlayerAircraft::Parked;
    lost->supplies.shield = 0.0f;
    lost->supplies.fuel = 0.0f;
    pool->CountAircraft();
}

void GiveNewAircraft(World& w, uint32_t kind)
{
    PlayerAircraftList* pool = &w.playerAircraftList;
    const Collisions* field = &w.field;
    if (kind == kNone)
        return;
    const double x = field->mapMinX + field->mapWidth / 2;
    const double y = field->mapMinY + field->mapHeight / 2;
    // Numbered after the aircraft the list holds; a full list refuses, and
    // the goody is taken all the same.
    pool->CountAircraft();
    pool->StartPlayerAircraft(pool->totalAircraft, kind, x, y, 0.0, kNewAircraftHeight, nullptr);
    pool->CountAircraft();
}

// A component goody enters the statistics as a component and not as a goody. The cheat's factor
// applies to the components gained, not to the statistics: with m at 2 and componentCount at 3,
// six components are added but one event is reported.
void CountCollected(World& w, const GoodyPropertiesResource& g, uint32_t m)
{
    GameControl* control = &w.control;
    if (g.componentFlag == 1)
    {
        control->componentsCollected += m * g.componentCount;
        w.statistics.Count(kCombatComponentCollected);
    }
    else
        w.statistics.Count(kCombatGoodyCollected);
}

// The effects, in their fixed order. `m` doubles the amounts under the cheat.
void ApplyEffects(World& w, const GoodyPropertiesResource& g, uint32_t goodyIndex, double x, double y)
{
    const uint32_t m = WorldTables::Cheat(w.tables->cheats.doubleGoodies) != 0 ? 2 : 1;
    PlayerAircraft* ship = Ship(w);
    GameControl* control = &w.control;

    // The upgrade calls take no amount, so the cheat doubles them by running the whole round
    // twice.
    for (uint32_t pass = 0; pass < m; ++pass)
    {
        if (g.primaryWeaponUpgradeFlag == 1)
            ForAllAircraft(w, [&](PlayerAircraft& a) { a.UpgradePrimaryWeapon(goodyIndex); });
        if (g.secondaryWeaponUpgradeFlag == 1)
            ForAllAircraft(w, [&](PlayerAircraft& a) { a.UpgradeSecondaryWeapon(goodyIndex); });
        if (g.tertiaryWeaponUpgradeFlag == 1)
            ForAllAircraft(w, [&](PlayerAircraft& a) { a.UpgradeTertiaryWeapon(goodyIndex); });
    }
    if (g.machineGunModeFlag == 1)
        ForAllAircraft(w, [&](PlayerAircraft& a) { a.UpgradeMachineGunMode(goodyIndex); });
    if (g.powerChargeModeFlag == 1)
        ForAllAircraft(w, [&](PlayerAircraft& a) { a.UpgradePowerChargeMode(goodyIndex); });

    if (ship != nullptr)
    {
        if (g.fuelFlag == 1)
        {
            // A percentage is taken of the current maxFuel: with maxFuel 200 and an amount of 25
            // it is 50, or 100 under the cheat. A tank at 180 is then capped at 200.
            const double amount =
                g.fuelPercentFlag == 1 ? m * g.fuelAmount * ship->supplies.maxFuel / 100.0 : m * g.fuelAmount;
            ship->supplies.fuel = static_cast<float>(
                std::fmin(ship->supplies.fuel + amount, static_cast<double>(ship->supplies.maxFuel)));
        }
        if (g.shieldFlag == 1)
        {
            const double amount =
                g.shieldPercentFlag == 1 ? m * g.shieldAmount * ship->supplies.maxShield / 100.0 : m * g.shieldAmount;
            ship->supplies.shield = static_cast<float>(
                std::fmin(ship->supplies.shield + amount, static_cast<double>(ship->supplies.maxShield)));
        }
        // The percentage is of properties.fuelCapacity and not of maxFuel, so the step does not
        // grow with earlier increases: 10 percent of 200 gives 20. The fuel itself rises by the
        // same step, which keeps it within the new maximum: 200 of 200 becomes 220 of 220.
        if (g.fuelCapacityFlag == 1)
        {
            const float increase = static_cast<float>(m * g.fuelCapacityIncrease * 0.01 * ship->properties.fuelCapacity);
            ship->supplies.fuel += increase;
            ship->supplies.maxFuel += increase;
            ship->supplies.extraFuel += increase;
            ship->UpdateFuelAndShield();
        }
        if (g.shieldCapacityFlag == 1)
        {
            const float increase =
                static_cast<float>(m * g.shieldCapacityIncrease * 0.01 * ship->properties.shieldCapacity);
            ship->supplies.shield += increase;
            ship->supplies.maxShield += increase;
            ship->supplies.extraShield += increase;
            ship->UpdateFuelAndShield();
        }
    }
    if (g.scoreFlag == 1)
    {
        control->score += m * g.scoreAmount;
        w.effects.messages->StartNumberMessage(x, y - kNumberOffset, static_cast<long>(m * g.scoreAmount));
    }
    if (g.moneyFlag == 1)
    {
        control->money += static_cast<int32_t>(m * g.moneyAmount);
        w.effects.messages->StartNumberMessage(x, y - kNumberOffset, static_cast<long>(m * g.moneyAmount));
    }
    CountCollected(w, g, m);
    // A percentage refers to the level's full time limit, not to what is left: 10 percent of 300
    // adds 30, and nothing caps the sum.
    if (g.timeFlag == 1)
        control->levelTimeRemainingLimit +=
            g.timePercentFlag == 1 ? m * g.timeAmount * 0.01 * control->levelTimeLimit : m * g.timeAmount;
    if (Carrier* carrier = &w.carrier; g.carrierRepairFlag == 1)
    {
        const double amount = g.carrierRepairPercentFlag == 1 ? m * g.carrierRepairAmount * carrier->maximumShield / 100.0
                                                          : m * g.carrierRepairAmount;
        carrier->shield =
            static_cast<float>(std::fmin(carrier->shield + amount, static_cast<double>(carrier->maximumShield)));
    }
    if (g.reviveFlag == 1)
        for (uint32_t pass = 0; pass < m; ++pass)
            RestoreLostAircraft(w);
    if (g.invincibilityFlag == 1 && ship != nullptr)
        ship->StartInvincibility(m * g.invincibilityTime, false);
    // The cheat does not double this effect or the mecha mode below: neither call uses m.
    if (g.extraAircraftFlag == 1)
        GiveNewAircraft(w, g.extraAircraftIndex);
    if (g.mechaModeFlag == 1 && ship != nullptr)
        ship->InitializeMechaMode(g.mechaModeTime);

    // One goody may start several specials, but its activation sounds are asked for once, after
    // the starts. The specials get the record without m, so the cheat does not lengthen them.
    bool special = false;
    if (g.timeStopFlag == 1)
        StartSpecialTimeStop(w, &g), special = true;
    if (g.megaWeaponFlag == 1)
        StartSpecialMegaWeapon(w, &g), special = true;
    if (g.megaBombFlag == 1)
        StartSpecialMegaBomb(w, &g), special = true;
    if (g.megaBallFlag == 1)
        StartSpecialMegaBall(w, &g), special = true;
    if (g.megaEscortFlag == 1)
        StartSpecialMegaEscort(w, &g), special = true;
    if (special)
    {
        PlaySpecialSound(w, g.activationSoundFlag == 1 ? 1 : 0, g.activationSoundIndex);
        PlaySpecialSound(w, g.activationVocalFlag == 1 ? 1 : 0, g.activationVocalIndex);
    }
}

} // namespace

void FillGoodyRefusalTexts(World::Texts& texts)
{
    for (const RefusalText& text : kRefusalTexts)
    {
        char* buffer = texts.*text.buffer;
        // Clearing all 256 bytes keeps the fallback text terminated: it copies at most 255
        // characters, and strncpy adds no terminator when the key fills them.
        std::memset(buffer, 0, 256);
        // The key is itself the English text, so it serves as the message when there is no
        // localizer or the look-up fails.
        if (MStringLocalizer::stringLocalizer == nullptr ||
            !MStringLocalizer::stringLocalizer->CopyLocalizedString(text.key, buffer, 256))
            std::strncpy(buffer, text.key, 255);
    }
}

bool PickUpGoody(World& w, bool byShip, Goody* goody, double x, double y)
{
    if (goody == nullptr)
        return false;
    const GoodyPropertiesResource& record = goody->properties;
    // Only the ship's touch bounces a carrier goody; the same goody delivered with byShip false
    // goes on to be stored or applied.
    if (byShip && record.carrierGoodyFlag == 1)
    {
        // Pushed towards the carrier, not taken.
        const PlayerAircraft* ship = Ship(w);
        if (ship != nullptr)
            goody->BounceGoody(ship->x, ship->y, ship->heading, ship->speed * ship->throttle);
        else
            goody->BounceGoody(0.0, 0.0, 0.0, 0.0);
        return false;
    }
    // A stored goody is neither judged nor applied here; Refused has its say in ApplyGoody when it
    // is used. A false result means it was not stored, so its effects are due at once.
    if (!w.inventory.AddGoody(goody, 1))
    {
        if (Refused(w, record, x, y))
            return false;
        ApplyEffects(w, record, goody->recordIndex, x, y);
    }
    // The record is a reference into the goody, so this call comes after the last read of it.
    goody->GoodyCollected();
    return true;
}

void ApplyGoody(World& w, uint32_t goodyIndex)
{
    const GoodyPropertiesResource* record = RecordOf(w, goodyIndex);
    const PlayerAircraft* ship = Ship(w);
    if (record == nullptr)
        return;
    // Without a ship the messages are placed at 0, 0, and the effects that need no ship still
    // apply.
    const double x = ship != nullptr ? ship->x : 0.0, y = ship != nullptr ? ship->y : 0.0;
    // The inventory entry is used up already: a refused goody is lost.
    if (!Refused(w, *record, x, y))
        ApplyEffects(w, *record, goodyIndex, x, y);
}
