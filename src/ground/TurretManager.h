// The data manager of the turret records ('TURR' 1000 to 1100, room for 100).
//
// The turret step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves the sprite, weapon, explosion, sound and
// particle references of each record whatever its flags say, and applies the
// validation rules. The loaded sprites are kept beside the records
// (GetTurretImages), never in the record's words. The carriers of turrets
// (ground units, air barriers, bosses, tentacles, the carrier) ask it whether
// a kind has a weapon and list what a kind uses in a level's resource list.
//
// The shell owns the one the game reads (ScenarioRecords); the carriers of
// turrets and their managers reach it through the world's table, and it
// reaches the weapons', explosions' and particles' managers through the
// table it is lent.
#pragma once

#include <cstdint>

#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"
#include "TurretPropertiesResource.h"

class TurretManager
    : public FamilyRecordManager<TurretManager, TurretPropertiesResource, TurretImages, TurretLayout::kCapacity>,
      public FamilyServices
{
public:
    static const FamilyDescription<TurretPropertiesResource> kFamily;

    // Reads the scenario's records from the open container.
    bool ReadTurretResources(MResourceFile* file, ProgressCallback callback) { return ReadResources(file, callback); }

    // True when the record has its weapon flag and its weapon was found.
    bool TurretHasWeapon(uint32_t index) const;
    // Consistency checks: true when every record with data passes; `count`
    // receives how many passed.
    bool StatusTurretsHaveImages(uint32_t* count) const;
    bool StatusTurretsHaveWeapons(uint32_t* count) const;
    bool StatusTurretsHaveDeathExplosions(uint32_t* count) const;

    uint32_t CreateNewDefaultTurret(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateTurretResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateTurretResource(index); }
    bool ValidateTurretProperties(uint32_t index) { return ValidateProperties(index); }

    TurretPropertiesResource* GetTurretRecord(uint32_t index) const { return RecordAt(index); }
    const TurretImages* GetTurretImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, weapons, explosions, soundCategories, particles});
    }
    void References(ReferenceWalk& walk, TurretPropertiesResource& record, TurretImages& images) const;
};
