/*
 * Keeps a program's sounds in one fixed-size table sorted by resource ID and plays a varied choice
 * from groups of them. Sounds arrive from a resource file or as finished objects. Each unbroken
 * run of IDs forms a category, worked out on the first query that needs it and again after the
 * table changes. A play request goes from category to member to SoundEffects, with the volume
 * taken from the settings handed to Initialize. Initialize must succeed before sounds can be
 * added, and loading should come before category settings, because regrouping resets them.
 */
#include "AudioManager.h"

#include <algorithm>
#include <new>

#include "Logger.h"
#include "MAudioResource.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "ProgramRandom.h"
#include "ResourceManager.h"
#include "SingletonLookup.h"
#include "SoundEffects.h"

AudioManager* AudioManager::audioManager = nullptr;
AudioManager audioManager;

// Only the size is recorded here. The table itself is allocated by Initialize, so constructing the
// global object needs no other singleton to exist yet.
AudioManager::AudioManager(uint32_t tableSize) : capacity(tableSize)
{
}

// The table owns its sounds, so each one is deleted before the array that points to them. The loop
// stops at numberResources because the slots beyond it hold no sound.
AudioManager::~AudioManager()
{
    initialized = 0;
    active = 0;
    if (resources != nullptr)
        for (uint32_t i = 0; i < numberResources; i++)
            delete resources[i];
    delete[] resources;
    delete[] categories;
}

// The flags are set last, so a failure at any earlier step leaves the manager uninitialized and
// the call can be repeated. A second call after a success is refused and leaves the loaded sounds
// alone.
bool AudioManager::Initialize(const SoundVolumeFactors& factors)
{
    TRACE_FUNCTION();
    if (initialized != 0)
    {
        LOG_MESSAGE("The audio manager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!factors.Complete())
    {
        LOG_MESSAGE("The General singleton pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    // The factors hold pointers that PlaySound reads at each play, so a changed setting takes
    // effect on the next sound. The values they point to must outlive their use here.
    volumes = factors;
    if (!ObtainSingleton(soundEffects, SoundEffects::soundEffects, "The SoundEffects singleton pointer was NULL."))
    {
        TRACE_FAILURE();
        return false;
    }
    // The trailing parentheses set every slot to null, which the lookups rely on when they test a
    // slot before using it.
    resources = new (std::nothrow) MAudioResource*[capacity]();
    if (resources == nullptr)
    {
        LOG_FORMAT("Could not allocate space for %d pointers to MAudioResource objects.", static_cast<int>(capacity));
        TRACE_FAILURE();
        return false;
    }
    numberResources = 0;
    initialized = 1;
    active = 1;
    return true;
}

bool AudioManager::Ready() const
{
    if (initialized == 0)
    {
        LOG_MESSAGE("The audio manager is not initialized yet.");
        return false;
    }
    if (resources == nullptr)
    {
        LOG_MESSAGE("The resource array has not been allocated yet.");
        return false;
    }
    return true;
}

bool AudioManager::FileReady(const MResourceFile* file) const
{
    return Ready() && ResourceManager::CheckFileReady(file);
}

void AudioManager::ClearCategories()
{
    categoriesIdentified = 0;
}

// Loads what it can: a missing, unreadable, damaged or duplicate resource is passed over and the
// result is still true. False means only that the manager or the file was not ready.
bool AudioManager::AddAudioResourcesFromFile(MResourceFile* file, uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    if (!FileReady(file))
    {
        TRACE_FAILURE();
        return false;
    }
    // The count covers the latest call alone, not all files loaded so far.
    damagedResourcesLeftOut = 0;
    const uint32_t largest = file->GetLargestResourceIDInRange(kResourceType, firstID, lastID);
    // A largest ID of 0 stands for no resource in the range and skips the loop. Otherwise the scan
    // ends at the largest ID present instead of lastID, which spares probing a long empty tail.
    for (uint32_t id = firstID; largest != 0 && id <= largest; id++)
    {
        if (!file->ResourceExists(kResourceType, static_cast<int32_t>(id)))
            continue;
        MResource* resource = file->GetResource(kResourceType, static_cast<int32_t>(id));
        if (resource == nullptr)
            continue;
        // Damaged samples would play as noise, or their header send the
        // player reading past them: such a sound stays silent instead.
        if (!resource->DataMatchChecksum())
        {
            LOG_FORMAT("Audio resource %d is damaged: its bytes do not match their checksum.", static_cast<int>(id));
            damagedResourcesLeftOut++;
            delete resource;
            continue;
        }
        AddResource(resource);
        // AddResource builds its own audio object and does not take over the resource, so it is
        // freed here whether or not the sound was accepted.
        delete resource;
    }
    ClearCategories();
    return true;
}

// Turns a resource into a sound and files it in the table. The duplicate check comes before the
// allocation, and each later failure deletes the half-finished sound, so a false result leaves the
// table as it was.
bool AudioManager::AddResource(const MResource* resource)
{
    TRACE_FUNCTION();
    if (resource == nullptr)
    {
        LOG_MESSAGE("The pointer to the resource object was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const uint32_t id = resource->GetResourceID();
    if (AudioResourceExists(id))
    {
        LOG_FORMAT("Trying to load another resource with resource ID %d.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    MAudioResource* audio = new (std::nothrow) MAudioResource();
    if (audio == nullptr)
    {
        LOG_FORMAT("There was a problem creating a new audio resource for resource ID %d.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    if (!audio->InitializeFromResource(resource))
    {
        LOG_FORMAT("There was a problem creating an audio resource from resource with ID %d.", static_cast<int>(id));
        delete audio;
        TRACE_FAILURE();
        return false;
    }
    if (!AddAudioResourceSorted(audio))
    {
        delete audio;
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// On success the table owns the object and will delete it. On failure, be it a duplicate ID or a
// full table, the object still belongs to the caller.
bool AudioManager::AddAudioResource(MAudioResource* audio)
{
    TRACE_FUNCTION();
    if (audio == nullptr)
        return false;
    if (AudioResourceExists(audio->GetResourceID()))
    {
        LOG_FORMAT("Trying to load another resource with resource ID %d.", static_cast<int>(audio->GetResourceID()));
        TRACE_FAILURE();
        return false;
    }
    return AddAudioResourceSorted(audio);
}

// Keeps the table in ascending ID order, which the grouping into categories and the smallest and
// largest ID lookups depend on. It does not check for duplicates; both callers do that first.
bool AudioManager::AddAudioResourceSorted(MAudioResource* audio)
{
    if (audio == nullptr || resources == nullptr)
        return false;
    // The table has a fixed size: a full table refuses further sounds.
    if (numberResources >= capacity)
    {
        LOG_FORMAT("The audio resource table is full (%d resources); resource ID %d is not added.",
                   static_cast<int>(capacity), static_cast<int>(audio->GetResourceID()));
        return false;
    }
    // Walks back from the end past larger IDs. With 100, 101, 200 in the table and 150 to add, it
    // stops at slot 2, 200 moves to slot 3 and 150 takes its place. The capacity check above
    // guarantees the extra slot.
    uint32_t at = numberResources;
    while (at > 0 && resources[at - 1] != nullptr && resources[at - 1]->GetResourceID() > audio->GetResourceID())
        at--;
    std::move_backward(resources + at, resources + numberResources, resources + numberResources + 1);
    resources[at] = audio;
    numberResources++;
    ClearCategories();
    return true;
}

// The gate for the category methods: it also builds the categories when they are out of date, so
// even a getter may regroup the table. Passing kAnyCategory asks for the grouping alone and skips
// the range check.
bool AudioManager::CategoryReady(uint32_t category)
{
    if (!Ready())
        return false;
    if (numberResources == 0)
    {
        LOG_MESSAGE("There are no resources in the list.");
        return false;
    }
    if (categoriesIdentified == 0 && !IndentifyAudioCategories())
    {
        LOG_MESSAGE("Could not set up audio categorization.");
        return false;
    }
    if (category != kAnyCategory && category >= numberCategories)
    {
        LOG_FORMAT("The category %d given is larger than the total number available.", static_cast<int>(category));
        return false;
    }
    return true;
}

// Groups the sorted table into runs of consecutive IDs. IDs 100, 101, 102, 200, 201 give two
// categories: one starting at index 0 with three sounds, one at index 3 with two. Category numbers
// are positions in this list, so adding or removing sounds can renumber them.
bool AudioManager::IndentifyAudioCategories()
{
    TRACE_FUNCTION();
    if (initialized == 0 || resources == nullptr || numberResources == 0)
    {
        if (initialized == 0)
            LOG_MESSAGE("The audio manager is not initialized yet.");
        else if (resources == nullptr)
            LOG_MESSAGE("The resource array has not been allocated yet.");
        else
            LOG_MESSAGE("There are no resources in the list.");
        TRACE_FAILURE();
        return false;
    }
    if (categoriesIdentified != 0)
    {
        LOG_MESSAGE("The categorization has already been performed.");
        return true;
    }
    // The first sound opens a category and each gap in the IDs opens another. The filling loop
    // below uses the same test, so it never writes past the count allocated here.
    uint32_t count = 1;
    for (uint32_t i = 1; i < numberResources; i++)
        if (resources[i]->GetResourceID() > resources[i - 1]->GetResourceID() + 1)
            count++;
    delete[] categories;
    categories = new (std::nothrow) AudioCategory[count];
    // Zeroed before the allocation is checked, so a failure leaves no categories to index. The
    // identified flag also stays 0, and the next query tries again.
    numberCategories = 0;
    // New categories have picked nothing yet.
    remembered = AudioPickMemory{};
    if (categories == nullptr)
    {
        LOG_FORMAT("Could not allocate memory for an array of %d categories.", static_cast<int>(count));
        TRACE_FAILURE();
        return false;
    }
    for (uint32_t i = 0; i < numberResources; i++)
    {
        const bool starts = i == 0 || resources[i]->GetResourceID() > resources[i - 1]->GetResourceID() + 1;
        if (starts)
        {
            AudioCategory& category = categories[numberCategories++];
            // Activity, level and type go back to their defaults here, so settings made before a
            // sound was added or deleted have to be made again.
            category = AudioCategory{};
            category.startIndex = i;
            category.firstID = resources[i]->GetResourceID();
        }
        categories[numberCategories - 1].numberSounds++;
    }
    categoriesIdentified = 1;
    for (uint32_t c = 0; c < numberCategories; c++)
    {
        const AudioCategory& category = categories[c];
        LOG_FORMAT("Category %3d:    Start index = %3d    IDs = %4d-%4d    Number resources = %2d",
                   static_cast<int>(c), static_cast<int>(category.startIndex), static_cast<int>(category.firstID),
                   static_cast<int>(resources[category.startIndex + category.numberSounds - 1]->GetResourceID()),
                   static_cast<int>(category.numberSounds));
    }
    return true;
}

uint32_t AudioManager::GetNumberAudioCategories()
{
    return CategoryReady(kAnyCategory) ? numberCategories : 0;
}

// Chooses a member of a category and gives its index in the whole table, avoiding recent picks
// where there are enough sounds. An inactive category or one at level 0 yields nothing, and the
// pick memory then stays unchanged.
bool AudioManager::PickMember(uint32_t c, uint32_t* index)
{
    if (!CategoryReady(c))
        return false;
    AudioCategory& category = categories[c];
    if (category.active == 0)
    {
        LOG_FORMAT("Category %d is inactive.", static_cast<int>(c));
        return false;
    }
    if (!(category.level > 0.0))
    {
        LOG_FORMAT("Audio volume level has been set at %d%%.", static_cast<int>(category.level * 100.0));
        return false;
    }
    const uint32_t n = category.numberSounds;
    AudioPicks unremembered;
    // Categories numbered beyond the memory's size get a fresh local record, so nothing carries
    // over from one of their picks to the next.
    AudioPicks& picks = c < AudioPickMemory::kCategories ? remembered.picks[c] : unremembered;
    const int32_t last = picks.lastPick;
    uint32_t m = 0;
    // Two sounds alternate and three play in rotation, 0, 1, 2, 0, without drawing a random
    // number. A single sound is always member 0.
    if (n == 2)
        m = last == 0 ? 1 : 0;
    else if (n == 3)
        m = last == 0 ? 1 : (last == 1 ? 2 : 0);
    else if (n >= 4)
    {
        uint32_t tried = 0;
        for (int attempt = 1; attempt <= 21; attempt++)
        {
            // The first 11 attempts scale a random number to 0 to n-1: with n = 5, a draw of
            // 2147483648 (half of 2^32) gives 2. Later attempts step to the next member and wrap
            // around. At most two members are barred and there are at least four, so stepping
            // finds a free one within two steps.
            tried = attempt <= 11 ? static_cast<uint32_t>((static_cast<uint64_t>(programRandom.Crank()) * n) >> 32)
                                  : (tried + 1 >= n ? 0 : tried + 1);
            if (static_cast<int32_t>(tried) != last && static_cast<int32_t>(tried) != picks.pickBeforeLast)
                break;
        }
        m = tried;
        picks.pickBeforeLast = last;
    }
    if (n >= 2)
        picks.lastPick = static_cast<int32_t>(m);
    *index = category.startIndex + m;
    if (*index >= numberResources || resources[*index] == nullptr)
    {
        LOG_FORMAT("Could not get a suitable sound for category %d.", static_cast<int>(c));
        return false;
    }
    return true;
}

// Uses the same pick memory as PlaySound, so a call here also influences which sound plays next.
// The outputs are written only on success; on null they keep their old values.
const SoundHeader* AudioManager::PickRandomSound(uint32_t category, uint32_t* indexOut, double* duration)
{
    uint32_t index = 0;
    if (!PickMember(category, &index))
        return nullptr;
    if (indexOut != nullptr)
        *indexOut = index;
    if (duration != nullptr)
        *duration = resources[index]->GetSoundDuration();
    return resources[index]->GetSoundHeaderPointer();
}

// Does nothing when the manager is switched off or no member can be picked, and then leaves the
// duration untouched. Callers that read it should set it beforehand.
void AudioManager::PlaySound(uint32_t category, double* duration)
{
    if (active == 0 || initialized == 0)
        return;
    uint32_t index = 0;
    if (!PickMember(category, &index))
        return;
    const MAudioResource* audio = resources[index];
    if (duration != nullptr)
        *duration = audio->GetSoundDuration();
    // Type 1 plays at the voice setting; 0, 2 and any other type at the sound effects setting.
    const double volume = categories[category].type == 1 ? *volumes.voice : *volumes.soundEffects;
    if (soundEffects != nullptr)
        soundEffects->PlayAudioResource(soundEffects->program, audio, soundEffectsPriorityHigh, volume, nullptr, 0.0,
                                        nullptr);
}

void AudioManager::SetCategoryActive(uint32_t category, bool on)
{
    if (CategoryReady(category))
        categories[category].active = on ? 1 : 0;
}

bool AudioManager::GetCategoryActive(uint32_t category)
{
    return CategoryReady(category) && categories[category].active != 0;
}

void AudioManager::SetCategoryAudioLevel(uint32_t category, double level)
{
    // Levels are held within 0.0 to 2.0: 2.5 is stored as 2.0 and -1.0 as 0.0. At 0.0 PickMember
    // refuses the category, so it falls silent.
    if (CategoryReady(category))
        categories[category].level = std::clamp(level, 0.0, 2.0);
}

double AudioManager::GetCategoryAudioLevel(uint32_t category)
{
    return CategoryReady(category) ? categories[category].level : 0.0;
}

void AudioManager::SetAudioCategoryType(uint32_t category, AudioCategoryType type)
{
    if (CategoryReady(category))
        categories[category].type = type;
}

AudioCategoryType AudioManager::GetAudioCategoryType(uint32_t category)
{
    // Type 0 is also the answer for an unknown category, so it does not prove that the category
    // exists.
    return CategoryReady(category) ? categories[category].type : 0;
}

// Each matching category goes through SetCategoryAudioLevel and gets the same clamping. The result
// is true even when no category has the type.
bool AudioManager::SetCategoryTypeAudioLevel(AudioCategoryType type, double level)
{
    if (!CategoryReady(kAnyCategory))
        return false;
    for (uint32_t c = 0; c < numberCategories; c++)
        if (categories[c].type == type)
            SetCategoryAudioLevel(c, level);
    return true;
}

bool AudioManager::SetDefaultCategoryTypeAudioLevel(AudioCategoryType type, double level)
{
    return SetCategoryTypeAudioLevel(type, level);
}

// Takes a table index, such as the one PickRandomSound hands out, not a resource ID. Adding or
// deleting a sound can shift the indices, so one should not be kept across such a change.
double AudioManager::GetSoundDuration(uint32_t index)
{
    if (!CategoryReady(kAnyCategory))
        return 0.0;
    if (index >= numberResources)
    {
        LOG_FORMAT("The audio resource index given was %d.", static_cast<int>(index));
        LOG_FORMAT("The largest resource index is %d.", static_cast<int>(numberResources) - 1);
        return 0.0;
    }
    return resources[index]->GetSoundDuration();
}

MAudioResource* AudioManager::GetAudioResource(uint32_t index) const
{
    if (resources == nullptr || index >= numberResources)
        return nullptr;
    if (resources[index] == nullptr)
    {
        LOG_MESSAGE("Resource was unexpectedly undefined.");
        LOG_FORMAT("Resource index was %d.", static_cast<int>(index));
    }
    return resources[index];
}

// A plain scan by ID. The index pointer may be null, which is how AudioResourceExists asks for a
// yes or no alone.
bool AudioManager::GetAudioResourceIndex(uint32_t resourceID, uint32_t* index) const
{
    if (resources == nullptr)
        return false;
    for (uint32_t i = 0; i < numberResources; i++)
    {
        if (resources[i] == nullptr)
        {
            LOG_MESSAGE("Resource was unexpectedly undefined.");
            continue;
        }
        if (resources[i]->GetResourceID() == resourceID)
        {
            if (index != nullptr)
                *index = i;
            return true;
        }
    }
    return false;
}

bool AudioManager::AudioResourceExists(uint32_t resourceID) const
{
    return GetAudioResourceIndex(resourceID, nullptr);
}

uint32_t AudioManager::GetSmallestAudioResourceID() const
{
    if (initialized == 0 || resources == nullptr || numberResources == 0)
        return 0;
    return resources[0]->GetResourceID();
}

uint32_t AudioManager::GetLargestAudioResourceID() const
{
    if (initialized == 0 || resources == nullptr || numberResources == 0)
        return 0;
    return resources[numberResources - 1]->GetResourceID();
}

uint32_t AudioManager::GetLargestAudioResourceIDInRange(uint32_t firstID, uint32_t lastID) const
{
    uint32_t largest = 0;
    for (uint32_t i = 0; resources != nullptr && i < numberResources; i++)
    {
        const uint32_t id = resources[i]->GetResourceID();
        if (id >= firstID && id <= lastID)
            largest = std::max(largest, id);
    }
    return largest;
}

// Counts the sounds from firstID up to but not including resourceID, which is its position within
// the range. With IDs 100, 101, 105 and the range 100 to 110, both 105 and 103 give 2, since the
// ID itself need not exist. 106 gives 0, because no sound lies from there to the range's end. 0 is
// thus also the answer for the first position.
uint32_t AudioManager::GetAudioResourceIndexInRange(uint32_t resourceID, uint32_t firstID, uint32_t lastID) const
{
    if (resources == nullptr || !(firstID < resourceID))
        return 0;
    bool anyFromID = false;
    uint32_t before = 0;
    for (uint32_t i = 0; i < numberResources; i++)
    {
        const uint32_t id = resources[i]->GetResourceID();
        if (id >= resourceID && id <= lastID)
            anyFromID = true;
        if (id >= firstID && id < resourceID)
            before++;
    }
    return anyFromID ? before : 0;
}

// With free false the sound only leaves the table and is not deleted, so the caller must already
// hold its pointer and takes over ownership.
bool AudioManager::DeleteAudioResource(uint32_t resourceID, bool free)
{
    uint32_t index = 0;
    if (!GetAudioResourceIndex(resourceID, &index))
        return false;
    // The channels play straight from the sound's buffer.
    if (free && soundEffects != nullptr)
        soundEffects->Silence(soundEffects->program);
    if (free)
        delete resources[index];
    // Closes the gap so that the order holds and no empty slot lies among the used ones. Deleting
    // 101 from 100, 101, 150 moves 150 to slot 1, and the vacated slot 2 is set to null.
    std::move(resources + index + 1, resources + numberResources, resources + index);
    numberResources--;
    resources[numberResources] = nullptr;
    ClearCategories();
    return true;
}

bool AudioManager::DeleteAudioResources(uint32_t firstID, uint32_t lastID)
{
    if (initialized == 0 || resources == nullptr || numberResources == 0)
        return false;
    uint32_t i = 0;
    while (i < numberResources)
    {
        // After a deletion the next sound slides into slot i, so i advances only past sounds that
        // stay. Advancing every time would skip the neighbour of each deleted sound.
        const uint32_t id = resources[i]->GetResourceID();
        if (id >= firstID && id <= lastID)
            DeleteAudioResource(id, true);
        else
            i++;
    }
    return true;
}

// Writes each sound that has an ID back to the file as a resource. A sound that cannot be
// converted is left out without changing the result.
bool AudioManager::AddAudioResourcesToResourceFile(MResourceFile* file)
{
    TRACE_FUNCTION();
    if (!FileReady(file))
    {
        TRACE_FAILURE();
        return false;
    }
    for (uint32_t i = 0; i < numberResources; i++)
    {
        MAudioResource* audio = resources[i];
        if (audio == nullptr || audio->GetResourceID() == MAudioResource::kNoResourceID)
            continue;
        MResource* resource = audio->CreateAudioResource(audio->GetResourceID(), "Audio Resource");
        if (resource == nullptr)
            continue;
        file->AddNewResource(resource);
        delete resource;
    }
    return true;
}
