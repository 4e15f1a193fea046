/*
 * Keeps the ground unit placements of a map, reads them from and writes them to a layer resource,
 * and ties each placement to a live unit from the unit pool. Loading checks the resource,
 * initializes the layer, adds the records one by one and then processes the whole layer.
 * Processing resolves a placement's kind, starts a unit if it has none, and updates its bounds. A
 * kind that does not resolve is set to kCleared, and the trim later erases such placements and
 * takes their units out of play. Unit pointers can outlive the unit they were meant for, so they
 * are checked before use.
 */
#include "GroundUnitLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "GroundUnit.h"
#include "GroundUnitList.h"
#include "GroundUnitManager.h"
#include "Logger.h"
#include "MFile.h"
#include "PointLayerRecord.h"
#include "SingletonLookup.h"
#include "TextRenderer.h"
#include "WorldTables.h"

using namespace GroundUnitLayerRecord;

namespace {

// A stored box value: truncated toward zero and held within the word.
int32_t ToWord(double value)
{
    // The test t == t fails only for NaN, which gives the lowest value together with anything too
    // small. Examples: -3.7 becomes -3, and 3e9 becomes 2147483647. Converting an out-of-range
    // double directly would be undefined.
    const double t = std::trunc(value);
    if (!(t == t) || t <= -2147483648.0)
        return INT32_MIN;
    return t >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(t);
}

} // namespace

// The lookups come first, so a failure leaves the placements and the initialized flag as they
// were.
bool GroundUnitLayer::InitializeLayer()
{
    TRACE_FUNCTION();
    if (!ObtainSingleton(groundUnitManager, WorldTables::Records(tables, &WorldRecords::groundUnits),
                         "The GroundUnitManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(textRenderer, TextRenderer::textRenderer,
                         "The TextRenderer singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    // The live units the placements pointed to are left to the pool.
    placements.clear();
    initialized = 1;
    return true;
}

bool GroundUnitLayer::InitializeLayerFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    // A resource that is not ready leaves the present layer intact. The later failures come after
    // the clearing below and leave it empty and uninitialized.
    if (!PointLayerRecord::ResourceReady(resource))
    {
        TRACE_FAILURE();
        return false;
    }
    const uint8_t* data = resource->GetResourceDataPointer();
    placements.clear();
    initialized = 0;
    const uint32_t length = resource->GetResourceLength();
    if (length < sizeof(Header))
    {
        LOG_FORMAT("The ground unit layer resource of %d bytes is shorter than its header.", static_cast<int>(length));
        TRACE_FAILURE();
        return false;
    }
    // A count that reads above 0xFFFF was written in the other byte order,
    // which then holds for the rest of the process's reading.
    uint32_t stored = 0;
    // The count is copied out in host order, without assuming that it is aligned. A count from 1
    // to 65535 in the other order has its nonzero half on top: 5 reads as 0x05000000, so the two
    // orders cannot be confused within that range.
    std::memcpy(&stored, data + offsetof(Header, count), sizeof stored);
    if (stored > 0xFFFF)
        MFile::currentEndianness = MFile::hostEndianness == MFile::kBigEndian ? MFile::kLittleEndian : MFile::kBigEndian;
    const bool swap = stored > 0xFFFF;
    Header header;
    RecordLayout::Read(data, length, HeaderLayout::kFields, swap, header);
    VersionedRecordHeader version;
    VersionedRecordHeader::Read(data, length, swap, &version);
    if (!version.IsValidFor(kType))
        LOG_MESSAGE("The ground unit layer resource header does not name its type; it is read anyway.");
    // 64-bit arithmetic: a count near 2^32 must not wrap into a small size.
    if (uint64_t(kRecordsOffset) + uint64_t(header.count) * sizeof(Placement) > length)
    {
        LOG_FORMAT("The ground unit layer resource counts %u records, more than its %d bytes hold.", header.count,
                   static_cast<int>(length));
        TRACE_FAILURE();
        return false;
    }
    // Must precede the adding: initialized was set to 0 above, and AddNewGroundUnitWithProperties
    // refuses to work until it is 1 again.
    if (!InitializeLayer())
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    for (uint32_t i = 0; i < header.count; i++)
    {
        Placement record;
        const uint8_t* at = data + kRecordsOffset + size_t(i) * sizeof(Placement);
        RecordLayout::Read(at, sizeof(Placement), PlacementLayout::kFields, swap, record);
        // A placement that cannot start is dropped; the rest are read.
        AddNewGroundUnitWithProperties(record.kind, record.x, record.y, record.bearing, record.angle, record.length,
                                       record.height);
    }
    // Adding a record trims before that record joins the list, so a last record that did not
    // resolve is still there and goes with this pass.
    ProcessGroundUnitLayer();
    return true;
}

MResource* GroundUnitLayer::GetGroundUnitLayerResource(uint32_t resourceID, const char* description) const
{
    return GetLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

MResource* GroundUnitLayer::GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        TRACE_FAILURE();
        return nullptr;
    }
    const bool swap = byteOrder != ResourceLayout::HostByteOrder();
    uint32_t written = 0;
    // With nothing to write these start values stay, and the stored box is inverted, its minimum
    // 1000000000 above its maximum -1000000000. Both fit the 32-bit fields.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const GroundUnitLayerGroundUnit& p : placements)
    {
        // Must match the test in the writing loop below, since the buffer size and the stored
        // count come from this pass.
        if (p.kind >= kFirstUnwrittenKind)
            continue;
        written++;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    std::vector<uint8_t> bytes(kRecordsOffset + size_t(written) * sizeof(Placement), 0);
    Header header{};
    const VersionedRecordHeader stamp = VersionedRecordHeader::Make(kType);
    static_assert(sizeof stamp == sizeof header.versionWords);
    std::memcpy(header.versionWords, &stamp, sizeof stamp);
    header.count = written;
    header.minX = ToWord(minX);
    header.maxX = ToWord(maxX);
    header.minY = ToWord(minY);
    header.maxY = ToWord(maxY);
    header.tags[0] = FourCharCode("GRND");
    header.tags[1] = FourCharCode("DATA");
    RecordLayout::Write(header, HeaderLayout::kFields, swap, bytes.data());
    size_t at = kRecordsOffset;
    for (const GroundUnitLayerGroundUnit& p : placements)
    {
        if (p.kind >= kFirstUnwrittenKind)
            continue;
        Placement record{};
        record.kind = p.kind;
        // The layer works in double but stores single precision, so a saved and reloaded placement
        // can differ by that rounding.
        record.x = static_cast<float>(p.x);
        record.y = static_cast<float>(p.y);
        record.bearing = static_cast<float>(p.bearing);
        record.angle = static_cast<float>(p.angle);
        record.length = static_cast<float>(p.length);
        record.height = static_cast<float>(p.height);
        RecordLayout::Write(record, PlacementLayout::kFields, swap, bytes.data() + at);
        at += sizeof(Placement);
    }
    MResource* resource = PointLayerRecord::MakeResource(kType, resourceID, description, bytes);
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

void GroundUnitLayer::ForgetStaleUnit(GroundUnitLayerGroundUnit& node)
{
    // An active unit is not proof enough, because the pool may have handed the slot to someone
    // else. If the unit was noted with a starts value of 4 and now shows 5, it is a different unit
    // and the pointer is dropped.
    if (node.groundUnit != nullptr && (node.groundUnit->active == 0 || node.groundUnit->starts != node.unitStart))
        node.groundUnit = nullptr;
}

uint32_t GroundUnitLayer::PathTypeOf(const GroundUnitLayerGroundUnit& node) const
{
    // Reports 0 also when the placement has no unit, so a caller cannot tell the two cases apart
    // by the value.
    return node.groundUnit != nullptr ? node.groundUnit->motion.pathType : 0;
}

// False means that the placement is cleared and due for the trim. True means only that the kind
// resolved: if the unit could not be started, the placement stays without one, and the next
// processing tries again.
bool GroundUnitLayer::ResolveAndStart(GroundUnitLayerGroundUnit& node)
{
    if (node.kind == kCleared)
        return false;
    if (groundUnitManager == nullptr || !groundUnitManager->GetResourceIndex(node.kind, &node.resourceIndex))
    {
        // The unit already started for a kind that stopped resolving leaves
        // play with the placement's removal.
        node.kind = kCleared;
        LOG_MESSAGE("Ground unit index lookup failure.");
        return false;
    }
    // Dropping a stale pointer first lets the placement get a new unit, while one that is still
    // its own is kept and not started twice.
    ForgetStaleUnit(node);
    if (node.groundUnit == nullptr && groundUnitList != nullptr)
    {
        if (groundUnitList->StartGroundUnitWithResourceID(node.kind, node.x, node.y, node.bearing, node.length,
                                                          node.height, node.angle, &node.groundUnit) &&
            node.groundUnit != nullptr)
        {
            // Noted at once, because ForgetStaleUnit compares against this value from now on.
            node.unitStart = node.groundUnit->starts;
            node.groundUnit->awarenessOverride = 1;
        }
        else
        {
            node.groundUnit = nullptr;
            LOG_MESSAGE("Failure creating a ground unit for the ground unit list.");
        }
    }
    return true;
}

void GroundUnitLayer::SetFootprint(GroundUnitLayerGroundUnit& node) const
{
    if (node.groundUnit != nullptr)
    {
        // The collision radius is used as the full side of the square: a value of 48 gives half
        // sizes of 24 and a box 48 across. Without a unit the box is 64 across, so the placement
        // still has an area.
        const double extent = node.groundUnit->collisionRadius;
        node.halfWidth = node.halfHeight = 0.5 * extent;
        node.footprintWidth = node.footprintHeight = extent;
    }
    else
    {
        node.halfWidth = node.halfHeight = 32.0;
        node.footprintWidth = node.footprintHeight = 64.0;
    }
    node.boxMinX = node.x - node.halfWidth;
    node.boxMaxX = node.x + node.halfWidth;
    node.boxMinY = node.y - node.halfHeight;
    node.boxMaxY = node.y + node.halfHeight;
}

void GroundUnitLayer::WritePosition(GroundUnitLayerGroundUnit& node) const
{
    // Needs a unit; the callers check for one. The origin is written with the position, so both
    // name the placement's point.
    GroundUnit& unit = *node.groundUnit;
    unit.x = unit.originX = node.x;
    unit.y = unit.originY = node.y;
    unit.placementHeading = node.bearing;
    unit.awarenessOverride = 1;
}

void GroundUnitLayer::WritePath(GroundUnitLayerGroundUnit& node) const
{
    GroundUnit& unit = *node.groundUnit;
    unit.pathAngle = node.angle;
    unit.pathLength = node.length;
    // Computed first with the new angle and length but the previous width, then again once the
    // width is set, so the final result rests on the three new values.
    unit.ComputeMotionParameters();
    unit.pathWidth = node.height;
    unit.ComputeMotionParameters();
}

void GroundUnitLayer::ProcessGroundUnitLayerGroundUnit(GroundUnitLayerGroundUnit* node)
{
    // Editing one placement pushes its path as well as its position to a running unit. The trim
    // that follows erases a listed placement whose kind did not resolve, so the caller's pointer
    // may then no longer be valid.
    if (node != nullptr && ResolveAndStart(*node))
    {
        if (node->groundUnit != nullptr)
        {
            WritePosition(*node);
            WritePath(*node);
        }
        SetFootprint(*node);
    }
    TrimGroundUnitList();
}

void GroundUnitLayer::ProcessGroundUnitLayer()
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        TRACE_FAILURE();
        return;
    }
    if (placements.empty())
        return;
    // A unit the pool has taken out of play since it was started (the level
    // start empties the pool) is no longer this placement's, and its slot may
    // be handed to another placement below: every such pointer is dropped
    // before anything starts.
    for (GroundUnitLayerGroundUnit& node : placements)
        ForgetStaleUnit(node);
    for (GroundUnitLayerGroundUnit& node : placements)
    {
        if (!ResolveAndStart(node))
            continue;
        // Only the position is written here. A unit started just above received its path values at
        // the start, and one already running keeps the path it has.
        if (node.groundUnit != nullptr)
            WritePosition(node);
        SetFootprint(node);
    }
    TrimGroundUnitList();
}

bool GroundUnitLayer::AddNewGroundUnitWithProperties(uint32_t kind, double x, double y, double bearing, double angle,
                                                     double length, double height)
{
    if (initialized == 0)
        return false;
    GroundUnitLayerGroundUnit node;
    node.kind = kind;
    node.x = x;
    node.y = y;
    node.bearing = bearing;
    node.angle = angle;
    node.length = length;
    node.height = height;
    // Processed before it joins the layer; one whose kind does not resolve
    // joins as cleared and goes with the next purge.
    ProcessGroundUnitLayerGroundUnit(&node);
    AddNewGroundUnitToList(node);
    return true;
}

void GroundUnitLayer::TrimGroundUnitList()
{
    bool hadUnit = false;
    for (auto it = placements.begin(); it != placements.end();)
    {
        if (it->kind != kCleared)
        {
            ++it;
            continue;
        }
        // Without this check the lines below could switch off a unit that by now belongs to
        // another placement.
        ForgetStaleUnit(*it);
        if (GroundUnit* unit = it->groundUnit)
        {
            hadUnit = true;
            unit->active = unit->alive = 0;
            unit->state = GroundUnit::kInactive;
            unit->objectActive = false;
        }
        // erase returns the following element, so the iterator is advanced by hand only for
        // placements that stay.
        it = placements.erase(it);
    }
    // The pool's update unlinks the units taken out of play (and moves every
    // live unit one step, as the layer's editing expects).
    if (hadUnit && groundUnitList != nullptr)
        groundUnitList->Update();
}

void GroundUnitLayer::DeleteAllGroundUnits()
{
    // Unlike the trim, this does not switch off the units of the placements it drops.
    placements.clear();
}

bool GroundUnitLayer::IsResourceIDUsed(uint32_t kind, uint32_t* count) const
{
    // On this path *count is not written, whereas a search that finds nothing sets it to 0. A
    // caller that reads the count should preset it.
    if (initialized == 0 || placements.empty())
        return false;
    const auto n = static_cast<uint32_t>(
        std::count_if(placements.begin(), placements.end(), [kind](const auto& p) { return p.kind == kind; }));
    if (count != nullptr)
        *count = n;
    return n != 0;
}
