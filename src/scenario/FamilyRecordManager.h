// The common body of the record managers of the world's families (enemy
// aircraft, helicopters, rogues, air barriers, ground units, bosses...): one
// record type of fixed size whose own fields the reader converts by the
// record's field table, the sprites loaded for each record kept beside the
// table, and the editing steps that do the same thing for every family.
//
// A family's manager derives from it and keeps what is its own: the managers
// it binds, how its records' references resolve, translate and list, and its
// status checks. Its log lines are its own too: it hands them in as a
// FamilyManagerTexts, so every line reads as that family's.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "Logger.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "MString.h"
#include "PropertiesReading.h"
#include "ResourceManager.h"
#include "SpriteManager.h"
#include "VersionedRecordHeader.h"

class MResourceFile;

// The steps below trace under the name of the family's own function that
// calls them (`function`, its __func__), as that function did itself.
//
// A family manager's log lines. `missingResource` (one %d, the table index)
// may be null for a family that reports only the missing data.
struct FamilyManagerTexts
{
    const char* noun;                // the record checks' and the added record's name
    const char* alreadyInitialized;  // a second Initialize
    const char* capacityFailure;     // one %d, the capacity
    const char* notInitialized;      // reading before Initialize
    const char* loadFailure;         // the reading failed
    const char* externalReferences;  // some reference did not resolve
    const char* missingResource;     // one %d; null: not reported
    const char* missingData;         // one %d, the table index
    const char* recordCount;         // one %d, after a record was added
};

template <typename Record, typename Images, uint32_t Capacity>
class FamilyRecordManager : public ResourceManager
{
public:
    static constexpr uint32_t kRecordSize = sizeof(Record);

    int32_t managerInitialized = 0;

    // The record at a table index, in host order; null when there is none of the full size.
    Record* RecordAt(uint32_t index) const
    {
        if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
            table[index]->GetResourceLength() < kRecordSize)
            return nullptr;
        return reinterpret_cast<Record*>(table[index]->GetResourceDataPointer());
    }

    // The loaded sprites of the record at a table index; all null for a bad index.
    const Images* ImagesAt(uint32_t index) const
    {
        static const Images none;
        return index < images.size() && index < table.Count() ? &images[index] : &none;
    }

protected:
    explicit FamilyRecordManager(const FamilyManagerTexts& familyTexts) : texts(familyTexts) {}
    ~FamilyRecordManager() { managerInitialized = 0; }

    // Refuses a second call, binds the managers the records refer to (`bind`
    // answers false after its own log line) and sets up the table.
    template <typename Bind>
    bool InitializeFamily(const char* function, uint32_t type, uint32_t firstID, Bind bind)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, function);
        if (managerInitialized != 0)
        {
            LOG_MESSAGE(texts.alreadyInitialized);
            TRACE_FAILURE();
            return false;
        }
        if (!bind())
        {
            TRACE_FAILURE();
            return false;
        }
        if (!ResourceManager::Initialize(type, firstID, Capacity))
        {
            LOG_FORMAT(texts.capacityFailure, static_cast<int>(Capacity));
            TRACE_FAILURE();
            return false;
        }
        managerInitialized = 1;
        return true;
    }

    // Reads the scenario's records from the open container; the byte order is
    // converted by the field table as each record is read. An older record may
    // be longer than the current one only where the family says so.
    bool ReadFamilyRecords(const char* function, MResourceFile* file, ProgressCallback callback, uint32_t firstID,
                           uint32_t lastID, std::span<const ResourceLayout::LayoutField> ownFields,
                           bool olderRecordsMayBeLonger, const ResourceReadingHooks& hooks)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, function);
        ResourceReadingRules rules =
            PropertiesReadingRules(firstID, lastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, ownFields,
                                   texts.notInitialized, texts.loadFailure, texts.externalReferences);
        rules.olderRecordsMayBeLonger = olderRecordsMayBeLonger;
        if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
        {
            TRACE_FAILURE();
            return false;
        }
        return true;
    }

    // The reader's upgrade step: the record must be there; it stays as stored.
    bool RecordIsHeld(uint32_t index) const { return CheckedRecordData(index, texts.noun, 0) != nullptr; }

    bool FlipRecordAt(uint32_t index, std::span<const ResourceLayout::LayoutField> ownFields) const
    {
        return FlipPropertiesRecord(*this, index, texts.noun, kRecordSize, ownFields);
    }

    bool ValidateRecordAt(uint32_t index, bool (*validate)(Record*)) const
    {
        uint8_t* data = CheckedRecordData(index, texts.noun, kRecordSize);
        if (data == nullptr)
            return false;
        return validate(reinterpret_cast<Record*>(data));
    }

    // Loads the sprites and resolves the references of every record:
    // `resolve(record, images)` answers whether all of the record's did.
    template <typename Resolve>
    bool ResolveEveryRecord(const char* function, Resolve resolve)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, function);
        bool complete = true;
        images.fill(Images{});
        for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
        {
            if (texts.missingResource != nullptr && table[index] == nullptr)
            {
                LOG_FORMAT(texts.missingResource, static_cast<int>(index));
                continue;
            }
            Record* record = RecordAt(index);
            if (record == nullptr)
            {
                LOG_FORMAT(texts.missingData, static_cast<int>(index));
                continue;
            }
            complete &= resolve(record, &images[index]);
        }
        if (!complete)
        {
            LOG_MESSAGE(texts.externalReferences);
            TRACE_FAILURE();
        }
        return complete;
    }

    // Loads the sprite of image resource `id` into `loaded` (its slot word is
    // cleared: the sprite is kept beside the record); null for none, which is
    // not looked up, and for a missing sprite, which is logged and answers false.
    static bool LoadImage(const SpriteManager* sprites, uint32_t id, uint32_t none, uint32_t& slot,
                          SpriteImage*& loaded)
    {
        slot = 0;
        if (id == none)
        {
            loaded = nullptr;
            return true;
        }
        return properties_references::LoadSprite(sprites, id, loaded);
    }

    // Adds a record of the family's defaults under the next free ID;
    // `afterAdding` runs before the count is logged.
    template <typename AfterAdding>
    uint32_t AddDefaultRecord(const char* function, uint32_t type, uint32_t firstID, const MString& description,
                              void (*makeDefault)(Record*), AfterAdding afterAdding)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, function);
        Record record;
        makeDefault(&record);
        const uint32_t index =
            AddNewRecord(type, firstID, description.Data(), &record, kRecordSize, texts.noun, texts.noun);
        afterAdding();
        LOG_FORMAT(texts.recordCount, static_cast<int>(table.Count()));
        return index;
    }

    uint32_t AddDefaultRecord(const char* function, uint32_t type, uint32_t firstID, const MString& description,
                              void (*makeDefault)(Record*))
    {
        return AddDefaultRecord(function, type, firstID, description, makeDefault, [] {});
    }

    // Whether a record of the same values is already held (its ID through `foundID`).
    bool FindSameRecord(const MResource* candidate, uint32_t* foundID,
                        bool (*same)(const Record&, const Record&)) const
    {
        return FindMatchingRecord(
            candidate, kRecordSize,
            [same](const uint8_t* data, const uint8_t* candidateData) {
                // Copied: the held and given bytes need not be aligned for the struct.
                Record stored, given;
                std::memcpy(&stored, data, sizeof(stored));
                std::memcpy(&given, candidateData, sizeof(given));
                return same(stored, given);
            },
            foundID);
    }

    // Renumbers the references of a record being merged into another file:
    // `renumber(record, translate)` hands each reference to
    // `translate("TYPE", id)`. Nothing happens without a translator or a full record.
    template <typename Renumber>
    static void TranslateRecordIDs(MResource* resource, Renumber renumber)
    {
        MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
        if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
            resource->GetResourceLength() < kRecordSize)
            return;
        auto translate = [translator](const char (&type)[5], uint32_t& id) {
            id = translator->GetTranslatedResourceID(FourCharCode(type), id);
        };
        renumber(reinterpret_cast<Record*>(resource->GetResourceDataPointer()), translate);
    }

    // The status checks' count: `passes(record, index)` over every record
    // with data; the number passing through `count`, true when all pass.
    template <typename Passes>
    bool CountPassing(uint32_t* count, Passes passes) const
    {
        return StatusOfRecords(
            table.Count(), [this](uint32_t i) { return RecordAt(i); },
            [&passes](uint32_t i, const Record& r) { return passes(r, i); }, count);
    }

    std::array<Images, Capacity> images{};

private:
    const FamilyManagerTexts& texts;
};
