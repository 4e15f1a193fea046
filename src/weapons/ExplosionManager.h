// The data manager of explosion records ('EXPL', IDs from 1000, room for
// 100), and the one way the game makes things blow up: StartExplosion starts
// a record's particle clusters, debris clusters and sound at one point, and
// nothing of the explosion lives on but what it started.
//
// Its reader is the reading pattern every properties manager shares
// (ResourceManager::ReadManagedResources) driven by the record's field table.
// At load every entry's flag is worked out again from its ID, its resolved
// index and its count, so the stored flags do not matter.
//
// The shell owns the one the game reads (ScenarioRecords); whatever blows up,
// and the managers whose records name explosions, reach it through the
// world's table. The manager belongs to no world: whatever starts an
// explosion hands it the effects of the world it goes off in.
#pragma once

#include <cstdint>

#include "EffectRecordManager.h"
#include "ExplosionPropertiesResource.h"
#include "GraphicalComplexity.h"
#include "MString.h"

class DebrisList;
class ParticleList;
class SpriteImage;
struct EffectPools;

class ExplosionManager
    : public EffectRecordManager<ExplosionManager, ExplosionPropertiesResource, ExplosionLayout::kCapacity>
{
public:
    static const FamilyDescription<ExplosionPropertiesResource> kFamily;

    // `complexity` (may be null: counts as stored) scales the clusters' counts.
    bool Initialize(const WorldConversions* complexityOperations = nullptr)
    {
        if (managerInitialized == 0)
            complexity = complexityOperations;
        return Base::Initialize();
    }
    bool ReadExplosionResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateExplosionResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateExplosionResource(index); }
    bool ValidateExplosionProperties(uint32_t index) { return ValidateProperties(index); }

    // Starts the record's clusters and sound at one point in the world whose
    // effects are `effects`: its particles, its debris and its sounds (none,
    // or an entry missing: no particles, no debris, the program's sounds).
    bool StartExplosion(const EffectPools* effects, uint32_t explosionIndex, SpriteImage* sourceImage, double x,
                        double y, double height, double bearing, double velocityX, double velocityY);
    bool StartExplosionWithResourceID(const EffectPools* effects, uint32_t explosionID, SpriteImage* sourceImage,
                                      double x, double y, double height, double bearing, double velocityX,
                                      double velocityY);
    void SetExplosionProperties(ExplosionProperties* out, const ExplosionPropertiesResource* record) const;

    // Editing operations.
    uint32_t CreateNewDefaultExplosion(const MString& description) { return CreateNewDefault(description); }
    bool StatusExplosionsHaveItems(uint32_t* count) const;

    // The record at `index` (null when there is none of the full size).
    ExplosionPropertiesResource* GetExplosion(uint32_t index) const { return RecordAt(index); }

    const WorldConversions* complexity = nullptr;

private:
    friend Base;
    // Takes the managers and the effect pools the explosions start things in.
    bool BindManagers();
    void References(ReferenceWalk& walk, ExplosionPropertiesResource& record, NoFamilyImages& images) const;
};
