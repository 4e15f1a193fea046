// The managers of records of one fixed size below the families' template (the
// sound categories, the music tracks): what each of them does the same way,
// once. A manager names itself, its record, whose type, size and ID range
// the record gives (kType, kSize, kFirstID, kLastID, kCapacity), the
// record's field table, whose first entry is the versioned header, and its
// words (FixedRecordKind); it keeps its own references and validation steps
// (UpdateExternalReferences and the one it hands the reader), its look-ups
// and its editing members.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "Logger.h"
#include "PropertiesReading.h"
#include "RecordLayout.h"
#include "ResourceManager.h"
#include "VersionedRecordHeader.h"

struct FixedRecordKind
{
    const char* className;     // "SoundCategoryManager"
    const char* capacityNoun;  // ends the table's set-up failure line
    const char* noun;          // the record checks' word ("sound category")
    const char* wrongSizeLine; // a record of the wrong size: its ID (%d), its length and the size (%u)
    // Any other length is wrong; otherwise only a shorter record is (an
    // older one is used as stored).
    bool exactSize;
    ReadingTexts reading;
};

template <class Manager, class Record, const auto& Fields>
class FixedRecordManager : public ResourceManager
{
public:
    static constexpr uint32_t kType = Record::kType;
    static constexpr uint32_t kFirstID = Record::kFirstID;
    static constexpr uint32_t kLastID = Record::kLastID;
    static constexpr uint32_t kCapacity = Record::kCapacity;

    explicit FixedRecordManager(const FixedRecordKind& kind) : kind(kind) {}

    // Refuses a second call and sets the table up.
    bool Initialize()
    {
        return InitializeBinding([] { return true; });
    }

    // Converts the record's own fields by the current byte order; false,
    // after the record check's log line, when it is missing or of the wrong size.
    bool FlipNecessaryBytes(uint32_t index)
    {
        uint8_t* data = CheckedRecord(index);
        return data != nullptr && FlipRecordFields(data, Record::kSize, OwnFields());
    }

    // The reader's upgrade step for a record older than the current version:
    // no older layout differs from the current one, so the record stays as
    // stored; false, after the record check's log line, when it is missing.
    bool UpdateRecordResource(uint32_t index) const { return CheckedRecord(index) != nullptr; }

    // Adds a record taken from another file under the first unused ID of the range.
    bool InitializeFromResource(MResource* resource, uint32_t* outID)
    {
        return AddResourceAtNextUnusedID(resource, kFirstID, outID);
    }

    // The record as stored: `record` (host order) converted to `byteOrder`
    // with the record's field table.
    static std::vector<uint8_t> MakeRecordData(const Record& record, int byteOrder)
    {
        std::vector<uint8_t> data(sizeof(record));
        RecordLayout::Write(record, Fields, byteOrder != ResourceLayout::HostByteOrder(), data.data());
        return data;
    }

    int32_t managerInitialized = 0;

protected:
    // The fields after the versioned header, which is converted when it is checked.
    static constexpr std::span<const ResourceLayout::LayoutField> OwnFields() { return std::span(Fields).subspan(1); }

    // Initialize, with `bind()` taking what the records name between the
    // refusal of a second call and the table's set-up; traced as "Initialize".
    template <typename Bind>
    bool InitializeBinding(Bind bind)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, "Initialize");
        if (!RefuseSecondSetUp(managerInitialized, kind.className) || !bind() ||
            !SetUpTable(Record::kType, kFirstID, kCapacity, kind.capacityNoun))
        {
            TRACE_FAILURE();
            return false;
        }
        managerInitialized = 1;
        return true;
    }

    // The reading pattern over the kind's range: every record exactly its
    // size, its own fields converted by the pattern, an older one only
    // checked, the manager's UpdateExternalReferences and `Validate` steps
    // after; traced under the name of the manager's reader (`traced`).
    template <auto Validate>
    bool ReadRecords(const char* traced, MResourceFile* file, ProgressCallback callback)
    {
        TraceScope orvexTraceScope_(__FILE__, __LINE__, traced);
        ResourceReadingHooks hooks;
        hooks.owner = static_cast<Manager*>(this);
        hooks.updateResource = [](void* owner, uint32_t index) {
            return static_cast<const FixedRecordManager&>(*static_cast<Manager*>(owner)).UpdateRecordResource(index);
        };
        hooks.updateExternalReferences = resource_hooks::TableHook<&Manager::UpdateExternalReferences>;
        hooks.validateResource = resource_hooks::IndexHook<Validate>;
        return ReadManagedResources(orvexTraceScope_, managerInitialized != 0, file,
                                    ManagerReadingRules(kFirstID, kLastID, Record::kSize, OwnFields(), false,
                                                        kind.reading),
                                    hooks, callback);
    }

    // The record at `index` for a per-record step; null after the check's log line.
    uint8_t* CheckedRecord(uint32_t index) const
    {
        return CheckedSizedRecord(index, kind.noun, Record::kSize, kind.exactSize, kind.wrongSizeLine);
    }

    // The record at `index`; null beyond the table or of the wrong size.
    Record* RecordAt(uint32_t index) const
    {
        return reinterpret_cast<Record*>(SizedRecordData(index, Record::kSize, kind.exactSize));
    }

    // A new record's start: zeroed, with the current versioned header of its type.
    static void StartRecord(Record* record)
    {
        std::memset(record, 0, sizeof(*record));
        const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType);
        std::memcpy(record->header, &header, sizeof(record->header));
    }

private:
    const FixedRecordKind& kind;
};
