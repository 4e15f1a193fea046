// One aircraft of the player: a private copy of its 'SHIP' record, its pose
// (position, heading, speed, throttle, attitude, the maneuver flown) and the
// parts that keep the rest. The pool (PlayerAircraftList) holds them all;
// exactly one is the controlled aircraft that flies under the player's
// commands, the others wait parked.
//
// Units: positions in map units, speeds in map units per second; `heading` and
// `trackHeading` in radians (a heading h moves x by sin h and y by cos h);
// `bank`, `pitch` and the record's turn and bank rates in degrees. Every time
// is the video timer's game time; one world step is its frame time.
//
// Each part has its own state and functions and is handed the aircraft for
// the pose, the record and the bound services: flight (PlayerAircraftFlight),
// the look and drawing (PlayerAircraftDrawing), the ribbons and exhaust
// (PlayerAircraftTrails), weapons (PlayerAircraftWeapons), fuel, shield and
// invincibility (PlayerAircraftFuel), damage and loss (PlayerAircraftDamage),
// escorts (PlayerAircraftEscorts) and mecha mode (PlayerAircraftMecha). The
// aircraft itself starts from the record, changes mode and runs every part's
// step in turn (PlayerAircraft.cpp); its commands below pass to the part.
//
// Nothing here allocates: every table is a fixed array in the object.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "PlayerAircraftDamage.h"
#include "PlayerAircraftDrawing.h"
#include "PlayerAircraftEscorts.h"
#include "PlayerAircraftFlight.h"
#include "PlayerAircraftFuel.h"
#include "PlayerAircraftKinds.h"
#include "PlayerAircraftMecha.h"
#include "PlayerAircraftRecord.h"
#include "PlayerAircraftTrails.h"
#include "PlayerAircraftWeapons.h"
#include "WorldTables.h"

struct RandomGenerator;
class DistortionList;
class ExplosionManager;
class HudItems;
class MessageList;
class ParticleList;
struct SoundEffectsFor;
class SpriteManager;
class TextRenderer;
class VideoTimer;
class WeaponManager;

// The map bounds the game gave the collision field, for the position clamp.
struct PlayerAircraftBounds
{
    bool set = false;
    double lowX = 0, lowY = 0, highX = 0, highY = 0;
};

class PlayerAircraft : public PlayerAircraftKinds
{
public:
    PlayerAircraft() = default;

    // ---- The pool's protocol, the start from the record, the mode and the
    // world step that runs every part's step in turn.
    void ResetFields();
    bool objectActive = false;
    bool Initialize();
    bool StartPlayerAircraft(uint32_t number, uint32_t resourceID, const PlayerAircraftPropertiesResource* record,
                             const PlayerAircraftImages* images, double startX, double startY, double startHeading,
                             double startHeight);
    bool ReloadAircraftProperties(const PlayerAircraftPropertiesResource* record, const PlayerAircraftImages* images);
    void SetMode(PlayerAircraftMode newMode);
    void Update();
    bool IsColliding(double px, double py) const;
    void ShipWasTeleported() { trails.teleported = 1; }

    // ---- The commands of the game, each passed to its part.
    void TurnAircraft(double input) { flight.TurnAircraft(*this, input); }
    void ActivateAfterburner(double level) { flight.ActivateAfterburner(*this, level); }
    void SetStrafing() { flight.SetStrafing(*this); }
    void StartRollManeuver(bool towardNegativeBank) { flight.StartRollManeuver(*this, towardNegativeBank); }
    void StartLoopManeuver() { flight.StartLoopManeuver(*this); }
    void StartAerobrakeManeuver() { flight.StartAerobrakeManeuver(*this); }
    void StartSpecialLoopManeuver(double targetHeading) { flight.StartSpecialLoopManeuver(*this, targetHeading); }
    void InitiateExtraPush(double magnitude, double bearing) { flight.InitiateExtraPush(*this, magnitude, bearing); }
    double GetVelocity() const { return flight.GetVelocity(*this); }
    double GetVelocityX() const { return flight.GetVelocityX(*this); }
    double GetVelocityY() const { return flight.GetVelocityY(*this); }

    void Draw(const ViewTransform& view) const { look.Draw(*this, view); }
    void DrawGlow(const ViewTransform& view) const { look.DrawGlow(*this, view); }
    void DrawShadow(const ViewTransform& view) const { look.DrawShadow(*this, view); }
    void SetRollingImage() { look.SetRollingImage(*this); }
    void SetLoopingImage() { look.SetLoopingImage(*this); }
    void SetBombSightScaling(double zoom) { look.SetBombSightScaling(zoom); }

    void FirePrimaryWeapon(bool triggerDown) { weapons.FirePrimaryWeapon(*this, triggerDown); }
    void FireSecondaryWeapon(bool triggerDown) { weapons.FireSecondaryWeapon(*this, triggerDown); }
    void FireTertiaryWeapon(bool triggerDown) { weapons.FireTertiaryWeapon(*this, triggerDown); }
    bool UpgradePrimaryWeapon(uint32_t goodyID) { return weapons.UpgradePrimaryWeapon(*this, goodyID); }
    bool UpgradeSecondaryWeapon(uint32_t goodyID) { return weapons.UpgradeSecondaryWeapon(*this, goodyID); }
    bool UpgradeTertiaryWeapon(uint32_t goodyID) { return weapons.UpgradeTertiaryWeapon(*this, goodyID); }
    bool UpgradeMachineGunMode(uint32_t goodyID) { return weapons.UpgradeMachineGunMode(*this, goodyID); }
    bool UpgradePowerChargeMode(uint32_t goodyID) { return weapons.UpgradePowerChargeMode(*this, goodyID); }
    void RestartWeapons() { weapons.RestartWeapons(*this); }

    void UpdateFuelAndShield() { supplies.UpdateFuelAndShield(*this); }
    void StartInvincibility(double duration, bool force) { supplies.StartInvincibility(*this, duration, force); }

    bool DamageAircraft(double amount, double hitX, double hitY, bool showImpact)
    {
        return damage.DamageAircraft(*this, amount, hitX, hitY, showImpact);
    }
    void StartImpactExplosion() { damage.StartImpactExplosion(*this, x, y); }
    void InitiateDeathFall() { damage.InitiateDeathFall(*this); }
    bool StealAircraft(double thiefX, double thiefY, double duration)
    {
        return damage.StealAircraft(*this, thiefX, thiefY, duration);
    }

    void StartEscortMode(double duration) { escorts.StartEscortMode(*this, duration); }
    // Escorts end by their own time only; the special's end changes nothing.
    void EndEscortMode() {}
    void InitializeMechaMode(double duration) { mecha.InitializeMechaMode(*this, duration); }

    // ---- What the parts share.
    // The world's clock now and one step of it (0 and a standard step before
    // Initialize).
    double Now() const;
    double FrameTime() const;
    // A cheat setting of the table (0 without one).
    int32_t Cheat(const int32_t* WorldCheats::*cheat) const
    {
        return tables != nullptr ? WorldTables::Cheat(tables->cheats.*cheat) : 0;
    }
    // A point of the aircraft's image (pixels from its centre) in the world,
    // foreshortened by the bank across and the pitch along.
    void PlaceOnAircraft(float px, float py, float* outX, float* outY) const;

    // Bound services.
    // The world's clock, taken from the effects it is lent by Initialize
    // (none: the object is not made ready).
    const VideoTimer* videoTimer = nullptr;
    SpriteManager* spriteManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent by the pool before Initialize, which takes its
    // particles, debris, messages and distortions from it; a missing entry
    // starts nothing of that effect.
    const EffectPools* effects = nullptr;
    // The generator of the world it plays in, lent before Initialize, which
    // refuses to make the object ready without one; every draw steps it.
    RandomGenerator* random = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    TextRenderer* textRenderer = nullptr;
    MessageList* messageList = nullptr;
    HudItems* hudItems = nullptr;
    DistortionList* distortionList = nullptr;
    // The world's read-only table, lent by the pool (none: values as stored,
    // no cheat, difficulty 0, nothing counted beyond the aircraft).
    const WorldTables* tables = nullptr;
    const PlayerAircraftBounds* bounds = nullptr;

    // Status words.
    uint32_t initialized = 0;
    uint32_t active = 0;
    uint32_t destroyed = 0;
    uint32_t owned = 0;
    uint32_t sold = 0;
    uint32_t controlled = 0;
    uint32_t stealInProgress = 0;
    uint32_t aircraftNumber = 0;
    uint32_t recordID = 0;
    PlayerAircraftMode mode = Inactive;

    PlayerAircraftPropertiesResource properties{};
    PlayerAircraftImages images{};

    // Names.
    char name[256] = {};
    char displayLine1[256] = {};
    char displayLine2[256] = {};

    // Geometry.
    float collisionRadius = 0, collisionRadiusSquared = 0, imageRadius = 0, imageRadiusWithHeight = 0;
    float glowRadius = 0, imageHalfWidth = 0, imageHalfHeight = 0;

    // The pose.
    double x = 0, y = 0, heading = 0;
    float headingSin = 0, headingCos = 1;
    float height = 0, cruiseHeight = 0;
    float trackHeading = 0;
    float speed = 0;
    float velocityX = 0, velocityY = 0;
    float throttle = 1;
    float bank = 0, pitch = 0, bankCos = 1, pitchCos = 1;
    // The attitude's limits: the bank the roll images reach, the pitch of an aerobrake.
    float maxBank = 0, loopLimit = 0;
    Maneuver maneuver = kNoManeuver;

    // Blocking flags.
    uint32_t warpSpin = 0, onCarrier = 0;
    // Set while a carrier's takeoff or landing run holds the aircraft: the
    // carrier places and turns it, and the pilot's commands wait.
    uint32_t carrierControlled = 0;

    // The parts.
    AircraftFlight flight;
    AircraftLook look;
    AircraftTrails trails;
    AircraftWeapons weapons;
    AircraftSupplies supplies;
    AircraftDamage damage;
    AircraftEscorts escorts;
    AircraftMecha mecha;
};
