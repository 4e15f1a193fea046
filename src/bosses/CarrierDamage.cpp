// The carrier's damage and death: hits lower its hit points, knock out its
// turrets one by one, leave damage points with decals and smoke on the deck
// and raise the guide's warnings; at no hit points it blows up.
#include "CarrierDamage.h"

#include "Carrier.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CombatStatistics.h"
#include "DistortionList.h"
#include "EffectPools.h"
#include "ExplosionManager.h"
#include "HudItems.h"
#include "MStringLocalizer.h"
#include "MessageList.h"
#include "ParticleList.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "WorldTables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Messages about the carrier appear this far from the player towards it.
constexpr double kMessageDistance = 400.0;
// Measured on the clock that RunNow returns; it spaces out the general warning but not the half
// strength and critical ones.
constexpr double kUnderAttackInterval = 10.0;

// A missing list and a list without a controlled aircraft both give null, so callers need a single
// test.
const PlayerAircraft* Controlled(const PlayerAircraftList* pool)
{
    return pool != nullptr ? pool->controlledAircraft : nullptr;
}

void ShowMessage(const EffectPools* effects, const char* text, MessageType type, double x, double y, double angle)
{
    if (effects != nullptr && effects->messages != nullptr)
        effects->messages->StartMessage(text, type, x, y, angle, true, false);
}

} // namespace

// Each key doubles as the fallback text: without a localizer, or when it has no answer, the buffer
// receives the key itself.
void CarrierDamage::LocalizeMessages()
{
    const struct
    {
        const char* key;
        char* buffer;
    } texts[] = {{"Carrier is under attack !", underAttackMessage},
                 {"Carrier shields at half strength !", halfShieldsMessage},
                 {"Carrier shields critical !", criticalShieldsMessage},
                 {"Carrier destroyed !", destroyedMessage}};
    for (const auto& text : texts)
        if (MStringLocalizer::stringLocalizer == nullptr ||
            !MStringLocalizer::stringLocalizer->CopyLocalizedString(text.key, text.buffer, Carrier::kMessageSize))
        {
            // strncpy writes no terminator when the text fills the whole count, so the copy stops
            // one character short and the last one is set by hand.
            std::strncpy(text.buffer, text.key, Carrier::kMessageSize - 1);
            text.buffer[Carrier::kMessageSize - 1] = '\0';
        }
}

// Reads the record, the decal image, the maximum shield and the bounding radius from the carrier,
// so those must be in place first. The point, decal and emitter arrays keep their old contents;
// the zeroed counts keep them from being read.
void CarrierDamage::ResetDamage(Carrier& carrier)
{
    const CarrierPropertiesResource& p = carrier.properties;
    damagePointCount = 0;
    decalCount = 0;
    decalsOn = p.damageDecalImageEnabled == 1 && carrier.images.damageDecal != nullptr ? 1 : 0;
    smokeAccumulator = 0;
    smokeKindCount = 0;
    // Every smoke particle that resolved, whatever its switch says.
    for (uint32_t kind = 0; kind < Carrier::kSmokeKinds; kind++)
        if (p.smokeParticleIndex[kind] != Carrier::kNone)
            smokeKindParticle[smokeKindCount++] = p.smokeParticleIndex[kind];
    // Smoke needs at least one resolved kind. DamageCarrier relies on this when it takes a
    // remainder by smokeKindCount, which would otherwise divide by zero.
    smokeOn = smokeKindCount != 0 && p.smokeEmitterLimit != 0 ? 1 : 0;
    smokeEmitterCount = wantedSmokeEmitters = 0;
    // Damage points serve only as anchors for decals and smoke, so with both off no hit is
    // recorded.
    damagePointsOn = decalsOn == 1 || smokeOn == 1 ? 1 : 0;

    auto speechOn = [](uint32_t enabled, uint32_t index) { return enabled == 1 && index != Carrier::kNone ? 1u : 0u; };
    underAttackSpeechOn = speechOn(p.underAttackSpeech.enabled, p.underAttackSpeech.index);
    halfSpeechOn = speechOn(p.halfShieldsSpeech.enabled, p.halfShieldsSpeech.index);
    criticalSpeechOn = speechOn(p.criticalShieldsSpeech.enabled, p.criticalShieldsSpeech.index);
    destroyedSpeechOn = speechOn(p.destroyedSpeech.enabled, p.destroyedSpeech.index);
    halfAnnounced = criticalAnnounced = 0;
    nextUnderAttackTime = 0;
    // With a maximum of 1000 the warnings come below 500 and below 100. Both limits are fixed
    // here, so a later change of maximumShield needs a new reset.
    halfThreshold = 0.5f * carrier.maximumShield;
    criticalThreshold = 0.1f * carrier.maximumShield;
    carrier.safeZoneHalfSize = carrier.boundingRadius;
}

// A line that finds the speech slot taken is dropped, not queued. DamageCarrier sets its announced
// flags whether or not the line was spoken.
void CarrierDamage::Speak(const Carrier& carrier, uint32_t speechOn, uint32_t sound) const
{
    if (speechOn == 0 || carrier.hud == nullptr || !carrier.hud->SpeechSlotFree())
        return;
    double length = 0.0;
    carrier.hud->StartKessaEntry(kHudKessaWarning, sound, &length, 1.0);
}

void CarrierDamage::StartImpactExplosion(Carrier& carrier, double atX, double atY)
{
    const CarrierPropertiesResource& p = carrier.properties;
    // The sound goes with the explosion: no explosion, no sound.
    if (p.impactExplosion.enabled == 0)
        return;
    // The explosion is given the carrier's own velocity. Headings are measured from the y axis, so
    // the sine goes with x and the cosine with y: heading 0 moves along +y.
    if (ExplosionManager* explosions = WorldTables::Records(carrier.tables, &WorldRecords::explosions);
        explosions != nullptr)
        explosions->StartExplosion(carrier.effects, p.impactExplosion.index, carrier.images.hull, atX, atY,
                                   carrier.height, carrier.heading, carrier.speed * carrier.sinHeading,
                                   carrier.speed * carrier.cosHeading);
    if (const SoundEffectsFor* sounds = EffectSounds(carrier.effects); p.impactSound.enabled != 0 && sounds != nullptr)
        sounds->PlayLocalizedSound(p.impactSound.index, atX, atY, soundEffectsPriorityHigh, nullptr, 0.0, nullptr,
                                   false);
}

void CarrierDamage::StartImpactExplosion(Carrier& carrier)
{
    StartImpactExplosion(carrier, carrier.x, carrier.y);
}

// The record's explosion switch rules the sound as well. The explosions come either from the
// centre alone or from the flagged collision circles, but the sound is played once, at the centre.
void CarrierDamage::StartDeathExplosion(Carrier& carrier)
{
    const CarrierPropertiesResource& p = carrier.properties;
    if (p.deathExplosion.enabled == 0)
        return;
    ExplosionManager* explosions = WorldTables::Records(carrier.tables, &WorldRecords::explosions);
    auto explodeAt = [&](double atX, double atY)
    {
        if (explosions != nullptr)
            explosions->StartExplosion(carrier.effects, p.deathExplosion.index, carrier.images.hull, atX, atY,
                                       carrier.height, carrier.heading, carrier.speed * carrier.sinHeading,
                                       carrier.speed * carrier.cosHeading);
    };
    if (carrier.explodeAtCentre == 1)
        explodeAt(carrier.x, carrier.y);
    else
        // Every circle flagged to explode, in use or not.
        for (uint32_t i = 0; i < CarrierLayout::kCircles; i++)
            if (p.collisionCircleExplodes[i] == 1)
            {
                double cx = 0, cy = 0;
                // Circle centres are stored relative to the carrier and have to be turned and
                // moved to where it lies now.
                carrier.ToWorld(p.collisionCircleX[i], p.collisionCircleY[i], &cx, &cy);
                explodeAt(cx, cy);
            }
    if (const SoundEffectsFor* sounds = EffectSounds(carrier.effects); p.deathSound.enabled != 0 && sounds != nullptr)
        sounds->PlayDirectedSound(p.deathSound.index, carrier.x, carrier.y, soundEffectsPriorityHigh, nullptr, 0.0,
                                  nullptr);
}

// There is no state test here, so a second call would start the effects again; DamageCarrier
// avoids that by refusing hits once the state is kDestroyed. The next Carrier::Update releases an
// aircraft held by a run and makes the carrier inactive.
void CarrierDamage::Destroy(Carrier& carrier)
{
    carrier.state = Carrier::kDestroyed;
    carrier.shield = 0;
    StartDeathExplosion(carrier);
    if (carrier.effects != nullptr && carrier.effects->distortions != nullptr)
        carrier.effects->distortions->StartDistortion(static_cast<int32_t>(carrier.properties.deathDistortion),
                                                      carrier.x, carrier.y, false);
}

void CarrierDamage::Damage(Carrier& carrier)
{
    carrier.state = Carrier::kHit;
    // Set just under the threshold so that a strict "below" test passes: a threshold of 250 gives
    // 249.99. Turrets are not touched here; the next accepted hit knocks out those whose
    // thresholds were passed.
    carrier.shield = carrier.damageStageThreshold[3] - 0.01f;
    StartImpactExplosion(carrier);
}

// The order matters: hit points first, then turrets, then the death test, which returns early, so
// a fatal hit leaves no damage point or warning. A surviving carrier gets the damage point before
// the decal and smoke that are anchored to it.
bool CarrierDamage::DamageCarrier(Carrier& carrier, double damage, double hitX, double hitY)
{
    if (carrier.runPhase != 0 || carrier.active == 0 ||
        (carrier.state != Carrier::kAlive && carrier.state != Carrier::kHit))
        return false;
    const CarrierPropertiesResource& p = carrier.properties;

    // The messages appear between the player and the carrier.
    const PlayerAircraft* aircraft = Controlled(carrier.playerAircraftList);
    // Without a controlled aircraft the message is placed as if the player stood at the world
    // origin with heading 0.
    const double qx = aircraft != nullptr ? aircraft->x : 0.0, qy = aircraft != nullptr ? aircraft->y : 0.0;
    // Turns atan2's angle, counted from the x axis, into a heading counted from the y axis. A
    // carrier straight along +x gives atan2 0 and a heading of pi/2, so the message lands 400
    // along +x.
    const double towards = kPi / 2 - std::atan2(carrier.y - qy, carrier.x - qx);
    const double messageX = qx + kMessageDistance * std::sin(towards);
    const double messageY = qy + kMessageDistance * std::cos(towards);
    const double angleBase = aircraft != nullptr ? aircraft->heading : 0.0;

    carrier.shield = static_cast<float>(carrier.shield - damage);
    // One strong hit can take several turrets: with thresholds 800, 600 and 400, a fall from 900
    // to 500 destroys the first two. The turretDestroyed flag keeps Destroy from being repeated
    // and stops Carrier::Update from aiming that turret.
    for (uint32_t i = 0; i < Carrier::kTurrets; i++)
        if (carrier.turretStarted[i] == 1 && carrier.turretDestroyed[i] == 0 &&
            carrier.turretThreshold[i] > carrier.shield)
        {
            carrier.turrets[i].Destroy();
            carrier.turretDestroyed[i] = 1;
        }

    if (carrier.shield <= 0.0f)
    {
        carrier.shield = 0;
        Destroy(carrier);
        ShowMessage(carrier.effects, destroyedMessage, kMessageRed, messageX, messageY, angleBase);
        Speak(carrier, destroyedSpeechOn, p.destroyedSpeech.index);
        // The loss is counted here and not in Destroy, so only a carrier brought down by hits
        // enters the statistics.
        if (carrier.statistics != nullptr)
            carrier.statistics->Count(kCombatCarrierLost);
        return true;
    }
    carrier.state = Carrier::kHit;
    StartImpactExplosion(carrier, hitX, hitY);

    // Once all the slots are used, further hits still do damage but leave no new point.
    if (damagePointsOn == 1 && damagePointCount < Carrier::kDamagePoints)
    {
        const uint32_t n = damagePointCount++;
        const double dx = hitX - carrier.x, dy = hitY - carrier.y;
        // Undoes the carrier's rotation so the point can ride with the deck. With heading pi/2, a
        // hit 10 units along +x from the centre becomes local (0, 10): local y points ahead.
        const double c = std::cos(carrier.heading), s = std::sin(carrier.heading);
        damagePointLocalX[n] = dx * c - dy * s;
        damagePointLocalY[n] = dx * s + dy * c;
        damagePointWorldX[n] = hitX;
        damagePointWorldY[n] = hitY;
    }
    // Decal n belongs to damage point n, hence the test against damagePointCount. Initialize comes
    // last because it acts on the slot; if it fails, the count stays and a later hit tries the
    // same slot again.
    if (decalsOn == 1 && decalCount < Carrier::kDamagePoints && decalCount < damagePointCount &&
        decals[decalCount].Initialize(carrier.images.damageDecal, 0.0, 0.0, carrier.videoTimer))
    {
        const uint32_t n = decalCount++;
        // The random turn is kept relative to the deck, and the heading is added separately so
        // that the decal turns with the carrier.
        decalRotation[n] = static_cast<float>(carrier.random->Unit() * kTwoPi);
        decalWorldAngle[n] = static_cast<float>(decalRotation[n] + carrier.heading);
        decals[n].x = damagePointWorldX[n];
        decals[n].y = damagePointWorldY[n];
        decals[n].angle = decalWorldAngle[n];
    }
    if (smokeOn == 1)
    {
        const double lost = carrier.maximumShield > 0 ? 1.0 - carrier.shield / carrier.maximumShield : 0.0;
        // The fraction is cut off: a limit of 10 with 35% of the shield lost wants 3 emitters. The
        // lower bound of 0 matters when the shield exceeds its maximum, since a negative value
        // must not be converted to unsigned. At most one emitter is added per hit, so the count
        // may trail this number.
        wantedSmokeEmitters = static_cast<uint32_t>(std::max(0.0, p.smokeEmitterLimit * lost));
        // An emitter smokes from the damage point of its own number, so never
        // more emitters than damage points.
        if (smokeEmitterCount < p.smokeEmitterLimit && smokeEmitterCount < Carrier::kDamagePoints &&
            smokeEmitterCount < wantedSmokeEmitters && smokeEmitterCount < damagePointCount)
        {
            const uint32_t draw = static_cast<uint32_t>(smokeKindCount * carrier.random->Unit());
            // The remainder keeps the kind in range even for a draw of exactly 1: with 3 kinds, 3
            // becomes 0.
            smokeEmitterKind[smokeEmitterCount++] = draw % smokeKindCount;
        }
    }

    const double now = carrier.RunNow();
    // At most one warning per hit, the gravest tested first. Critical and half strength are
    // announced once until the next reset, and neither moves the time of the next general warning.
    if (carrier.shield < criticalThreshold && criticalAnnounced == 0)
    {
        criticalAnnounced = 1;
        ShowMessage(carrier.effects, criticalShieldsMessage, kMessageRed, messageX, messageY, angleBase - kPi / 4);
        Speak(carrier, criticalSpeechOn, p.criticalShieldsSpeech.index);
    }
    else if (carrier.shield < halfThreshold && halfAnnounced == 0)
    {
        halfAnnounced = 1;
        ShowMessage(carrier.effects, halfShieldsMessage, kMessageYellow, messageX, messageY, angleBase);
        Speak(carrier, halfSpeechOn, p.halfShieldsSpeech.index);
    }
    else if (now > nextUnderAttackTime)
    {
        ShowMessage(carrier.effects, underAttackMessage, kMessageYellow, messageX, messageY, angleBase + kPi / 4);
        Speak(carrier, underAttackSpeechOn, p.underAttackSpeech.index);
        // A warning at 25 keeps the next one back until the clock has passed 35.
        nextUnderAttackTime = static_cast<float>(now + kUnderAttackInterval);
    }
    return false;
}

// Expects the carrier's move and turn for this step to be done. World positions are refreshed
// first because decals and smoke read them.
void CarrierDamage::UpdateDamage(Carrier& carrier, double dt)
{
    if (damagePointsOn == 1)
        for (uint32_t i = 0; i < damagePointCount; i++)
            carrier.ToWorld(damagePointLocalX[i], damagePointLocalY[i], &damagePointWorldX[i], &damagePointWorldY[i]);
    if (decalsOn == 1)
        for (uint32_t i = 0; i < decalCount; i++)
        {
            decalWorldAngle[i] = static_cast<float>(decalRotation[i] + carrier.heading);
            decals[i].x = damagePointWorldX[i];
            decals[i].y = damagePointWorldY[i];
            decals[i].angle = decalWorldAngle[i];
        }
    if (smokeOn == 1)
    {
        // Collects fractions of a puff across steps: 0.75 plus 0.5 makes 1.25, which releases one
        // round and keeps 0.25. There is at most one round per step, in which each emitter starts
        // one particle.
        smokeAccumulator += static_cast<float>(carrier.scaledSmokeRate * dt);
        if (smokeAccumulator >= 1.0f)
        {
            if (ParticleList* particles = carrier.effects != nullptr ? carrier.effects->particles : nullptr;
                particles != nullptr)
                for (uint32_t i = 0; i < smokeEmitterCount; i++)
                    particles->StartParticle(smokeKindParticle[smokeEmitterKind[i]], damagePointWorldX[i],
                                             damagePointWorldY[i], carrier.heading, carrier.velocityX,
                                             carrier.velocityY);
            // Subtracted even when there is no particle list, so smoke does not pile up meanwhile.
            smokeAccumulator -= 1.0f;
        }
    }
}

void CarrierDamage::DrawDecals(const ViewTransform& view) const
{
    // Positions and angles are those left by the hit or by the last UpdateDamage.
    if (decalsOn == 1)
        for (uint32_t i = 0; i < decalCount; i++)
            decals[i].Draw(view);
}
