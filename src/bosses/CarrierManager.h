// The data manager of the carrier records ('CARR' 1000 to 1025, room for 25).
//
// The carrier step of a scenario load reads every record (checking its
// versioned header and its length, converting its byte order by the record's
// field table), resolves the sprite, turret, explosion, particle and sound
// references of each record whatever its flags say, counting the overlays
// and turret slots found, and applies the validation rules. The loaded
// sprites are kept beside the records (GetCarrierImages), never in the
// record's words. Game level records name a carrier by its ID.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <array>
#include <cstdint>

#include "CarrierPropertiesResource.h"
#include "MString.h"
#include "ResourceManager.h"

class EnemyAircraftManager;
class ExplosionManager;
class MResource;
class MResourceFile;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
class TurretManager;
struct WorldTables;

class CarrierManager : public ResourceManager
{
public:
    static constexpr uint32_t kNone = CarrierLayout::kNone;
    static constexpr uint32_t kRecordSize = sizeof(CarrierPropertiesResource);

    CarrierManager();
    ~CarrierManager();
    CarrierManager(const CarrierManager&) = delete;
    CarrierManager& operator=(const CarrierManager&) = delete;

    // Binds the six managers the records refer to and sets up the table.
    bool Initialize();
    // The world's table whose record managers the references resolve through, set before Initialize.
    const WorldTables* tables = nullptr;
    // Reads the scenario's records from the open container.
    bool ReadCarrierResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateCarrierResource(uint32_t index);
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateCarrierProperties(uint32_t index);
    bool UpdateExternalReferences();

    // Consistency checks: true when every record with data passes; `count`
    // receives how many passed.
    bool StatusCarriersHaveBaseImages(uint32_t* count) const;
    bool StatusCarriersHaveTurrets(uint32_t* count) const;
    bool StatusCarriersHaveTurretWeapons(uint32_t* count) const;
    bool StatusCarriersHaveImpactExplosions(uint32_t* count) const;
    bool StatusCarriersHaveDeathExplosions(uint32_t* count) const;
    bool StatusCarriersHaveCaptureAreas(uint32_t* count) const;
    bool StatusCarriersHaveCollisionCircles(uint32_t* count) const;
    bool StatusCarriersHaveAwarenessDistance(uint32_t* count) const;
    bool StatusCarriersHaveEscortVelocity(uint32_t* count) const;
    bool StatusCarriersHaveEscortYawRate(uint32_t* count) const;

    // Editing operations.
    uint32_t CreateNewDefaultCarrier(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    // Renumbers the references of a record being merged into another file.
    void TranslateResourceIDs(MResource* resource) const;
    // Lists in the level's resource list what the carrier with that ID needs.
    void AddResourceListInfo(uint32_t level, uint32_t carrierID) const;

    // The record at a table index, in host order; null when there is none of the full size.
    CarrierPropertiesResource* GetCarrierRecord(uint32_t index) const;
    // The loaded sprites of the record at a table index; all null for a bad index.
    const CarrierImages* GetCarrierImages(uint32_t index) const;

    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const CarrierPropertiesResource& record, int byteOrder, uint8_t* out);

    SpriteManager* spriteManager = nullptr;
    TurretManager* turretManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    int32_t managerInitialized = 0;

private:
    bool ResolveRecord(CarrierPropertiesResource* record, CarrierImages* images) const;
    template <typename Passes>
    bool CountPassing(uint32_t* count, Passes passes) const;

    std::array<CarrierImages, CarrierLayout::kCapacity> images{};
};
