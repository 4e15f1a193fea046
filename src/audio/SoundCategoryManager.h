// The sound category records ('SCAT'): the categories the object families
// name their sounds by. A category's members are the sound effect records that
// name its resource ID in one of their four category slots; the record itself
// holds only how the player picks among them and which volume setting
// scales them.
//
// One instance, the global `soundCategoryManager`, reached through
// `SoundCategoryManager::soundCategoryManager`.
#pragma once

#include <cstdint>

#include "FixedRecordManager.h"
#include "InstanceSlot.h"
#include "MString.h"
#include "SoundCategoryRecord.h"

class MResource;
class MResourceFile;

class SoundCategoryManager
    : public FixedRecordManager<SoundCategoryManager, SoundCategoryPropertiesResource, SoundCategoryLayout::kFields>
{
public:
    static SoundCategoryManager* soundCategoryManager;

    SoundCategoryManager();

    bool ReadSoundCategoryResources(MResourceFile* file);
    // The upgrade step of an older record: nothing to change; false when the record is missing.
    bool UpdateSoundCategoryResource(uint32_t index) const { return UpdateRecordResource(index); }
    bool UpdateExternalReferences();
    bool ValidateSoundCategoryProperties(uint32_t index);
    void AddResourceListInfo(uint32_t level, uint32_t categoryID);
    bool DoesResourceAlreadyExist(const MResource* resource, uint32_t* outID) const;
    uint32_t CreateNewDefaultSoundCategory(const MString& description);

    // The record at `index`; null when out of range or of the wrong size.
    SoundCategoryPropertiesResource* GetSoundCategory(uint32_t index) const;
    // A new record (host order): the header and the three fields 1, 1, 1.
    static void FillDefaultRecord(SoundCategoryPropertiesResource* record);

private:
    // Last, so that `soundCategoryManager` names this one only while it is whole.
    InstanceSlot<SoundCategoryManager> instanceSlot{soundCategoryManager, this};
};

extern SoundCategoryManager soundCategoryManager;
