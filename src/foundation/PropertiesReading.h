#pragma once

#include <cstdint>
#include <span>

#include "Logger.h"
#include "PropertiesReferences.h"
#include "ResourceManager.h"
#include "VersionedRecordHeader.h"

// The reading description shared by the properties managers (particles,
// debris, explosions, projectiles): a record of fixed size whose own fields
// the reading pattern converts by the field table, an older record used as
// stored (so it may be longer), and the manager's own three texts. Each
// manager is then its field table plus its rules and hooks.
inline ResourceReadingRules PropertiesReadingRules(uint32_t firstID, uint32_t lastID, uint32_t currentVersion,
                                                   uint32_t recordSize,
                                                   std::span<const ResourceLayout::LayoutField> bodyFields,
                                                   const char* notInitializedMessage, const char* loadFailureMessage,
                                                   const char* externalReferencesMessage)
{
    ResourceReadingRules rules;
    rules.firstID = firstID;
    rules.lastID = lastID;
    rules.currentVersion = currentVersion;
    rules.recordSize = recordSize;
    rules.olderRecordsMayBeLonger = true;
    rules.fields = bodyFields;
    rules.notInitializedMessage = notInitializedMessage;
    rules.loadFailureMessage = loadFailureMessage;
    rules.externalReferencesMessage = externalReferencesMessage;
    return rules;
}

// The three texts naming a manager's kind in the reading pattern.
struct ReadingTexts
{
    const char* notInitialized;
    const char* loadFailure;
    const char* externalReferences;
};

// The reading description of a manager outside the properties families:
// records of exactly `recordSize` bytes (0: of any length) unless
// `olderRecordsMayBeLonger`, the current versioned header, and the given
// own fields converted by the pattern (none: the manager's conversion hook does it).
inline ResourceReadingRules ManagerReadingRules(uint32_t firstID, uint32_t lastID, uint32_t recordSize,
                                                std::span<const ResourceLayout::LayoutField> ownFields,
                                                bool olderRecordsMayBeLonger, const ReadingTexts& texts)
{
    ResourceReadingRules rules =
        PropertiesReadingRules(firstID, lastID, VersionedRecordHeader::kCurrentVersion, recordSize, ownFields,
                               texts.notInitialized, texts.loadFailure, texts.externalReferences);
    rules.olderRecordsMayBeLonger = olderRecordsMayBeLonger;
    return rules;
}

// A manager's hooks from its member steps (upgrade, byte order, external
// references, validation); a step given as nullptr is left out.
template <auto UpdateResource, auto FlipNecessaryBytes, auto UpdateExternalReferences, auto ValidateResource,
          class Manager>
ResourceReadingHooks ManagerReadingHooks(Manager* manager)
{
    ResourceReadingHooks hooks;
    hooks.owner = manager;
    hooks.updateResource = resource_hooks::IndexHook<UpdateResource>;
    if constexpr (FlipNecessaryBytes != nullptr)
        hooks.flipNecessaryBytes = resource_hooks::IndexHook<FlipNecessaryBytes>;
    hooks.updateExternalReferences = resource_hooks::TableHook<UpdateExternalReferences>;
    if constexpr (ValidateResource != nullptr)
        hooks.validateResource = resource_hooks::IndexHook<ValidateResource>;
    return hooks;
}

// A properties manager's hooks: byte order is left to the field table.
template <auto UpdateResource, auto UpdateExternalReferences, auto ValidateResource, class Manager>
ResourceReadingHooks PropertiesReadingHooks(Manager* manager)
{
    return ManagerReadingHooks<UpdateResource, nullptr, UpdateExternalReferences, ValidateResource>(manager);
}

// Converts the body fields of the record at `index` by the current byte
// order; false (after the record check's log line) when it is missing or short.
inline bool FlipPropertiesRecord(const ResourceManager& manager, uint32_t index, const char* noun, uint32_t recordSize,
                                 std::span<const ResourceLayout::LayoutField> bodyFields)
{
    uint8_t* data = manager.CheckedRecordData(index, noun, recordSize);
    if (data == nullptr)
        return false;
    return ResourceManager::FlipRecordFields(data, recordSize, bodyFields);
}

// Looks a referenced record's ID up in `manager` and stores its index in
// `slot`, as properties_references::Resolve does: kNoResource and false
// (logged with `message`, one %d for the ID) when a named record is missing;
// a reference to none is complete and looked up nowhere.
inline bool ResolvePropertiesReference(const ResourceManager* manager, uint32_t id, uint32_t& slot,
                                       const char* message)
{
    static_assert(ResourceManager::kNoResource == properties_references::kNone);
    return properties_references::Resolve(manager, id, &slot, message);
}

// An editor's status check over a manager's `count` records: `record(i)` gives
// the record at i (null when it has no data, which is passed over) and
// `passes(i, record)` tests it. Stores how many passed through `passedOut`
// (when not null); true when every record with data passed (also when none).
template <typename RecordAt, typename Passes>
bool StatusOfRecords(uint32_t count, RecordAt record, Passes passes, uint32_t* passedOut)
{
    uint32_t passed = 0, withData = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        const auto* r = record(i);
        if (r == nullptr)
            continue;
        withData++;
        if (passes(i, *r))
            passed++;
    }
    if (passedOut != nullptr)
        *passedOut = passed;
    return passed == withData;
}
