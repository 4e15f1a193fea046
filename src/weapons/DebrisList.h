// The one pool of debris: 500 pieces allocated at start-up and reused for
// the whole run.
//
// Pieces are started one at a time or as a cluster of one kind, by the index
// of their record in the debris manager's table. A cluster spreads its pieces
// over the record's bearing arc in equal sectors with one common random phase
// and a jitter of each piece's own; a full pool shortens the cluster. The
// explosions start clusters; the game loop updates the pool once per world
// step and draws every glow first, then every piece.
//
// The world owns its pool and lends it to the explosions through its effects
// table; a test makes one of its own.
#pragma once

#include <cstdint>

#include "Debris.h"
#include "DebrisPropertiesResource.h"
#include "EffectPools.h"
#include "GraphicalComplexity.h"
#include "LinkedObjectList.h"

class DebrisManager;
class SpriteImage;
class VideoTimer;

class DebrisList : public LinkedObjectList<Debris>
{
public:
    static constexpr uint16_t kCapacity = 500;

    DebrisList();
    ~DebrisList();
    DebrisList(const DebrisList&) = delete;
    DebrisList& operator=(const DebrisList&) = delete;

    // Makes the pool; `complexity` (may be null: counts as stored) scales the
    // pieces' particle counts and trail rates.
    bool Initialize(const WorldConversions* complexity = nullptr);

    bool StartDebrisCluster(uint32_t debrisIndex, SpriteImage* sourceImage, uint32_t count, double x, double y,
                            double height, double velocityX, double velocityY);
    bool StartDebris(uint32_t debrisIndex, SpriteImage* sourceImage, double x, double y, double bearing,
                     double height, double velocityX, double velocityY, Debris** started = nullptr);
    bool StartDebrisWithResourceID(uint32_t debrisID, SpriteImage* sourceImage, double x, double y, double bearing,
                                   double height, double velocityX, double velocityY, Debris** started = nullptr);
    bool StartDebrisClusterWithResourceID(uint32_t debrisID, SpriteImage* sourceImage, uint32_t count, double x,
                                          double y, double height, double velocityX, double velocityY);
    // Every piece that has not landed lands now (a new game mode), then one update.
    void LandAllDebris();

    // One piece's draw of `record` from `random`, in the generator's order.
    static void SetDebrisProperties(RandomGenerator& random, DebrisProperties* out,
                                    const DebrisPropertiesResource* record, SpriteImage* glowImage);
    // The generator the pool's starts draw from: the world's, through the
    // effects' table, or the pool's own when it is lent none.
    RandomGenerator& Draws() { return EffectDraws(effects, ownDraws); }

    int32_t listInitialized = 0;
    // The world's clock, taken from the effects' table by Initialize.
    const VideoTimer* videoTimer = nullptr;
    DebrisManager* debrisManager = nullptr;
    // The world's effects, lent before Initialize to every piece: the clock
    // they fly by (none: the pool is not made ready) and their particles.
    const EffectPools* effects = nullptr;
    // Lent before Initialize: the debris kinds the pieces are started from
    // (none, or none of its entry: the pool cannot be made ready).
    const WorldTables* tables = nullptr;

private:
    RandomGenerator ownDraws;
    // The record and its image a start needs; false, logged, when either is missing or not ready.
    bool StartableKind(uint32_t debrisIndex, const DebrisPropertiesResource** record, SpriteImage** image,
                       SpriteImage** glow) const;
};
