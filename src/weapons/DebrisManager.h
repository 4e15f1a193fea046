// The data manager of debris records ('DEBR', IDs from 1000, room for 100).
//
// Its reader is the reading pattern every properties manager shares
// (ResourceManager::ReadManagedResources) driven by the record's field table;
// what is its own: the particle references and the editing operations (the
// record's defaults and validation rules stand beside it, in DebrisRecord.cpp).
// An older record is used as stored.
//
// The stored image words are never written: a record's image and glow are
// looked up in the sprite manager by their IDs when a piece starts, so no
// pointer sits in a 32-bit record word or outlives the sheet it names.
//
// The shell owns the one the game reads (ScenarioRecords); the explosions and
// the debris pool reach it through the world's table.
#pragma once

#include <cstdint>

#include "DebrisPropertiesResource.h"
#include "EffectRecordManager.h"
#include "MString.h"

class SpriteImage;

class DebrisManager : public EffectRecordManager<DebrisManager, DebrisPropertiesResource, DebrisLayout::kCapacity>
{
public:
    static const FamilyDescription<DebrisPropertiesResource> kFamily;

    bool ReadDebrisResources(MResourceFile* file, ProgressCallback callback) { return ReadResources(file, callback); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateDebrisResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateDebrisResource(index); }
    bool ValidateDebrisProperties(uint32_t index) { return ValidateProperties(index); }

    // Editing operations.
    uint32_t CreateNewDefaultDebris(const MString& description) { return CreateNewDefault(description); }
    bool StatusDebrisHaveImages(uint32_t* count) const;

    // The record at `index` (null when there is none of the full size).
    DebrisPropertiesResource* GetDebris(uint32_t index) const { return RecordAt(index); }
    // Its image and its glow; null when it names none or the sheet is not loaded.
    SpriteImage* GetDebrisImage(uint32_t index) const;
    SpriteImage* GetDebrisGlowImage(uint32_t index) const;

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, particles});
    }
    void References(ReferenceWalk& walk, DebrisPropertiesResource& record, NoFamilyImages& images) const;
};
