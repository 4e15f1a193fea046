// The placement layers' headers and records as a big-endian machine stores
// them, written by hand from their documented layouts and read the way the
// layers read them (the layer managers keep the stored bytes; each layer
// converts its header and its records when it is set up from them): every
// number comes out in host order, field by field, the reserved and colour
// bytes as stored.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

#include "AirBarrierLayer.h"
#include "AmbientSoundLayer.h"
#include "BossLayer.h"
#include "ExtraLayer.h"
#include "GroundUnitLayer.h"
#include "StoredRecordCheck.h"
#include "MapBarrierLayer.h"
#include "MFile.h"
#include "ParticleLayer.h"
#include "PointLayerRecord.h"
#include "SavedGlobals.h"

namespace {

using K = stored_record::Kind;
using Stored = stored_record::StoredRecord;

constexpr bool kForeignHost = ResourceLayout::HostByteOrder() != ResourceLayout::kBigEndian;

// The header of the layers whose records start at 564: the versioned
// header, the count, the box of the placements and the two tags.
Stored LongHeader(const char* type, const char* tag)
{
    Stored r(564, {STORED_RECORD_HEADER_AT(0, type, "\x01\x01\x01\x01"),
                   {32, 5, K::Word, "count, minX, maxX, minY, maxY"}, {52, 504, K::Text, "reserved"},
                   {556, 2, K::Word, "tag, dataTag"}});
    r.Word(32, 2).Word(36, static_cast<uint32_t>(-1200)).Word(44, static_cast<uint32_t>(-700));
    r.Word(556, stored_record::TagWord(tag)).Word(560, stored_record::TagWord("DATA"));
    return r;
}

// The header of the layers whose records start at 96.
Stored ShortHeader(const char* type)
{
    Stored r(96, {STORED_RECORD_HEADER_AT(0, type, "\x01\x01\x01\x01"),
                  {32, 5, K::Word, "count, minX, maxX, minY, maxY"}, {52, 36, K::Text, "reserved"},
                  {88, 2, K::Word, "tag, dataTag"}});
    r.Word(32, 2).Word(36, static_cast<uint32_t>(-1200)).Word(44, static_cast<uint32_t>(-700));
    r.Text(52, "");  // zero words
    r.Word(88, stored_record::TagWord("XTRA")).Word(92, stored_record::TagWord("DATA"));
    return r;
}

// Reads `bytes` as the layer does; the host-order record, or nothing.
using Reader = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& bytes)>;

template <class Record>
std::vector<uint8_t> HostBytes(const Record& record)
{
    const auto* at = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(at, at + sizeof(Record));
}

// Through the record reader with a table of the layer's.
template <class Record>
Reader ByTable(std::span<const ResourceLayout::LayoutField> fields)
{
    return [fields](const std::vector<uint8_t>& bytes) {
        Record record{};
        if (!RecordLayout::Read(bytes.data(), bytes.size(), fields, kForeignHost, record))
            return std::vector<uint8_t>();
        return HostBytes(record);
    };
}

// Through the header reader of the layers of points (particles, ambient
// sounds, decorations), which also checks the count against the length.
Reader PointHeader(const char* type, const char* word, uint32_t recordSize)
{
    return [type, word, recordSize](const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> data = bytes;
        data.resize(bytes.size() + 2 * recordSize);
        PointLayerRecord::Header header{};
        bool swap = false;
        if (!PointLayerRecord::ReadHeader(stored_record::TagWord(type), word, data.data(),
                                          static_cast<uint32_t>(data.size()), recordSize, &header, &swap) ||
            swap != kForeignHost)
            return std::vector<uint8_t>();
        return HostBytes(header);
    };
}

// The map and air barrier layers: the versioned header, then their header.
std::vector<uint8_t> BarrierHeader(const std::vector<uint8_t>& bytes)
{
    VersionedRecordHeader version{};
    MapBarrierLayerRecord::Header header{};
    if (!VersionedRecordHeader::Read(bytes.data(), static_cast<uint32_t>(bytes.size()), kForeignHost, &version) ||
        !RecordLayout::Read(bytes.data() + 32, bytes.size() - 32, MapBarrierLayerRecord::kHeaderFields, kForeignHost,
                            header))
        return {};
    std::vector<uint8_t> host = HostBytes(version);
    const std::vector<uint8_t> rest = HostBytes(header);
    host.insert(host.end(), rest.begin(), rest.end());
    return host;
}

Stored BossLayer()
{
    std::vector<stored_record::Field> layout = {STORED_RECORD_HEADER_AT(0, "LYRO", "\x01\x01\x01\x01")};
    const char* names[6] = {"ground boss", "air boss", "snake boss", "rogue", "extra ground boss", "teleporter"};
    uint32_t at = 32;
    for (uint32_t block = 0; block < 6; ++block)
    {
        const uint32_t slots = block == 5 ? 32 : 8;
        layout.insert(layout.end(), {{at, 1, K::Word, names[block]}, {at + 4, slots, K::Word, names[block]},
                                     {at + 4 + 4 * slots, slots, K::Float, names[block]},
                                     {at + 4 + 8 * slots, slots, K::Float, names[block]}});
        at += 4 + 12 * slots;
    }
    layout.push_back({920, 536, K::Text, "reserved"});
    Stored r(1456, layout);
    return r;
}

TEST(PlacementByteOrder, LayerHeadersAndRecordsComeOutInHostOrder)
{
    SavedGlobals saved{MFile::currentEndianness};
    const struct
    {
        const char* name;
        Stored stored;
        Reader read;
    } cases[] = {
        {"ground unit layer header", LongHeader("LYRG", "GRND"),
         ByTable<GroundUnitLayerRecord::Header>(GroundUnitLayerRecord::kHeaderFields)},
        {"ground unit placement",
         Stored(152, {{0, 1, K::Word, "kind"}, {4, 6, K::Float, "x, y, bearing, angle, length, height"},
                      {28, 124, K::Text, "reserved"}}),
         ByTable<GroundUnitLayerRecord::Placement>(GroundUnitLayerRecord::PlacementLayout::kFields)},
        {"air barrier layer header", LongHeader("LYRR", "AIRB"), BarrierHeader},
        {"air barrier placement",
         Stored(144, {{0, 1, K::Word, "kind"}, {4, 3, K::Float, "x, y, angle"}, {16, 128, K::Text, "reserved"}}),
         ByTable<AirBarrierLayerRecord::Placement>(AirBarrierLayerRecord::PlacementLayout::kFields)},
        {"map barrier layer header", LongHeader("LYRM", "AIRB"), BarrierHeader},
        {"map barrier placement",
         Stored(148, {{0, 1, K::Word, "kind"}, {4, 4, K::Float, "x1, y1, x2, y2"}, {20, 128, K::Text, "reserved"}}),
         ByTable<MapBarrierLayerRecord::Placement>(MapBarrierLayerRecord::kPlacementFields)},
        {"particle layer header", ShortHeader("LYRP"), PointHeader("LYRP", "particle", 24)},
        {"particle emitter", Stored(24, {{0, 4, K::Half, "kind, x, y, rate"}, {8, 16, K::Text, "reserved"}}),
         ByTable<ParticleLayerRecord::Record>(ParticleLayerRecord::kFields)},
        {"ambient sound layer header", ShortHeader("LYRS"), PointHeader("LYRS", "ambient sound", 26)},
        {"ambient sound emitter",
         Stored(26, {{0, 5, K::Half, "sound, x, y, volume, strength"}, {10, 16, K::Text, "reserved"}}),
         ByTable<AmbientSoundLayerRecord::Record>(AmbientSoundLayerRecord::kFields)},
        {"decoration layer header", ShortHeader("LYRX"), PointHeader("LYRX", "extra", 12)},
        {"decoration", Stored(12, {{0, 6, K::Half, "spriteNumber, x, y, rotation, shadowX, shadowY"}}),
         ByTable<ExtraLayerRecord::Record>(ExtraLayerRecord::kFields)},
        {"decoration colour", Stored(4, {{0, 4, K::Text, "red, green, blue, alpha"}}),
         ByTable<ExtraLayerRecord::Colour>(ExtraLayerRecord::ColourLayout::kFields)},
        {"boss layer", BossLayer(), ByTable<BossLayerRecord::Record>(BossLayerRecord::kFields)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> host = c.read(c.stored.Bytes());
        ASSERT_EQ(host.size(), c.stored.Size());
        c.stored.ExpectRead(host.data(), host.size());
    }
}

} // namespace
