/*
 * Builds a map record in the host's order and writes it out in a chosen byte order. Make fills a
 * zeroed record and has SetLayerIDs derive the layer IDs from the map index, so index 7 gives
 * bottom layer 10007; Store then needs a buffer with room for the whole record.
 */
#include "MapRecord.h"

#include <cstdio>
#include <cstring>

namespace MapRecord {

namespace {

void CopyText(char (&field)[kTextSize], const char* text)
{
    // Clearing first leaves zeros behind a short text and makes a null text an empty one.
    std::memset(field, 0, kTextSize);
    if (text != nullptr)
        std::snprintf(field, kTextSize, "%s", text);
}

} // namespace

MapPropertiesResource Make(uint32_t mapIndex, const char* name, const char* description, const char* location,
                           const char* author, uint32_t horizontalNodes, uint32_t verticalNodes,
                           uint32_t triangleWidth, uint32_t triangleHeight)
{
    MapPropertiesResource record;
    std::memset(&record, 0, sizeof(record));
    record.header = VersionedRecordHeader::Make(kType);
    CopyText(record.name, name);
    CopyText(record.description, description);
    CopyText(record.location, location);
    CopyText(record.author, author);
    record.horizontalNodes = horizontalNodes;
    record.verticalNodes = verticalNodes;
    record.triangleWidth = triangleWidth;
    record.triangleHeight = triangleHeight;
    SetLayerIDs(&record, mapIndex);
    return record;
}

void SetLayerIDs(MapPropertiesResource* record, uint32_t mapIndex)
{
    for (uint32_t kind = 0; kind < kLayerKinds; kind++)
        record->layerIDs[kind] = LayerResourceID(static_cast<LayerKind>(kind), mapIndex);
}

void Store(const MapPropertiesResource& record, int byteOrder, void* data)
{
    const bool swap = byteOrder != ResourceLayout::HostByteOrder();
    // kOwnFields leaves out the header, which is written separately with the same swap flag.
    RecordLayout::Write(record, kOwnFields, swap, data);
    record.header.Write(data, swap);
}

} // namespace MapRecord
