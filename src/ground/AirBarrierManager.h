// The data manager of the air barrier records ('EBAR' 1000 to 1100, room for 100).
//
// The air barrier step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), applies the validation rules and resolves the five
// images, eight turrets, two explosions, four smoke particles, four enemy
// aircraft, five sounds and four goodies of each record whatever its flags
// say. The loaded sprites are kept beside the records (GetAirBarrierImages).
//
// One instance, the global `airBarrierManager`, reached through
// `AirBarrierManager::airBarrierManager`.
#pragma once

#include <array>
#include <cstdint>

#include "AirBarrierPropertiesResource.h"
#include "MString.h"
#include "ResourceManager.h"

class EnemyAircraftManager;
class ExplosionManager;
class GoodyManager;
class MResource;
class MResourceFile;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
class TurretManager;

class AirBarrierManager : public ResourceManager
{
public:
    static constexpr uint32_t kNone = AirBarrierLayout::kNone;
    static constexpr uint32_t kRecordSize = sizeof(AirBarrierPropertiesResource);

    static AirBarrierManager* airBarrierManager;

    AirBarrierManager();
    ~AirBarrierManager();
    AirBarrierManager(const AirBarrierManager&) = delete;
    AirBarrierManager& operator=(const AirBarrierManager&) = delete;

    // Binds the managers the records refer to and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadAirBarrierResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateAirBarrierResource(uint32_t index);
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateAirBarrierProperties(uint32_t index);
    bool UpdateExternalReferences();

    // Editing operations.
    uint32_t CreateNewDefaultAirBarrier(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    void TranslateResourceIDs(MResource* resource) const;
    void AddResourceListInfo(uint32_t level, uint32_t airBarrierID) const;

    // Status checks: the number of records that pass through `count`; true
    // when every record passes.
    bool StatusAirBarriersHaveImages(uint32_t* count) const;
    bool StatusAirBarriersHaveTurrets(uint32_t* count) const;
    bool StatusAirBarriersHaveTurretWeapons(uint32_t* count) const;
    bool StatusAirBarriersHaveImpactExplosions(uint32_t* count) const;
    bool StatusAirBarriersHaveDeathExplosions(uint32_t* count) const;
    bool StatusAirBarriersHaveCollisionCircles(uint32_t* count) const;
    bool StatusAirBarriersHaveDestructionScore(uint32_t* count) const;
    bool StatusAirBarriersHaveAwarenessDistance(uint32_t* count) const;

    // The record at a table index, in host order; null when there is none of the full size.
    AirBarrierPropertiesResource* GetAirBarrierRecord(uint32_t index) const;
    // The loaded sprites of the record at a table index; all null for a bad index.
    const AirBarrierImages* GetAirBarrierImages(uint32_t index) const;

    static void FillDefaultRecord(AirBarrierPropertiesResource* record) { MakeDefaultAirBarrierRecord(record); }
    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const AirBarrierPropertiesResource& record, int byteOrder, uint8_t* out);

    SpriteManager* spriteManager = nullptr;
    TurretManager* turretManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    GoodyManager* goodyManager = nullptr;
    int32_t managerInitialized = 0;

private:
    bool ResolveRecord(AirBarrierPropertiesResource* record, AirBarrierImages* images) const;
    template <typename Passes>
    bool CountPassing(uint32_t* count, Passes passes) const;

    std::array<AirBarrierImages, AirBarrierLayout::kCapacity> images{};
};

extern AirBarrierManager airBarrierManager;
