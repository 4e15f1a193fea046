// One rogue: an enemy aircraft flown by a named pilot, a pooled object started
// from an 'EROG' record (of which it keeps a private copy, with the record's
// loaded sprites). It flies and fights like an enemy aircraft with up to four
// guns, harasses the player by circling a point beside it, fades in when it
// arrives, talks to the player over the HUD portrait, bails out under a
// parachute when shot down, and in the levels that ask for it escapes instead
// of dying.
//
// What it shares with the aircraft and the helicopter is EnemyCraft's (units
// there); `roll` and `loop` are in degrees. The work of a step is
// split over three files: the start, the step and the maneuver choices
// (EnemyRogue.cpp; the evasions it shares with the enemy aircraft,
// EnemyAcrobatics.h), the pilot, parachute and escape (EnemyRoguePilot.cpp)
// and damage, death and drawing (EnemyRogueDamage.cpp). With a carrier in
// play a rogue spends its share of the flight on carrier runs, bombing aim
// points around the carrier (EnemyCarrierRuns.h). Nothing here allocates.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "EnemyAcrobatics.h"
#include "EnemyCraft.h"
#include "EnemyRogueRecord.h"
#include "Parachute.h"

class HudItems;

#include "EnemyKindSteps.h"

class EnemyRogue : public EnemyCraft,
                   public EnemyAcrobatState,
                   public AcrobaticManeuvers<7>,
                   public EnemyKindSteps<EnemyRogue>
{
public:
    enum EnemyRogueMode : uint32_t
    {
        kRogueInactive = kModeInactive,
        kRogueFlying = kModeFlying,
        kRogueExploding = kModeExploding,
        kRogueSpiralCrash = kModeSpiralCrash,
        kRogueEscaping = 4
    };

    // After the steered maneuvers (EnemyCraft): the harassing circle, the
    // shared ones (7 to 19, AcrobaticManeuvers), the edge loop.
    enum EnemyRogueManeuver : uint32_t
    {
        kManeuverHarass = 6,
        kManeuverEdgeLoop = 20
    };

    // The collision field's kind bit of a rogue, and of its pilot's parachute.
    static constexpr uint32_t kCollisionKind = 0x0004;
    static constexpr uint16_t kParachuteKind = 0x8000;
    static constexpr double kEscapeTime = 3.0;

    EnemyRogue() = default;

    bool Initialize();
    // A rogue keeps neither its record's index nor a carrier value.
    bool StartEnemyRogue(const EnemyRoguePropertiesResource* record, const EnemyRogueImages* images,
                         uint32_t resourceIndex, const EnemyCraftStart& at);
    void Update();
    // The kind's copy of a record and its loaded sprites, and what it takes
    // of them; false without a record.
    bool ReloadRogueProperties(const EnemyRoguePropertiesResource* record, const EnemyRogueImages* images)
    {
        return ReloadProperties(record, images);
    }

    // Maneuvers; the acrobatic, programmed and edge-loop ones are the enemy
    // aircraft's (EnemyAcrobatics.h).
    // One step of the acrobatic maneuver flown, and the start of the edge
    // loop (the maneuvers are EnemyAcrobatics.h's).
    void UpdateRollingManeuver() { enemy_acrobatics::UpdateRolling(*this); }
    void UpdateLoopingManeuver() { enemy_acrobatics::UpdateLooping(*this); }
    void UpdateInvertedManeuver() { enemy_acrobatics::UpdateInverted(*this); }
    void UpdateBankedManeuver() { enemy_acrobatics::UpdateBanked(*this); }
    void UpdateEdgeAvoidanceLoopingManeuver() { enemy_acrobatics::UpdateEdgeLoop(*this); }
    void SetUpEdgeAvoidanceLoopingManeuver() { enemy_acrobatics::SetUpEdgeLoop(*this); }
    static constexpr EnemyRogueMode kFlyingMode = kRogueFlying;
    static bool Interruptible(uint32_t m) { return m == kManeuverCruise || (m >= kManeuverHuntBehind && m <= kManeuverHarass); }
    static bool Acrobatic(uint32_t m) { return m >= kManeuverRollNegative && m <= kManeuverBankPositive; }
    bool EvasiveManeuverNeeded() const;
    void StartOtherManeuver();
    void StartEvasiveManeuver();
    void BeginCenteringBearingMode();
    void SetRollingImage();
    double SteeringTurnRate() const;

    // The pilot, the parachute and the escape (EnemyRoguePilot.cpp).
    void InitializePilotInteraction();
    void UpdatePilotInteraction();
    void DamageParachute(double hitX, double hitY);
    bool InView() const;

    // Damage, death and drawing (EnemyRogueDamage.cpp).
    bool DamageRogue(double damage, double hitX, double hitY);
    void Draw(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);

    // What the shared members (EnemyKindSteps.h) need of the rogue: its
    // collision circles are the enemy aircraft's; no hit lands during an
    // acrobatic maneuver; the escape fades its glow.
    static constexpr uint32_t kExplodingCircles = EnemyAircraftLayout::kExplodingCircles;
    static constexpr uint32_t kUsedCollisionCircles = EnemyAircraftLayout::kUsedCollisionCircles;
    static bool On(uint32_t flag) { return flag == 1; }
    static bool Untouchable(uint32_t m) { return Acrobatic(m); }
    double GlowAlong() const { return loopCos; }
    double OwnGlowAlpha() const { return mode == kRogueEscaping ? 1.0 - escapeFraction : -1.0; }
    // A hit the rogue survives starts no distortion.
    uint32_t HitDistortion() const { return 0; }
    double StepManeuver(bool frozen) { return enemy_acrobatics::StepManeuver(*this, frozen); }
    void StopFiring() { primaryWeaponsFiring = 0; }
    void DeactivateWeapons();

    HudItems* hudItems = nullptr;

    EnemyRoguePropertiesResource properties{};
    EnemyRogueImages images{};

    Weapon primaryWeapons[EnemyRogueLayout::kPrimaryWeapons];
    uint32_t primaryWeaponsFiring = 0;

    uint32_t hasNickname = 0;

    uint32_t parachuteReady = 0;
    Parachute parachute;

    double harassTime = 0, harassOffsetX = 0, harassOffsetY = 0;
    // The jitter of the arrival and the escape.
    double jitterX = 0, jitterY = 0;

    // The pilot's messages.
    uint32_t messagesEnabled = 0;
    uint32_t sightingEnabled = 0, outOfViewEnabled = 0, tauntEnabled = 0, defeatEnabled = 0;
    uint32_t sightingArmed = 0, sightingPending = 0, outOfViewArmed = 0, defeatArmed = 0;
    double nextMessageTime = 0;
    uint32_t rearmAfterTaunts = 0, tauntCount = 0;

    // The escape.
    uint32_t escapes = 0;
    double escapeTime = 0, escapeFraction = 0;
    uint32_t escapeFlicker = 0;
    double escapeParticlesA = 0, escapeParticlesB = 0;

    // Hits on the pilot's parachute.
    uint32_t escapeUnitExplosionEnabled = 0, escapeUnitHitSoundEnabled = 0, escapeUnitCryEnabled = 0;
    double nextCryTime = 0;
    double parachuteRadius = 32.0;

    // A rogue's record plays a sound only for a flag of 1.
    void PlaySoundHere(uint32_t flag, uint32_t index, bool skipRepeatGuard) const;
    void SetLoopingImage();

private:
    friend class EnemyKindSteps<EnemyRogue>;
    void TakeProperties();
    void ReadyForFlight();
    void ChooseManeuverAndTarget(double now);
    void HarassTarget(double now);
    void UpdateWeapons();
    bool StartPilotMessage(uint32_t index);
    void EscapeStep(double dt, double now);
    void StartEscape(double hitX, double hitY);
    void BailOut();
    // The parachute's step, and its entry in the collision field while it is up.
    void UpdateParachute();
    void DeathExplosionStep(double dt, double now);
    void CrashStep(double dt, double now);
    void EmitDamageSmoke(double dt);
    void EmitAtSmokePoint(uint32_t particleIndex, uint32_t count, float px, float py);
};
