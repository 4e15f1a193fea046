// The interface sounds: the 'SDFX' resources of "Sounds.orvx", loaded once at
// start-up and kept sorted by resource ID. A run of consecutive IDs is one
// category (0 for the first run, 1 for the next, ...); the dialogs play
// category 0 on a click, 1 on a typed character and 2 on a roll-over, the
// screen transitions category 3. A pick avoids repeating a sound too soon and
// is played through the sound effect player at the volume setting the
// category's type selects.
//
// The interface sounds are the program's: the menus, the dialogs and the
// screen transitions play them, never a world's step. What a category's
// picks are remembered by is the manager's own `AudioPickMemory`, and its
// picks draw from the program's generator.
//
// One instance, the global `audioManager`, reached through `AudioManager::audioManager`.
#pragma once

#include <cstdint>

#include "InstanceSlot.h"
#include "SoundEffects.h"
#include "SoundHeader.h"

class MAudioResource;
class MResource;
class MResourceFile;

// Which volume setting an interface-sound category plays at: 1 the voice
// setting, 0, 2 and any other value the sound effects setting.
using AudioCategoryType = int32_t;

struct AudioCategory
{
    int32_t active = 1;
    uint32_t startIndex = 0;
    uint32_t firstID = 0;
    uint32_t numberSounds = 0;
    double level = 1.0;
    AudioCategoryType type = 0;
};

// What the order rule remembers of one category's picks.
struct AudioPicks
{
    int32_t lastPick = -1;
    int32_t pickBeforeLast = -1;

    bool operator==(const AudioPicks&) const = default;
};

// The picks of the first kCategories categories (a category past them
// picks as one that has picked nothing yet).
struct AudioPickMemory
{
    static constexpr uint32_t kCategories = 64;

    AudioPicks picks[kCategories];

    bool operator==(const AudioPickMemory&) const = default;
};

class AudioManager
{
public:
    static constexpr uint32_t kCapacity = 10000;
    static constexpr uint32_t kResourceType = 0x53444658;  // 'SDFX'

    static AudioManager* audioManager;

    // `tableSize`: how many sounds the table holds (tests use small tables).
    explicit AudioManager(uint32_t tableSize = kCapacity);
    ~AudioManager();

    // Binds the volume factors (see SoundEffects) and the effect player.
    bool Initialize(const SoundVolumeFactors& factors);
    // Records whose bytes do not match their checksum are left out (logged)
    // and counted in damagedResourcesLeftOut.
    bool AddAudioResourcesFromFile(MResourceFile* file, uint32_t firstID, uint32_t lastID);
    uint32_t damagedResourcesLeftOut = 0;
    bool AddResource(const MResource* resource);
    // Ownership passes to the registry on success.
    bool AddAudioResource(MAudioResource* audio);
    bool AddAudioResourceSorted(MAudioResource* audio);
    bool IndentifyAudioCategories();
    uint32_t GetNumberAudioCategories();
    const SoundHeader* PickRandomSound(uint32_t category, uint32_t* index, double* duration);
    void PlaySound(uint32_t category, double* duration);
    void SetCategoryActive(uint32_t category, bool active);
    bool GetCategoryActive(uint32_t category);
    void SetCategoryAudioLevel(uint32_t category, double level);
    double GetCategoryAudioLevel(uint32_t category);
    void SetAudioCategoryType(uint32_t category, AudioCategoryType type);
    AudioCategoryType GetAudioCategoryType(uint32_t category);
    bool SetCategoryTypeAudioLevel(AudioCategoryType type, double level);
    bool SetDefaultCategoryTypeAudioLevel(AudioCategoryType type, double level);
    double GetSoundDuration(uint32_t index);
    MAudioResource* GetAudioResource(uint32_t index) const;
    bool AudioResourceExists(uint32_t resourceID) const;
    bool GetAudioResourceIndex(uint32_t resourceID, uint32_t* index) const;
    uint32_t GetSmallestAudioResourceID() const;
    uint32_t GetLargestAudioResourceID() const;
    uint32_t GetLargestAudioResourceIDInRange(uint32_t firstID, uint32_t lastID) const;
    uint32_t GetAudioResourceIndexInRange(uint32_t resourceID, uint32_t firstID, uint32_t lastID) const;
    bool DeleteAudioResource(uint32_t resourceID, bool free);
    bool DeleteAudioResources(uint32_t firstID, uint32_t lastID);
    bool AddAudioResourcesToResourceFile(MResourceFile* file);

    uint32_t NumberAudioResources() const { return numberResources; }
    const AudioCategory* GetCategory(uint32_t category) const
    {
        return categoriesIdentified != 0 && category < numberCategories ? &categories[category] : nullptr;
    }

    SoundVolumeFactors volumes;
    SoundEffects* soundEffects = nullptr;
    int32_t initialized = 0;
    // Cleared when sound is taken out of service: nothing plays then.
    int32_t active = 0;
    // What the picks so far are remembered by.
    AudioPickMemory remembered;

private:
    // The checks shared by the category operations; `category` is tested
    // unless it is kAnyCategory.
    static constexpr uint32_t kAnyCategory = 0xFFFFFFFFu;
    bool CategoryReady(uint32_t category);
    bool FileReady(const MResourceFile* file) const;
    // Logs and refuses when the manager or its table is not set up.
    bool Ready() const;
    // The table index of the next pick of a category; false when nothing can play.
    bool PickMember(uint32_t category, uint32_t* index);
    void ClearCategories();

    uint32_t numberResources = 0;
    uint32_t capacity = kCapacity;
    MAudioResource** resources = nullptr;
    int32_t categoriesIdentified = 0;
    uint32_t numberCategories = 0;
    AudioCategory* categories = nullptr;
    // Last, so that `audioManager` names this one only while it is whole.
    InstanceSlot<AudioManager> instanceSlot{audioManager, this};
};

extern AudioManager audioManager;
