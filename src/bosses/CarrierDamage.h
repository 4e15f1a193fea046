// The carrier's damage and death: hits lower its hit points, knock out its
// turrets one by one, leave damage points with decals and smoke on the deck
// and raise the guide's warnings; at no hit points it blows up. The carrier
// holds one as a member and hands itself to every call (its record, hit
// points, position, turrets and services).
#pragma once

#include <cstdint>

#include "BaseSprite.h"

class Carrier;
struct ViewTransform;

class CarrierDamage
{
public:
    static constexpr uint32_t kDamagePoints = 64;
    static constexpr uint32_t kSmokeKinds = 4;
    static constexpr uint32_t kMessageSize = 256;

    // A hit of `damage` at (hitX, hitY): hit points, turrets lost, damage
    // point, decal and smoke, warnings. True only when it destroyed the
    // carrier. Refused (false) during a run and while not alive or hit.
    bool DamageCarrier(Carrier& carrier, double damage, double hitX, double hitY);
    // A heavy hit: down to the last damage stage, with the impact explosion.
    void Damage(Carrier& carrier);
    void StartImpactExplosion(Carrier& carrier, double atX, double atY);
    void StartImpactExplosion(Carrier& carrier);
    void StartDeathExplosion(Carrier& carrier);
    // Destroyed at once, without messages, speech or statistics.
    void Destroy(Carrier& carrier);
    // Steps the damage points, decals and smoke with the carrier.
    void UpdateDamage(Carrier& carrier, double dt);
    void DrawDecals(const ViewTransform& view) const;
    // The damage, smoke and warning fields of a fresh start (from the record copy).
    void ResetDamage(Carrier& carrier);

    uint32_t damagePointsOn = 0, damagePointCount = 0;
    double damagePointLocalX[kDamagePoints] = {}, damagePointLocalY[kDamagePoints] = {};
    double damagePointWorldX[kDamagePoints] = {}, damagePointWorldY[kDamagePoints] = {};
    uint32_t decalsOn = 0, decalCount = 0;
    float decalRotation[kDamagePoints] = {}, decalWorldAngle[kDamagePoints] = {};
    mutable BaseSprite decals[kDamagePoints];
    float smokeAccumulator = 0;
    uint32_t smokeOn = 0, smokeEmitterCount = 0, wantedSmokeEmitters = 0;
    uint32_t smokeEmitterKind[kDamagePoints] = {};
    uint32_t smokeKindCount = 0;
    uint32_t smokeKindParticle[kSmokeKinds] = {};
    float nextUnderAttackTime = 0;
    uint32_t underAttackSpeechOn = 0, halfSpeechOn = 0, halfAnnounced = 0;
    float halfThreshold = 0;
    uint32_t criticalSpeechOn = 0, criticalAnnounced = 0;
    float criticalThreshold = 0;
    uint32_t destroyedSpeechOn = 0;
    char underAttackMessage[kMessageSize] = {}, halfShieldsMessage[kMessageSize] = {};
    char criticalShieldsMessage[kMessageSize] = {}, destroyedMessage[kMessageSize] = {};

    // The four warnings in the player's language.
    void LocalizeMessages();

private:
    // The guide speaks `sound` when the speech slot is free and the speech is on.
    void Speak(const Carrier& carrier, uint32_t speechOn, uint32_t sound) const;
};
