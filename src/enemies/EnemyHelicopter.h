// One enemy helicopter: a pooled object started from an 'EHEL' record (of
// which it keeps a private copy, with the record's loaded sprites), flying
// decision-driven maneuvers over the play field, firing its primary weapon at
// the player inside its awareness distance, bombing around the carrier,
// dodging with helicopter moves (hover, slide turn, backtrack, quick turn),
// and, once shot down, exploding at once or, one time in ten, falling in a
// spin.
//
// What it shares with the aircraft and the rogue is EnemyCraft's (units
// there); `roll` and `pitch` are in degrees. The work of a step is split over three files: the start, the step and the
// weapons (EnemyHelicopter.cpp), the maneuvers (EnemyHelicopterManeuvers.cpp)
// and damage, death, rotors and drawing (EnemyHelicopterDamage.cpp). Nothing
// here allocates.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "EnemyCraft.h"
#include "EnemyHelicopterRecord.h"

#include "EnemyKindSteps.h"

class EnemyHelicopter : public EnemyPushedCraft,
                        public ProgrammedManeuvers<10>,
                        public EnemyKindSteps<EnemyHelicopter>
{
public:
    enum EnemyHelicopterMode : uint32_t
    {
        kHelicopterInactive = kModeInactive,
        kHelicopterFlying = kModeFlying,
        kHelicopterExploding = kModeExploding,
        kHelicopterSpiralCrash = kModeSpiralCrash
    };

    // After the steered maneuvers (EnemyCraft), before the programmed ones
    // (10 to 15, ProgrammedManeuvers).
    enum EnemyHelicopterManeuver : uint32_t
    {
        kManeuverHover = 6,
        kManeuverSlideTurn = 7,
        kManeuverBacktrack = 8,
        kManeuverQuickTurn = 9
    };

    enum EnemyHelicopterImageSet : uint32_t
    {
        kImageSetNone = 0,
        kImageSetNormal = 1,
        kImageSetRolling = 2,
        kImageSetPitching = 3
    };

    // The world's flag the pool clears while more than three helicopters hunt the player.
    static constexpr uint32_t EnemyWorldFlags::*kCanHuntPlayer = &EnemyWorldFlags::helicoptersCanHuntPlayer;

    EnemyHelicopter() = default;

    // Life cycle (made ready by EnemyPushedCraft::Initialize).
    // A helicopter's record gives it no carrier value.
    bool StartEnemyHelicopter(const EnemyHelicopterPropertiesResource* record, const EnemyHelicopterImages* images,
                              uint32_t resourceIndex, const EnemyCraftStart& at);
    void Update();
    // The kind's copy of a record and its loaded sprites, and what it takes
    // of them; false without a record.
    bool ReloadHelicopterProperties(const EnemyHelicopterPropertiesResource* record,
                                    const EnemyHelicopterImages* images)
    {
        return ReloadProperties(record, images);
    }

    // Maneuvers (EnemyHelicopterManeuvers.cpp).
    void StartOtherManeuver();
    bool EvasiveManeuverNeeded() const;
    void StartEvasiveManeuver();
    void StartHoverManeuver();
    void StartSlideTurnManeuver();
    void StartBacktrackManeuver();
    void StartQuickTurnManeuver();
    void UpdateHoverManeuver();
    void UpdateSlideTurnManeuver();
    void UpdateBacktrackManeuver();
    void UpdateQuickTurnManeuver();
    void StartProgrammedManeuver(uint32_t legs);
    double UpdateSpecialManeuver();
    // The desired turn rate toward `targetBearing` (steered maneuvers).
    double SteeringTurnRate() const;

    // The weapon fired at the player (EnemyHelicopter.cpp).
    void UpdatePrimaryWeapon();

    // Damage, death, rotors and drawing (EnemyHelicopterDamage.cpp).
    bool DamageHelicopter(double damage, double hitX, double hitY);
    void UpdateBlades();
    void SetRollingImage();
    void SetPitchingImage();
    void Draw(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);

    // What the shared members (EnemyKindSteps.h) need of the helicopter;
    // every maneuver may be hit.
    static constexpr uint32_t kExplodingCircles = EnemyHelicopterLayout::kExplodingCircles;
    static constexpr uint32_t kUsedCollisionCircles = EnemyHelicopterLayout::kUsedCollisionCircles;
    static bool On(uint32_t flag) { return flag != 0; }
    static bool Untouchable(uint32_t) { return false; }
    double GlowAlong() const { return pitchCos; }
    double OwnGlowAlpha() const { return -1.0; }
    uint32_t HitDistortion() const { return properties.hitDistortion; }
    double StepManeuver(bool frozen);

    // The helicopter moves' own state.
    double maneuverSpeed = 0;
    double maneuverHeading = 0;
    double maneuverTurnAngle = 0;
    double maneuverStartBearing = 0;
    double maneuverTurnTime = 0;
    double oldVelocityX = 0, oldVelocityY = 0, newVelocityX = 0, newVelocityY = 0;
    uint32_t hoverEnabled = 0, slideTurnEnabled = 0, backtrackEnabled = 0, quickTurnEnabled = 0;

    EnemyHelicopterPropertiesResource properties{};
    EnemyHelicopterImages images{};

    // The pitch in degrees; the roll's sine and the pitch's sine and cosine.
    double pitch = 0;
    double rollSin = 0, pitchSin = 0, pitchCos = 1;
    double maxRoll = 0, rollPerFrame = 0, rollDeadZone = 0;
    double maxPitch = 0, pitchPerFrame = 0, pitchDeadZone = 0;

    // One spinning rotor: its sheet, hub in the world, angle, rate and the
    // foreshortening of its disc by the bank or the pitch.
    struct Rotor
    {
        uint32_t drawn = 0;
        SpriteImage* sprite = nullptr;
        double worldX = 0, worldY = 0;
        double angle = 0, spin = 0;
        double scaleX = 1, scaleY = 1;
    };
    Rotor rotor, secondRotor;

private:
    friend class EnemyKindSteps<EnemyHelicopter>;
    void TakeProperties();
    void ReadyForFlight();
    void TakeAttitude();
    void ChooseManeuverAndTarget(double now);
    // The start shared by the four helicopter maneuvers; false when it may not start.
    bool BeginHelicopterManeuver(uint32_t newManeuver, uint32_t enabled, double turnAngle);
    double EasedTurnFraction(double now) const;
    bool EaseTurn(double now);
    double PhaseShare(double now) const;
    void BlendVelocity(double now);
    bool PitchUp(double dt, double limit);
    bool PitchDown(double dt, double limit);
    void SlowDown(double now);
    bool NoseUp(double now, double dt);
    bool SlowingOn(double now, double dt);
    void LevelOff(double dt, uint32_t done);
    void SlideOut(double now, double dt, uint32_t first);
    void DeathExplosionStep(double dt, double now);
    void CrashStep(double dt, double now);
    void EmitDamageSmoke(double dt);
    void ChooseBodyImage();
    void ShowTilt(double angle, double deadZone, double perFrame, uint32_t frameCount, SpriteImage* tilted,
                  EnemyHelicopterImageSet tiltedSet);
};
