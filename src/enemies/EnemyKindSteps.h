// The members every enemy kind answers alike, given once for the three
// (each kind derives from EnemyKindSteps<itself>): its explosions, its hit
// test and its glow. They read of the kind its record (`properties`,
// `images`), its attitude, and these of its own:
//   - kFlyingMode: its mode of flight, for SetMode;
//   - kExplodingCircles, kUsedCollisionCircles: how many of the record's
//     collision circles explode at its death, and how many it is hit on;
//   - On(flag): whether a flag of its record switches an effect on (the
//     aircraft's and helicopter's records any value but 0, the rogue's 1);
//   - Untouchable(maneuver): a maneuver during which no shot hits it;
//   - GlowAlong(): the cosine that shortens the glow offset along the body;
//   - OwnGlowAlpha(): the glow in a mode of its own (negative: none);
//   - HitDistortion(): the distortion a hit it survives starts (0: none);
//   - DeactivateWeapons(): all its weapons stopped;
//   - FallOrFade(dt, now), EmitDamageSmoke(dt): its steps after death;
//   - enemyUnitsFrozen, StepManeuver(frozen), StopFiring(): its time stop,
//     its own maneuvers' step and its fire held.
// The modes up to the spiral crash are numbered alike in every kind
// (EnemyCraft::kModeInactive to kModeSpiralCrash). The members are defined
// in EnemyCraftDamage.h and made for each kind in its damage file.
#pragma once

struct ViewTransform;

template <class Kind>
class EnemyKindSteps
{
public:
    // The start of a world step, with the clock, the step's length and
    // whether the enemies are frozen: false when no flight step follows, for
    // a free slot, for a craft that has ended (its slot freed, its weapons
    // stopped) and for one that is dying (DyingStep). A flying craft then
    // steps the maneuver it flies (StepManeuver, which gives the desired
    // turn rate of a programmed turn) and comes back from beyond the map.
    bool FlightStepBegins(double& now, double& dt, bool& frozen, double& desired);
    // A mode change stops the weapons; true when it starts flight, which
    // begins with the fire held (StopFiring) and EnemyCraft::BeginFlight.
    bool TakesOff(uint32_t newMode);
    // The step of a craft no longer flying: its fall or fade
    // (FallOrFade), and while it lasts its damage smoke (none while the
    // enemies are frozen); false for a flying craft.
    bool DyingStep(double dt, double now, bool frozen);
    // A hit of `damage` on a flying craft (none lands during an untouchable
    // maneuver): one that leaves it hit points shows the impact (and the
    // kind's hit distortion); true when the hit destroys it.
    bool LethalHit(double damage, double hitX, double hitY);
    // The kind's own copy of a record and of its loaded images (none: no
    // images); false without a record.
    template <class Record, class Images>
    bool TakeRecord(const Record* record, const Images* images)
    {
        if (record == nullptr)
            return false;
        Self().properties = *record;
        Self().images = images != nullptr ? *images : Images{};
        return true;
    }
    // The start from a record: the kind's copy of it taken, flying, and the
    // record's start distortion following the craft.
    template <class Record, class Images>
    void FlyFrom(const Record* record, const Images* images)
    {
        Kind& k = Self();
        k.ReloadProperties(record, images);
        k.SetMode(Kind::kFlyingMode);
        k.StartDistortionHere(k.properties.startDistortion, true);
    }
    // The record's death explosion, at the centre or at its exploding
    // collision circles, with the death sound.
    void StartDeathExplosion();
    // The record's impact explosion and sound at a hit, or at the craft.
    void StartImpactExplosion(double atX, double atY);
    void StartImpactExplosion();
    // A flying craft is hit where a point lies in one of its enabled
    // collision circles (never during an untouchable maneuver).
    bool IsColliding(double px, double py) const;
    // The glow, additive, while the craft flies, falls or fades.
    void DrawGlow(const ViewTransform& view);

private:
    Kind& Self() { return static_cast<Kind&>(*this); }
    const Kind& Self() const { return static_cast<const Kind&>(*this); }
};
