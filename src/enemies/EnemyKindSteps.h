// The members every enemy kind answers alike, given once for the three
// (each kind derives from EnemyKindSteps<itself>): its explosions, its hit
// test and its glow. They read of the kind its record (`properties`,
// `images`), its attitude, and these of its own:
//   - TakeProperties(): what it takes of a record newly copied;
//   - ReadyForFlight(): what it readies itself as it takes off;
//   - kExplodingCircles, kUsedCollisionCircles: how many of the record's
//     collision circles explode at its death, and how many it is hit on;
//   - On(flag): whether a flag of its record switches an effect on (the
//     aircraft's and helicopter's records any value but 0, the rogue's 1);
//   - Untouchable(maneuver): a maneuver during which no shot hits it;
//   - GlowAlong(): the cosine that shortens the glow offset along the body;
//   - OwnGlowAlpha(): the glow in a mode of its own (negative: none);
//   - HitDistortion(): the distortion a hit it survives starts (0: none);
//   - DeactivateWeapons(): all its weapons stopped;
//   - DeathExplosionStep(dt, now), CrashStep(dt, now), EmitDamageSmoke(dt):
//     its steps after death (the explosion's fade, its falls and the rest);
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
    // The pool's protocol (LinkedObjectList): every field back to its
    // declared value; a craft holds no resource of its own, so assigning a
    // fresh one is the whole reset.
    void ResetFields() { Self() = Kind(); }
    // The start of a world step, with the clock, the step's length and
    // whether the enemies are frozen: false when no flight step follows, for
    // a free slot, for a craft that has ended (its slot freed, its weapons
    // stopped) and for one that is dying (DyingStep). A flying craft then
    // steps the maneuver it flies (StepManeuver, which gives the desired
    // turn rate of a programmed turn) and comes back from beyond the map.
    bool FlightStepBegins(double& now, double& dt, bool& frozen, double& desired);
    // Flight begins: the weapons stopped and the fire held (StopFiring),
    // EnemyCraft::BeginFlight, what the kind readies (ReadyForFlight), and
    // flight entered in cruise.
    void TakeOff();
    // Enters `newMode` with the weapons stopped: flight as TakeOff readies
    // it; any other mode in cruise, without turning.
    void SetMode(uint32_t newMode);
    // The step of a craft no longer flying: its explosion's fade
    // (DeathExplosionStep) or its fall (CrashStep), and while it lasts its
    // damage smoke (none while the enemies are frozen); false for a flying
    // craft.
    bool DyingStep(double dt, double now, bool frozen);
    // The death explosion starts now and the craft fades with it.
    void Explode(double now);
    // One step of a fall that speeds up by 64 units a second every second:
    // true, with the height lost, while the craft is above the ground; at the
    // ground it explodes.
    bool Falls(double dt, double now, double& drop);
    // A hit of `damage` on a flying craft (none lands during an untouchable
    // maneuver): one that leaves it hit points shows the impact (and the
    // kind's hit distortion); true when the hit destroys it.
    bool LethalHit(double damage, double hitX, double hitY);
    // The kind's own copy of a record and of its loaded images (none: no
    // images), and what the kind takes of them (TakeProperties); false
    // without a record.
    template <class Record, class Images>
    bool ReloadProperties(const Record* record, const Images* images)
    {
        if (record == nullptr)
            return false;
        Kind& k = Self();
        k.properties = *record;
        k.images = images != nullptr ? *images : Images{};
        k.TakeProperties();
        return true;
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
