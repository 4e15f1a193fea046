// What the player's aircraft leaves behind it: the contrail and swoosh
// ribbons (two rings of records laid at points of the aircraft, drifting and
// fading) and the exhaust particles.
#pragma once

#include <cstdint>

#include "PlayerAircraftKinds.h"
#include "PlayerAircraftRecord.h"

class PlayerAircraft;
class SpriteImage;
class SpriteManager;
struct ViewTransform;

// One record of a contrail ring.
struct ContrailRecord
{
    uint32_t state = 0; // 0 free, 1 live, 2 fading, 3 dead
    float point1X = 0, point1Y = 0;
    float edge1aX = 0, edge1aY = 0, edge1bX = 0, edge1bY = 0;
    float point2X = 0, point2Y = 0;
    float edge2aX = 0, edge2aY = 0, edge2bX = 0, edge2bY = 0;
    float driftSpeed1 = 0, driftAngle1 = 0, driftSpeed2 = 0, driftAngle2 = 0;
    float drift1X = 0, drift1Y = 0, drift2X = 0, drift2Y = 0;
    float laidTime = 0;
    float expiryTime = 0;
    float fade = 0;
};

// One record of a swoosh ring.
struct SwooshRecord
{
    uint32_t state = 0;
    float halfWidth = 0;
    float point1X = 0, point1Y = 0;
    float edge1aX = 0, edge1aY = 0, edge1bX = 0, edge1bY = 0;
    float point2X = 0, point2Y = 0;
    float edge2aX = 0, edge2aY = 0, edge2bX = 0, edge2bY = 0;
    float laidTime = 0;
    float fadeStartTime = 0;
    float fadeDuration = 0;
    float fade = 0;
};

class AircraftTrails : public PlayerAircraftKinds
{
public:
    // The rings emptied and the record's ribbons and exhaust taken (the
    // aircraft's reload runs it).
    void Reload(const PlayerAircraft& aircraft, const SpriteManager* sprites);

    // The ribbons, drawn before the aircraft.
    void Draw(const PlayerAircraft& aircraft, const ViewTransform& view) const;

    // Lays or stops the ribbons for the step.
    void StartContrailsAndSwooshes(PlayerAircraft& aircraft, double now);
    void ActivateContrail(PlayerAircraft& aircraft);
    void UpdateContrail(const PlayerAircraft& aircraft);
    void ActivateSwoosh(const PlayerAircraft& aircraft);
    void UpdateSwoosh(const PlayerAircraft& aircraft);
    // Both rings' drift and fade, for the ribbons that are laid.
    void UpdateRibbons(const PlayerAircraft& aircraft);
    void EmitExhaust(PlayerAircraft& aircraft, double dt);

    // Exhaust.
    float exhaustAccumulator = 0;
    float exhaustRate = 0;

    // Contrails.
    ContrailRecord contrails[kContrailRecords];
    uint32_t contrailActive = 0, contrailLaying = 0, contrailEmpty = 1, contrailHead = 0;
    float contrailNextTime = 0, contrailKeepAliveTime = 0;
    SpriteImage* contrailImage = nullptr;
    uint32_t contrailSpriteID = PlayerAircraftLayout::kNone;
    // Swooshes.
    SwooshRecord swooshes[kSwooshRecords];
    uint32_t swooshActive = 0, swooshLaying = 0, swooshEmpty = 1, swooshHead = 0;
    float swooshNextTime = 0, swooshKeepAliveTime = 0, swooshNarrowing = 0;
    SpriteImage* swooshImage = nullptr;
    uint32_t swooshSpriteID = PlayerAircraftLayout::kNone;
    // Set when the aircraft jumped: no ribbon joins the old place to the new.
    uint32_t teleported = 0;
};
