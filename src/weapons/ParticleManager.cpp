#include "ParticleManager.h"

#include <cstring>
#include <new>
#include <vector>

#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "PropertiesReading.h"
#include "SpriteManager.h"

namespace {

using Record = ParticlePropertiesResource;
constexpr const char* kNoun = "particle";

} // namespace

const FamilyDescription<ParticlePropertiesResource> ParticleManager::kFamily{
    .name = "Particle", .noun = kNoun, .capacityNoun = "particles", .reportsMissingResource = true,
    .type = kType, .firstID = ParticleLayout::kFirstID, .lastID = ParticleLayout::kLastID,
    .fields = ParticleLayout::kFields, .ownFields = ParticleLayout::kOwnFields, .olderRecordsMayBeLonger = true,
    .validate = ValidateParticleRecord, .makeDefault = MakeDefaultParticleRecord, .same = SameParticleValues};

void ParticleManager::References(ReferenceWalk& walk, ParticlePropertiesResource& r, NoFamilyImages&) const
{
    // The sheet is only looked for: a particle looks its own up when it
    // starts. It is listed whatever it names; the child kind is listed by the
    // list step's walk down the chain, not here.
    walk.Sheet(r.imageID, true);
    walk(this, r.childParticleID, r.childParticleIndex, false, "Could not get index for primary particle ID %d.");
}

bool ParticleManager::UpdateParticleResource(uint32_t index)
{
    TRACE_FUNCTION();
    uint8_t* data = CheckedRecordData(index, kNoun, VersionedRecordHeader::kSize);
    if (data == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // The header is in host order here; the body still in the file's.
    VersionedRecordHeader header{};
    VersionedRecordHeader::Read(data, VersionedRecordHeader::kSize, false, &header);
    if (header.version != Record::kOlderVersion)
        return true;
    MResource* old = table[index];
    if (old->GetResourceLength() < Record::kOlderSize)
    {
        // Left short: the reader drops it rather than read past its end.
        LOG_FORMAT("The older particle resource %d is %d bytes, shorter than the %d bytes of its layout.",
                   static_cast<int>(old->GetResourceID()), static_cast<int>(old->GetResourceLength()),
                   static_cast<int>(Record::kOlderSize));
        TRACE_FAILURE();
        return false;
    }
    // The fields the older layout lacks, at their defaults and in the file's
    // byte order like the copied body, so the conversion that follows gives
    // the same values in either order.
    Record defaults;
    FillDefaultRecord(&defaults);
    uint8_t buffer[kRecordSize];
    RecordLayout::Write(defaults, ParticleLayout::kFields, MFile::currentEndianness != MFile::hostEndianness, buffer);
    std::memcpy(buffer, data, Record::kOlderSize);
    header.version = Record::kVersion;
    header.Write(buffer, false);

    const uint32_t id = old->GetResourceID();
    const MString description = old->GetResourceDescription();
    MResource* upgraded = new (std::nothrow) MResource();
    if (upgraded == nullptr || !upgraded->CreateResource(Record::kType, id, description.Data(), kRecordSize, buffer))
    {
        delete upgraded;
        LOG_FORMAT("Could not upgrade particle resource %d.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    DeleteResource(id, true);
    if (!AddResource(upgraded))
    {
        delete upgraded;
        TRACE_FAILURE();
        return false;
    }
    return true;
}

SpriteImage* ParticleManager::GetParticleImage(uint32_t index) const
{
    const Record* record = RecordAt(index);
    if (record == nullptr || spriteManager == nullptr)
        return nullptr;
    return spriteManager->GetSpriteFromResourceID(record->imageID);
}

void ParticleManager::AddResourceListInfo(uint32_t level, uint32_t particleID) const
{
    // The images of the kinds its particles spawn are needed as well: a kind
    // named only as a child would otherwise have no sheet in the level. Each
    // kind is listed from its own ID. The walk ends at a kind without a child
    // and at a child that is the first kind again; a chain that turns back on
    // itself elsewhere ends once it has been as long as the table.
    uint32_t id = particleID;
    uint32_t index = 0;
    for (uint32_t generation = 0; generation < table.Count(); generation++)
    {
        if (!ListReferences(level, id, kNoun) || !GetResourceIndex(id, &index))
            return;
        id = RecordAt(index)->childParticleID;
        if (id == particleID)
            return;
    }
}

bool ParticleManager::StatusParticlesHaveImages(uint32_t* count)
{
    return CountEntriesWithData(count, [this](uint32_t i) { return GetParticleImage(i) != nullptr; });
}
