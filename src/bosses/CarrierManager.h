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

#include <cstdint>

#include "CarrierPropertiesResource.h"
#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"

class CarrierManager
    : public FamilyRecordManager<CarrierManager, CarrierPropertiesResource, CarrierImages, CarrierLayout::kCapacity>,
      public FamilyServices
{
public:
    static const FamilyDescription<CarrierPropertiesResource> kFamily;

    // Reads the scenario's records from the open container.
    bool ReadCarrierResources(MResourceFile* file, ProgressCallback callback) { return ReadResources(file, callback); }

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

    uint32_t CreateNewDefaultCarrier(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateCarrierResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateCarrierResource(index); }
    bool ValidateCarrierProperties(uint32_t index) { return ValidateProperties(index); }

    CarrierPropertiesResource* GetCarrierRecord(uint32_t index) const { return RecordAt(index); }
    const CarrierImages* GetCarrierImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, turrets, explosions, enemyAircraft, particles, soundCategories});
    }
    void References(ReferenceWalk& walk, CarrierPropertiesResource& record, CarrierImages& images) const;
};
