// The one pool of particles: 10,000 Particle objects allocated at start-up
// and reused for the whole run.
//
// Particles are started one at a time or as a cluster of one kind, by the
// index of their record in the particle manager's table; a start that finds
// no record, no ready image or no free object starts nothing, quietly. The
// per-step Update also starts the children that particles asked for: their
// requests are gathered into a fixed table of 1,024 before the particles move,
// and started after, so a step never allocates.
//
// Drawing: the draw pass enables texturing and blending and either draws the
// list from head to tail one particle at a time (LinkedObjectList::Draw, each
// Particle::Draw a quad of its own), or calls DrawParticles, which draws the
// same quads in the same order with the same colours and blending, but puts
// the quads of neighbours that share a sheet and a blending into one vertex
// array draw (buffers made once with the pool): a software renderer pays per
// draw and per call, not per quad.
//
// The world owns its pool and lends it to the families through its effects
// table; a test makes one of its own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "LinkedObjectList.h"
#include "OverlayServices.h"
#include "Particle.h"
#include "ParticlePropertiesResource.h"
#include "QuadRuns.h"

class ParticleManager;
class VideoTimer;
struct WorldTables;

class ParticleList : public LinkedObjectList<Particle>
{
public:
    static constexpr uint16_t kCapacity = 10000;
    static constexpr uint32_t kMaxChildRequests = 1024;

    ParticleList();
    ~ParticleList();
    ParticleList(const ParticleList&) = delete;
    ParticleList& operator=(const ParticleList&) = delete;

    bool InitializeParticles();

    void StartParticleCluster(uint32_t particleIndex, uint32_t count, double x, double y, double bearing,
                              double velocityX, double velocityY, bool* parentActive = nullptr,
                              double* parentX = nullptr, double* parentY = nullptr, double* parentAngle = nullptr);
    void StartParticle(uint32_t particleIndex, double x, double y, double bearing, double velocityX,
                       double velocityY, long generation = -1, bool* parentActive = nullptr,
                       double* parentX = nullptr, double* parentY = nullptr, double* parentAngle = nullptr);
    void StartParticleClusterWithResourceID(uint32_t particleID, uint32_t count, double x, double y, double bearing,
                                            double velocityX, double velocityY);
    void StartParticleWithResourceID(uint32_t particleID, double x, double y, double bearing, double velocityX,
                                     double velocityY);
    void Update();
    // Every live particle as Particle::Draw would draw it, in list order, in batches.
    // Quads that cannot change a pixel are left out: no alpha, no texel that
    // can change one at the particle's colour and blending, or too small to
    // hold the centre of a pixel; the rest are cut to the part of their frame
    // that can (SpriteImage::FrameTrim). The picture is the same.
    void DrawParticles(const ViewTransform& view);
    // The quads the last DrawParticles drew, and those in view it left out
    // as unable to change a pixel.
    uint32_t quadsDrawn = 0, quadsLeftOut = 0;

    // One particle's draw of `record` from `random`, in the generator's
    // order; `bearing` (radians) becomes the start rotation.
    static void SetParticleProperties(RandomGenerator& random, ParticleProperties* out,
                                      const ParticlePropertiesResource* record, double bearing);

    // The clock of the world the pool runs in, lent before Initialize, which
    // hands it to every particle (none: the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    // The world's generator (none: the pool's own): every start, cluster,
    // child and turbulence of the pool's particles draws from it.
    LentGenerator random;
    ParticleManager* particleManager = nullptr;
    // Lent before Initialize: the particle kinds the pool starts (none, or
    // none of its entry: the pool cannot be made ready).
    const WorldTables* tables = nullptr;
    // This pool as the overlay effects start particles in it (StartParticle
    // and StartParticleCluster with a world particle's arguments).
    const ParticleOperations operations;

private:
    struct ChildRequest
    {
        uint32_t particleIndex;
        double x, y, bearing, velocityX, velocityY;
        uint32_t parentGeneration;
    };

    // The record and image a start needs; false when either is missing or the image is not ready.
    bool StartableKind(uint32_t particleIndex, const ParticlePropertiesResource** record, SpriteImage** image) const;
    // Gathers the children asked for, up to the table's size; the number gathered.
    uint32_t GatherChildRequests();

    // The quads of a draw, in list order; made with the pool.
    std::unique_ptr<OrderedQuadRuns> quadRuns;

    std::array<ChildRequest, kMaxChildRequests> childRequests{};
    // Whether a particle in the list may ask for children: set by every
    // start of a particle that can, cleared by a gathering walk that found
    // none left. Without one, a step does not walk the full pool a second
    // time for requests nobody can make.
    bool childBearersLive = false;
};
