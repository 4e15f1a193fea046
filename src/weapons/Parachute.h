// The pilot's parachute, embedded in the player's aircraft.
//
// Not built yet: only the operations the aircraft calls are here. It keeps
// where it was started so that the aircraft's loss sequences can be followed,
// and logs once that the drifting and drawing are not there yet.
#pragma once

#include <cstdint>

class SpriteImage;

class Parachute
{
public:
    // Answers whether the parachute is prepared.
    bool Initialize();
    void StartParachute(SpriteImage* image, bool startCluster, uint32_t startParticleIndex, uint32_t startParticleCount,
                        bool landingCluster, uint32_t landingParticleIndex, uint32_t landingParticleCount, double x,
                        double y, double height, bool flag, double value);
    void Update();
    void Draw();
    void DrawShadow();

    uint32_t active = 0;
    uint32_t starts = 0;
    double x = 0, y = 0, height = 0;
    SpriteImage* image = nullptr;
};
