// One enemy fixed-wing aircraft: a pooled object started from an 'EAIR'
// record (of which it keeps a private copy, with the record's loaded
// sprites), flying decision-driven maneuvers over the play field, firing its
// primary weapon at the player inside its awareness distance, bombing around
// the carrier, and, once shot down, exploding at once or crashing in one of
// five falls.
//
// What it shares with the helicopter and the rogue is EnemyCraft's (units
// there); `roll` and `loop` are in degrees. The work of a step is split over four files: the start and the step
// (EnemyAircraft.cpp), the maneuvers and the image choice
// (EnemyAircraftManeuvers.cpp), damage, death and drawing
// (EnemyAircraftDamage.cpp), the use of the weapons
// (EnemyAircraftWeapons.cpp) and formation flight
// (EnemyAircraftFormations.cpp). Nothing here allocates.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "EnemyAcrobatics.h"
#include "EnemyAircraftRecord.h"
#include "EnemyCraft.h"

#include "EnemyKindSteps.h"

class EnemyAircraft : public EnemyPushedCraft,
                      public EnemyAcrobatState,
                      public AcrobaticManeuvers<6>,
                      public EnemyKindSteps<EnemyAircraft>
{
public:
    enum EnemyAircraftMode : uint32_t
    {
        kAircraftInactive = kModeInactive,
        kAircraftFlying = kModeFlying,
        kAircraftExploding = kModeExploding,
        kAircraftSpiralCrash = kModeSpiralCrash,
        kAircraftRollCrash = 4,
        kAircraftLoopCrash = 5,
        kAircraftFlickerCrash = 6,
        kAircraftSpinCrash = 7
    };

    // After the steered maneuvers (EnemyCraft) come the shared ones (6 to
    // 18, AcrobaticManeuvers), then these.
    enum EnemyAircraftManeuver : uint32_t
    {
        kManeuverFormation = 19,
        kManeuverEdgeLoop = 20
    };

    // The world's flag the pool clears while more than three aircraft hunt the player.
    static constexpr uint32_t EnemyWorldFlags::*kCanHuntPlayer = &EnemyWorldFlags::aircraftCanHuntPlayer;

    EnemyAircraft() = default;

    // Life cycle (made ready by EnemyPushedCraft::Initialize).
    bool StartEnemyAircraft(const EnemyAircraftPropertiesResource* record, const EnemyAircraftImages* images,
                            uint32_t resourceIndex, const EnemyCraftStart& at);
    void Update();
    // The kind's copy of a record and its loaded sprites, and what it takes
    // of them; false without a record.
    bool ReloadAircraftProperties(const EnemyAircraftPropertiesResource* record, const EnemyAircraftImages* images)
    {
        return ReloadProperties(record, images);
    }

    // Maneuvers (EnemyAircraftManeuvers.cpp).
    // One step of the acrobatic maneuver flown, and the start of the edge
    // loop (the maneuvers are EnemyAcrobatics.h's).
    void UpdateRollingManeuver() { enemy_acrobatics::UpdateRolling(*this); }
    void UpdateLoopingManeuver() { enemy_acrobatics::UpdateLooping(*this); }
    void UpdateInvertedManeuver() { enemy_acrobatics::UpdateInverted(*this); }
    void UpdateBankedManeuver() { enemy_acrobatics::UpdateBanked(*this); }
    void UpdateEdgeAvoidanceLoopingManeuver() { enemy_acrobatics::UpdateEdgeLoop(*this); }
    void SetUpEdgeAvoidanceLoopingManeuver() { enemy_acrobatics::SetUpEdgeLoop(*this); }
    void StartOtherManeuver();
    bool EvasiveManeuverNeeded() const;
    void StartEvasiveManeuver();
    void StartRollManeuver();
    void StartLoopManeuver();
    void StartInvertedManeuver();
    void StartBankManeuver();
    void SetRollingImage();
    void SetLoopingImage();
    // The desired turn rate toward `targetBearing` (steered maneuvers).
    double SteeringTurnRate() const;

    // Damage, death and drawing (EnemyAircraftDamage.cpp).
    bool DamageAircraft(double damage, double hitX, double hitY);
    void Draw(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);

    // Formations (EnemyAircraftFormations.cpp). A leader flies its own
    // maneuvers; up to eight followers hold slots of its shape, linked in a
    // chain (leader, then members in joining order) down which the leader's
    // state is handed every step.
    void SetFormationLeader();
    void AddAircraftToFormation(EnemyAircraft* member);
    bool IsFormationLeader() const { return isFormationLeader != 0; }
    bool IsFormationFull() const { return isFormationLeader == 0 || formationFull != 0; }
    void BreakFormation();
    void BreakFormationLeader(bool breakWhole);
    void SetNewFormationLeader();
    void SetLeadAircraft(EnemyAircraft* chainStart, EnemyAircraft* leader);
    void SetLastAircraft(EnemyAircraft* chainStart, EnemyAircraft* last);
    void SetIsLastInFormation();
    void SetFormationElement(EnemyAircraft* leader);
    void SetPrevAircraft(EnemyAircraft* aircraft) { previousAircraft = aircraft; }
    void SetNextAircraft(EnemyAircraft* aircraft) { nextAircraft = aircraft; }
    double GetLeaderDeltaX() const { return slotOffsetX; }
    double GetLeaderDeltaY() const { return slotOffsetY; }
    void SetFormationPosition(double offsetX, double offsetY)
    {
        slotOffsetX = offsetX;
        slotOffsetY = offsetY;
    }
    // The leader's state (x, y, speed, bearing, maxTurnRate, turnAcceleration,
    // turnRampTime, brakeAngle), then that of the aircraft ahead (unused).
    void UpdateFormationProperties(const double leaderValues[8], const double aheadValues[8]);
    // One step of slot keeping (maneuver 19): the slot point, the target
    // bearing and the speed toward it.
    void SteerToFormationSlot(double dt);
    // The desired turn rate toward `targetBearing` with the leader's turning.
    double FormationTurnRate() const;
    // The desired turn rate toward `targetBearing` at most `fullRate`,
    // scaled down within `brake` of it.
    double TurnRateToward(double fullRate, double brake) const;
    // The leader's state handed to the aircraft behind this one.
    void HandOverFormationState();

    // Weapons (EnemyAircraftWeapons.cpp).
    void StartWeapons();
    void UpdatePrimaryWeapon();
    void DropBomb();

    EnemyAircraftPropertiesResource properties{};
    EnemyAircraftImages images{};

    // Whether the weapon fired at the player and the bomb launcher hold a
    // started weapon.
    uint32_t primaryWeaponStarted = 0, bombWeaponStarted = 0;

    double turnRampTime = 0;
    uint32_t animated = 0;
    double animationFrame = 0, animationRate = 0;
    uint32_t animationFrameCount = 1;

    double crashTime = 0;
    double crashLoopRate = 0;
    double spinAngle = 0, spinRate = 0;
    double flickerStart = 0, flickerEnd = 0;

    double carrierValue = 0;

    // Formation flight.
    uint32_t isFormationLeader = 0, inFormation = 0, followsLeader = 0;
    uint32_t formationShape = 0, nextFormationSlot = 0, formationFull = 0;
    EnemyAircraft* previousAircraft = nullptr;
    EnemyAircraft* nextAircraft = nullptr;
    EnemyAircraft* lastAircraft = nullptr;
    EnemyAircraft* formationLeader = nullptr;
    double slotOffsetX = 0, slotOffsetY = 0;
    // The leader's state as handed down the chain this step.
    double leaderX = 0, leaderY = 0, leaderSpeed = 0, leaderBearing = 0, leaderMaxTurnRate = 0,
           leaderTurnAcceleration = 0, leaderTurnRampTime = 0, leaderBrakeAngle = 0;
    // The leader's values taken at the last slot-keeping step.
    double formationTargetSpeed = 0, formationBearing = 0, formationMaxTurnRate = 0, formationTurnAcceleration = 0,
           formationTurnRampTime = 0, formationBrakeAngle = 0;
    double formationSpeed = 0, formationDesiredSpeed = 0;

    double tintRed = 1, tintGreen = 1, tintBlue = 1;

    // What the shared maneuvers (EnemyAcrobatics.h) need of the aircraft.
    static constexpr EnemyAircraftMode kFlyingMode = kAircraftFlying;
    static bool Interruptible(uint32_t m) { return m == kManeuverCruise || (m >= kManeuverHuntBehind && m <= kManeuverFlee); }

    // What the shared members (EnemyKindSteps.h) need of the aircraft. No
    // hit lands during an acrobatic maneuver.
    static constexpr uint32_t kExplodingCircles = EnemyAircraftLayout::kExplodingCircles;
    static constexpr uint32_t kUsedCollisionCircles = EnemyAircraftLayout::kUsedCollisionCircles;
    static bool On(uint32_t flag) { return flag != 0; }
    static bool Untouchable(uint32_t m) { return m >= kManeuverRollNegative && m <= kManeuverBankPositive; }
    double GlowAlong() const { return loopCos; }
    double OwnGlowAlpha() const { return -1.0; }
    uint32_t HitDistortion() const { return properties.hitDistortion; }
    double StepManeuver(bool frozen) { return enemy_acrobatics::StepManeuver(*this, frozen); }

private:
    friend class EnemyKindSteps<EnemyAircraft>;
    void TakeProperties();
    void ReadyForFlight();
    // Formation helpers (EnemyAircraftFormations.cpp).
    void ClearFormationValues();
    void TakeFormationState(const double state[8]);
    void LeaveFormation();
    void ChooseManeuverAndTarget(double now);
    void DeathExplosionStep(double dt, double now);
    void CrashStep(double dt, double now);
    void EmitDamageSmoke(double dt);
};
