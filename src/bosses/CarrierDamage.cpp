// The carrier's damage and death: hits lower its hit points, knock out its
// turrets one by one, leave damage points with decals and smoke on the deck
// and raise the guide's warnings; at no hit points it blows up. Also its safe
// zone, which the enemies' ground and boss families read.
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
constexpr double kUnderAttackInterval = 10.0;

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

void Carrier::LocalizeMessages()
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
            !MStringLocalizer::stringLocalizer->CopyLocalizedString(text.key, text.buffer, kMessageSize))
        {
            std::strncpy(text.buffer, text.key, kMessageSize - 1);
            text.buffer[kMessageSize - 1] = '\0';
        }
}

void Carrier::ResetDamage()
{
    const CarrierPropertiesResource& p = properties;
    damagePointCount = 0;
    decalCount = 0;
    decalsOn = p.damageDecalImageEnabled == 1 && images.damageDecal != nullptr ? 1 : 0;
    smokeAccumulator = 0;
    smokeKindCount = 0;
    // Every smoke particle that resolved, whatever its switch says.
    for (uint32_t kind = 0; kind < kSmokeKinds; kind++)
        if (p.smokeParticleIndex[kind] != kNone)
            smokeKindParticle[smokeKindCount++] = p.smokeParticleIndex[kind];
    smokeOn = smokeKindCount != 0 && p.smokeEmitterLimit != 0 ? 1 : 0;
    smokeEmitterCount = wantedSmokeEmitters = 0;
    damagePointsOn = decalsOn == 1 || smokeOn == 1 ? 1 : 0;

    auto speechOn = [](uint32_t enabled, uint32_t index) { return enabled == 1 && index != kNone ? 1u : 0u; };
    underAttackSpeechOn = speechOn(p.underAttackSpeech.enabled, p.underAttackSpeech.index);
    halfSpeechOn = speechOn(p.halfShieldsSpeech.enabled, p.halfShieldsSpeech.index);
    criticalSpeechOn = speechOn(p.criticalShieldsSpeech.enabled, p.criticalShieldsSpeech.index);
    destroyedSpeechOn = speechOn(p.destroyedSpeech.enabled, p.destroyedSpeech.index);
    halfAnnounced = criticalAnnounced = 0;
    nextUnderAttackTime = 0;
    halfThreshold = 0.5f * maximumShield;
    criticalThreshold = 0.1f * maximumShield;
    safeZoneHalfSize = boundingRadius;
}

void Carrier::Speak(uint32_t speechOn, uint32_t sound) const
{
    if (speechOn == 0 || hud == nullptr || !hud->SpeechSlotFree())
        return;
    double length = 0.0;
    hud->StartKessaEntry(kHudKessaWarning, sound, &length, 1.0);
}

void Carrier::StartImpactExplosion(double atX, double atY)
{
    const CarrierPropertiesResource& p = properties;
    // The sound goes with the explosion: no explosion, no sound.
    if (p.impactExplosion.enabled == 0)
        return;
    if (ExplosionManager* explosions = WorldTables::Records(tables, &WorldRecords::explosions); explosions != nullptr)
        explosions->StartExplosion(p.impactExplosion.index, images.hull, atX, atY, height, heading, speed * sinHeading,
                                   speed * cosHeading);
    if (p.impactSound.enabled != 0 && SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->PlayLocalizedSound(p.impactSound.index, atX, atY, soundEffectsPriorityHigh, nullptr,
                                                       0.0, nullptr, false);
}

void Carrier::StartImpactExplosion()
{
    StartImpactExplosion(x, y);
}

void Carrier::StartDeathExplosion()
{
    const CarrierPropertiesResource& p = properties;
    if (p.deathExplosion.enabled == 0)
        return;
    ExplosionManager* explosions = WorldTables::Records(tables, &WorldRecords::explosions);
    auto explodeAt = [&](double atX, double atY) {
        if (explosions != nullptr)
            explosions->StartExplosion(p.deathExplosion.index, images.hull, atX, atY, height, heading,
                                       speed * sinHeading, speed * cosHeading);
    };
    if (explodeAtCentre == 1)
        explodeAt(x, y);
    else
        // Every circle flagged to explode, in use or not.
        for (uint32_t i = 0; i < CarrierLayout::kCircles; i++)
            if (p.collisionCircleExplodes[i] == 1)
            {
                double cx = 0, cy = 0;
                ToWorld(p.collisionCircleX[i], p.collisionCircleY[i], &cx, &cy);
                explodeAt(cx, cy);
            }
    if (p.deathSound.enabled != 0 && SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->PlayDirectedSound(p.deathSound.index, x, y, soundEffectsPriorityHigh, nullptr, 0.0,
                                                      nullptr);
}

void Carrier::Destroy()
{
    state = kDestroyed;
    shield = 0;
    StartDeathExplosion();
    if (effects != nullptr && effects->distortions != nullptr)
        effects->distortions->StartDistortion(static_cast<int32_t>(properties.deathDistortion), x, y, false);
}

void Carrier::Damage()
{
    state = kHit;
    shield = damageStageThreshold[3] - 0.01f;
    StartImpactExplosion();
}

void Carrier::TestCollision()
{
    state = kTestPose;
}

bool Carrier::DamageCarrier(double damage, double hitX, double hitY)
{
    if (runPhase != 0 || active == 0 || (state != kAlive && state != kHit))
        return false;
    const CarrierPropertiesResource& p = properties;

    // The messages appear between the player and the carrier.
    const PlayerAircraft* aircraft = Controlled(playerAircraftList);
    const double qx = aircraft != nullptr ? aircraft->x : 0.0, qy = aircraft != nullptr ? aircraft->y : 0.0;
    const double towards = kPi / 2 - std::atan2(y - qy, x - qx);
    const double messageX = qx + kMessageDistance * std::sin(towards);
    const double messageY = qy + kMessageDistance * std::cos(towards);
    const double angleBase = aircraft != nullptr ? aircraft->heading : 0.0;

    shield = static_cast<float>(shield - damage);
    for (uint32_t i = 0; i < kTurrets; i++)
        if (turretStarted[i] == 1 && turretDestroyed[i] == 0 && turretThreshold[i] > shield)
        {
            turrets[i].Destroy();
            turretDestroyed[i] = 1;
        }

    if (shield <= 0.0f)
    {
        shield = 0;
        Destroy();
        ShowMessage(effects, destroyedMessage, kMessageRed, messageX, messageY, angleBase);
        Speak(destroyedSpeechOn, p.destroyedSpeech.index);
        if (statistics != nullptr)
            statistics->Count(kCombatCarrierLost);
        return true;
    }
    state = kHit;
    StartImpactExplosion(hitX, hitY);

    if (damagePointsOn == 1 && damagePointCount < kDamagePoints)
    {
        const uint32_t n = damagePointCount++;
        const double dx = hitX - x, dy = hitY - y;
        const double c = std::cos(heading), s = std::sin(heading);
        damagePointLocalX[n] = dx * c - dy * s;
        damagePointLocalY[n] = dx * s + dy * c;
        damagePointWorldX[n] = hitX;
        damagePointWorldY[n] = hitY;
    }
    if (decalsOn == 1 && decalCount < kDamagePoints && decalCount < damagePointCount &&
        decals[decalCount].Initialize(images.damageDecal, 0.0, 0.0, videoTimer))
    {
        const uint32_t n = decalCount++;
        decalRotation[n] = static_cast<float>(random->Unit() * kTwoPi);
        decalWorldAngle[n] = static_cast<float>(decalRotation[n] + heading);
        decals[n].x = damagePointWorldX[n];
        decals[n].y = damagePointWorldY[n];
        decals[n].angle = decalWorldAngle[n];
    }
    if (smokeOn == 1)
    {
        const double lost = maximumShield > 0 ? 1.0 - shield / maximumShield : 0.0;
        wantedSmokeEmitters = static_cast<uint32_t>(std::max(0.0, p.smokeEmitterLimit * lost));
        // An emitter smokes from the damage point of its own number, so never
        // more emitters than damage points.
        if (smokeEmitterCount < p.smokeEmitterLimit && smokeEmitterCount < kDamagePoints &&
            smokeEmitterCount < wantedSmokeEmitters && smokeEmitterCount < damagePointCount)
        {
            const uint32_t draw = static_cast<uint32_t>(smokeKindCount * random->Unit());
            smokeEmitterKind[smokeEmitterCount++] = draw % smokeKindCount;
        }
    }

    const double now = RunNow();
    if (shield < criticalThreshold && criticalAnnounced == 0)
    {
        criticalAnnounced = 1;
        ShowMessage(effects, criticalShieldsMessage, kMessageRed, messageX, messageY, angleBase - kPi / 4);
        Speak(criticalSpeechOn, p.criticalShieldsSpeech.index);
    }
    else if (shield < halfThreshold && halfAnnounced == 0)
    {
        halfAnnounced = 1;
        ShowMessage(effects, halfShieldsMessage, kMessageYellow, messageX, messageY, angleBase);
        Speak(halfSpeechOn, p.halfShieldsSpeech.index);
    }
    else if (now > nextUnderAttackTime)
    {
        ShowMessage(effects, underAttackMessage, kMessageYellow, messageX, messageY, angleBase + kPi / 4);
        Speak(underAttackSpeechOn, p.underAttackSpeech.index);
        nextUnderAttackTime = static_cast<float>(now + kUnderAttackInterval);
    }
    return false;
}

void Carrier::UpdateDamage(double dt)
{
    if (damagePointsOn == 1)
        for (uint32_t i = 0; i < damagePointCount; i++)
            ToWorld(damagePointLocalX[i], damagePointLocalY[i], &damagePointWorldX[i], &damagePointWorldY[i]);
    if (decalsOn == 1)
        for (uint32_t i = 0; i < decalCount; i++)
        {
            decalWorldAngle[i] = static_cast<float>(decalRotation[i] + heading);
            decals[i].x = damagePointWorldX[i];
            decals[i].y = damagePointWorldY[i];
            decals[i].angle = decalWorldAngle[i];
        }
    if (smokeOn == 1)
    {
        smokeAccumulator += static_cast<float>(scaledSmokeRate * dt);
        if (smokeAccumulator >= 1.0f)
        {
            if (ParticleList* particles = effects != nullptr ? effects->particles : nullptr; particles != nullptr)
                for (uint32_t i = 0; i < smokeEmitterCount; i++)
                    particles->StartParticle(smokeKindParticle[smokeEmitterKind[i]], damagePointWorldX[i],
                                             damagePointWorldY[i], heading, velocityX, velocityY);
            smokeAccumulator -= 1.0f;
        }
    }
}

void Carrier::DrawDecals(const ViewTransform& view) const
{
    if (decalsOn == 1)
        for (uint32_t i = 0; i < decalCount; i++)
            decals[i].Draw(view);
}

bool Carrier::InSafeZone(double px, double py) const
{
    const double half = safeZoneHalfSize;
    return half >= 0.0 && std::fabs(px - x) <= half && std::fabs(py - y) <= half;
}

void Carrier::Withdraw()
{
    // An aircraft on a run flies on by itself.
    if (runPhase != kNoRun)
        ReleaseAircraft();
    active = 0;
    state = kInactive;
    runPhase = 0;
    safeZoneHalfSize = -1.0f;
    RefreshPresence();
}

void Carrier::ResetPlay()
{
    Withdraw();
    images = CarrierImages();
    glowImage = nullptr;
    damagePointsOn = damagePointCount = 0;
    decalsOn = decalCount = 0;
    smokeOn = smokeEmitterCount = wantedSmokeEmitters = 0;
    for (uint32_t i = 0; i < kTurrets; i++)
        turretStarted[i] = turretDestroyed[i] = 0;
}

CarrierLaunch CarrierLaunchValues(Carrier* c)
{
    CarrierLaunch launch;
    if (c == nullptr)
        return launch;
    launch.present = &c->present;
    launch.x = &c->x;
    launch.y = &c->y;
    launch.heading = &c->heading;
    launch.halfSize = c->boundingRadius;
    launch.minX = c->boxLeft;
    launch.maxX = c->boxRight;
    launch.minY = c->boxBottom;
    launch.maxY = c->boxTop;
    return launch;
}
