// The data manager of the player aircraft records ('SHIP' 1000 to 1100).
//
// The player aircraft step of a scenario load reads every record (checking its
// versioned header and length, converting its byte order by the record's
// field table), resolves the sprite, weapon, explosion, particle and sound
// references of each record and clamps its values. The loaded sprites are
// kept beside the records (GetAircraftImages), never in the record's words.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"
#include "PlayerAircraftRecord.h"

class MResource;

class PlayerAircraftManager
    : public FamilyRecordManager<PlayerAircraftManager, PlayerAircraftPropertiesResource, PlayerAircraftImages,
                                 PlayerAircraftLayout::kCapacity>,
      public FamilyServices
{
public:
    static constexpr uint32_t kNone = PlayerAircraftLayout::kNone;
    static const FamilyDescription<PlayerAircraftPropertiesResource> kFamily;
    // The records' byte order is converted by FlipNecessaryBytes as each is
    // read; the references' step names a short record by its ID and its
    // failure is a log line, not a traced failure.
    static constexpr FamilyExtras kExtras{
        .convertsInItsOwnStep = true, .shortRecordNamedByID = true, .resolveFailureTraced = false};

    // Reads the scenario's records from the open container.
    bool ReadPlayerAircraftResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }
    bool ValidatePlayerAircraftProperties(uint32_t index) { return ValidateProperties(index); }
    // The upgrade step of an older record: nothing to change; false when the record is missing.
    bool UpdatePlayerAircraftResource(uint32_t index) { return UpdateResource(index); }

    // Lists in the level's resource list every resource the record with that
    // ID needs (its sprites, weapons, explosions, particles and sound
    // categories); nothing without a resource list or such a record.
    void AddResourceListInfo(uint32_t level, uint32_t shipID) const
    {
        ListReferences(level, shipID, "player aircraft");
    }

    // Editing operations (nothing in the game calls them).
    uint32_t CreateNewDefaultPlayerAircraft(const MString& description);
    // The consistency checks: how many records pass through `count`; true when all do.
    bool StatusAircraftHaveNormalImages(uint32_t* count) const;
    bool StatusAircraftHavePrimaryWeapons(uint32_t* count) const;
    bool StatusAircraftHaveSecondaryWeapons(uint32_t* count) const;
    bool StatusAircraftHaveTertiaryWeapons(uint32_t* count) const;
    bool StatusAircraftHaveShootingWeapons(uint32_t* count) const;
    bool StatusAircraftHaveBombingWeapons(uint32_t* count) const;
    bool StatusAircraftHaveImpactExplosions(uint32_t* count) const;
    bool StatusAircraftHaveDeathExplosions(uint32_t* count) const;
    bool StatusAircraftHaveCollisionCircles(uint32_t* count) const;

    // The record at a table index, in host order; null (logged) when there is none.
    PlayerAircraftPropertiesResource* GetAircraftRecord(uint32_t index) const;
    // The loaded sprites of the record at a table index; all null for a bad index.
    const PlayerAircraftImages* GetAircraftImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, weapons, explosions, particles, soundCategories});
    }
    void References(ReferenceWalk& walk, PlayerAircraftPropertiesResource& record, PlayerAircraftImages& images) const;
};
