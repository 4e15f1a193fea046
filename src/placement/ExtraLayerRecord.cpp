/*
 * Turns the bytes of a stored decoration layer into entries in world units and radians, and back.
 * Records vary in length, so both directions walk the data with a running offset that grows by the
 * colour's size only where a colour is present. Reading is all or nothing, while writing first
 * measures the layer and then fills a buffer of that size. Rotations are brought into one turn
 * before they are scaled to 16 bits.
 */
#include "ExtraLayerRecord.h"

#include <cmath>

#include "Logger.h"

namespace ExtraLayerRecord {

bool Read(const uint8_t* data, uint32_t length, std::vector<Entry>* out)
{
    PointLayerRecord::Header header;
    bool swap = false;
    if (!PointLayerRecord::ReadHeader(kType, "extra", data, length, sizeof(Record), &header, &swap))
        return false;
    // Entries gather here and reach the caller only at the end, so a resource that breaks off
    // leaves *out unchanged.
    std::vector<Entry> entries;
    entries.reserve(header.count);
    size_t at = sizeof(PointLayerRecord::Header);
    for (uint32_t i = 0; i < header.count; i++)
    {
        Record record;
        if (!RecordLayout::Read(data + at, length - at, kFields, swap, record))
        {
            LOG_FORMAT("The extra layer resource ends inside record %u of %u.", i, header.count);
            return false;
        }
        at += sizeof(Record);
        Entry entry;
        if ((record.spriteNumber & kColourFlag) != 0)
        {
            Colour colour;
            // Each successful read proves that its bytes exist before the offset moves past them,
            // so length - at cannot wrap below zero.
            if (!RecordLayout::Read(data + at, length - at, ColourLayout::kFields, swap, colour))
            {
                LOG_FORMAT("The extra layer resource ends inside the colour of record %u of %u.", i, header.count);
                return false;
            }
            at += sizeof(Colour);
            entry.red = colour.red, entry.green = colour.green, entry.blue = colour.blue, entry.alpha = colour.alpha;
        }
        entry.spriteNumber = record.spriteNumber & ~kColourFlag;
        entry.x = record.x, entry.y = record.y;
        entry.rotation = record.rotation / kRotationScale;
        entry.shadowX = record.shadowX, entry.shadowY = record.shadowY;
        entries.push_back(entry);
    }
    *out = std::move(entries);
    return true;
}

std::vector<uint8_t> Write(const std::vector<Entry>& entries, int byteOrder)
{
    const bool swap = byteOrder != ResourceLayout::HostByteOrder();
    PointLayerRecord::Extent extent;
    uint32_t count = 0;
    size_t recordBytes = 0;
    // This pass must skip the same entries and count the same colours as the writing loop below,
    // because the buffer is sized from it.
    for (const Entry& entry : entries)
        if (entry.spriteNumber <= kHighestNumber)
        {
            count++;
            recordBytes += sizeof(Record) + (entry.Plain() ? 0 : sizeof(Colour));
            extent.Add(entry.x, entry.y);
        }
    std::vector<uint8_t> bytes = PointLayerRecord::StartRecord(kType, count, extent, byteOrder, recordBytes);
    size_t at = sizeof(PointLayerRecord::Header);
    for (const Entry& entry : entries)
    {
        if (entry.spriteNumber > kHighestNumber)
            continue;
        Record record;
        // Numbers up to 9999 leave bit 15 free for the colour flag.
        record.spriteNumber = static_cast<uint16_t>(entry.spriteNumber | (entry.Plain() ? 0 : kColourFlag));
        record.x = PointLayerRecord::ToField(entry.x);
        record.y = PointLayerRecord::ToField(entry.y);
        // A rotation read from a record comes back through single precision
        // up to a few thousandths of a step below the step it was stored as;
        // a hundredth of a step keeps the cut from writing the step below.
        record.rotation = PointLayerRecord::ToField(
            NormalizedRotation(static_cast<float>(entry.rotation)) * kRotationScale + 0.01);
        record.shadowX = PointLayerRecord::ToField(entry.shadowX);
        record.shadowY = PointLayerRecord::ToField(entry.shadowY);
        RecordLayout::Write(record, kFields, swap, bytes.data() + at);
        at += sizeof(Record);
        if (!entry.Plain())
        {
            const Colour colour{entry.red, entry.green, entry.blue, entry.alpha};
            RecordLayout::Write(colour, ColourLayout::kFields, swap, bytes.data() + at);
            at += sizeof(Colour);
        }
    }
    return bytes;
}

float NormalizedRotation(float rotation)
{
    constexpr float kTurn = 6.2831855f;
    // Without this, fmod would turn infinity into NaN, and NaN would pass through both loops.
    if (!std::isfinite(rotation))
        return 0.0f;
    // Far outside one turn, the single-precision steps would never arrive.
    if (std::fabs(rotation) > 1000.0f * kTurn)
        rotation = std::fmod(rotation, kTurn);
    while (rotation >= kTurn)
        rotation = static_cast<float>(rotation - kTurn);
    while (rotation < 0.0f)
        rotation = static_cast<float>(rotation + kTurn);
    return rotation;
}

} // namespace ExtraLayerRecord
