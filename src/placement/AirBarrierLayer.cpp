/*
 * Keeps the air barrier placements of a layer, loads them from a resource and writes them back to
 * one. Loading checks the resource, resets the layer and adds the placements one by one; adding a
 * placement starts a live barrier in the pool and takes the placement's size from it. A placement
 * holds a pointer to a pool slot together with the start count it saw, which tells whether the
 * slot has since been reused. Placements marked kRemoved are erased by the trim that ends each
 * processing pass. InitializeLayer has to come first, as adding is refused until it has succeeded.
 */
#include "AirBarrierLayer.h"
#include "MapBarrierLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "AirBarrier.h"
#include "AirBarrierList.h"
#include "AirBarrierManager.h"
#include "Logger.h"
#include "MFile.h"
#include "PointLayerRecord.h"
#include "SingletonLookup.h"
#include "TextRenderer.h"
#include "VersionedRecordHeader.h"
#include "WorldTables.h"

using namespace AirBarrierLayerRecord;
using MapBarrierLayerRecord::Header;
using MapBarrierLayerRecord::kFirstUnwrittenKind;
using MapBarrierLayerRecord::kHeaderOffset;
using MapBarrierLayerRecord::kRecordsOffset;
using MapBarrierLayerRecord::kRemoved;

// The length check goes by the format's offset and the loader by this one, so the two must stay
// equal or placements would be read from the wrong place.
static_assert(kRecordsOffset == PlacementLayerRecord::kAirBarrier.recordsOffset);

namespace {

uint32_t Swapped(uint32_t word)
{
    return __builtin_bswap32(word);
}

} // namespace

bool AirBarrierLayer::InitializeLayer()
{
    TRACE_FUNCTION();
    // The lookups come before the clearing, so when one fails the old placements are still there.
    if (!ObtainSingleton(airBarrierManager, WorldTables::Records(tables, &WorldRecords::airBarriers),
                         "The AirBarrierManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(textRenderer, TextRenderer::textRenderer,
                         "The TextRenderer singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    // The live barriers the placements started are left to the pool.
    placements.clear();
    initialized = 1;
    return true;
}

bool AirBarrierLayer::InitializeLayerFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    if (!PointLayerRecord::ResourceReady(resource))
    {
        TRACE_FAILURE();
        return false;
    }
    const uint8_t* data = resource->GetResourceDataPointer();
    const uint32_t length = resource->GetResourceLength();
    bool swap = MFile::currentEndianness != MFile::hostEndianness;
    // A count that is implausible in the container's order says this one
    // record was written in the other order; that decides it for this record alone.
    if (length >= kHeaderOffset + 4)
    {
        // Copied out byte by byte because the data need not be aligned for a 32-bit read; the
        // length test above makes sure the four bytes exist.
        uint32_t stored = 0;
        std::memcpy(&stored, data + kHeaderOffset, 4);
        const uint32_t count = swap ? Swapped(stored) : stored;
        // The order is flipped only if the count is too large as read and plausible the other way
        // round. A count of 3 read in the wrong order gives 50331648, for instance. If neither
        // reading is plausible, the container's order stands.
        if (count > kMostPlausibleCount && (swap ? stored : Swapped(stored)) <= kMostPlausibleCount)
            swap = !swap;
    }
    uint32_t count = 0;
    // The header, the length and that the count fits the length, before any placement is read.
    if (!PlacementLayerRecord::Check(format, data, length, swap, &count))
    {
        TRACE_FAILURE();
        return false;
    }
    // Cleared only after the resource has passed its checks, so a bad resource leaves the current
    // layer usable, while a failed reset leaves it marked as not ready.
    initialized = 0;
    if (!InitializeLayer())
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    for (uint32_t i = 0; i < count; i++)
    {
        Placement record;
        const uint8_t* at = data + kRecordsOffset + size_t(i) * sizeof(Placement);
        if (!RecordLayout::Read(at, sizeof(Placement), PlacementLayout::kFields, swap, record))
            break;
        AddNewAirBarrierWithProperties(record.kindID, record.x, record.y, record.angle);
    }
    // Each placement was already processed when it was added; this pass gives those without a live
    // barrier another try.
    ProcessAirBarrierLayer();
    return true;
}

MResource* AirBarrierLayer::GetAirBarrierLayerResource(uint32_t resourceID, const char* description) const
{
    return GetLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

MResource* AirBarrierLayer::GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        TRACE_FAILURE();
        return nullptr;
    }
    const bool swap = byteOrder != ResourceLayout::HostByteOrder();
    uint32_t written = 0;
    // The limits start inverted, so the first written placement sets all four. With none written
    // they go into the header as they are: minimum 1000000000, maximum -1000000000.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const AirBarrierLayerAirBarrier& p : placements)
    {
        // The writing loop below must skip exactly the same kinds, because the buffer is sized
        // from this count; a difference would write past its end or leave blank records.
        if (p.kind >= kFirstUnwrittenKind)
            continue;
        written++;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Truncated toward zero, and within the words' range whatever a placement holds.
    auto word = [](double value) {
        // The clamp has to come before the cast, since converting a double outside the range of
        // int32_t is undefined. A value of -3.7 gives -3.
        return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
    };
    std::vector<uint8_t> bytes(kRecordsOffset + size_t(written) * sizeof(Placement), 0);
    VersionedRecordHeader::Make(format.type).Write(bytes.data(), swap);
    Header header{};
    header.count = written;
    header.minX = word(minX);
    header.maxX = word(maxX);
    header.minY = word(minY);
    header.maxY = word(maxY);
    header.tags[0] = FourCharCode("AIRB");
    header.tags[1] = FourCharCode("DATA");
    RecordLayout::Write(header, MapBarrierLayerRecord::HeaderLayout::kFields, swap, bytes.data() + kHeaderOffset);
    size_t at = kRecordsOffset;
    for (const AirBarrierLayerAirBarrier& p : placements)
    {
        if (p.kind >= kFirstUnwrittenKind)
            continue;
        Placement record{};
        record.kindID = p.kind;
        // Positions and angles are narrowed from double to float, so a saved layer can come back
        // with slightly different values.
        record.x = static_cast<float>(p.x);
        record.y = static_cast<float>(p.y);
        record.angle = static_cast<float>(p.angle);
        RecordLayout::Write(record, PlacementLayout::kFields, swap, bytes.data() + at);
        at += sizeof(Placement);
    }
    MResource* resource = PointLayerRecord::MakeResource(format.type, resourceID, description, bytes);
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

// Drops the pointer if the barrier is out of play or its slot has been started again. A placement
// that saw start 4 and now finds 5 is looking at another start's barrier, even though the slot is
// active. The check reads the slot itself, so the pool's memory must still exist.
void AirBarrierLayer::ForgetStaleBarrier(AirBarrierLayerAirBarrier& p)
{
    if (p.airBarrier != nullptr && (p.airBarrier->active == 0 || p.airBarrier->starts != p.airBarrierStart))
        p.airBarrier = nullptr;
}

double AirBarrierLayer::PostSpacing(const AirBarrierLayerAirBarrier& p)
{
    return p.airBarrier != nullptr ? p.airBarrier->PostSpacing() : 0.0;
}

// Resolves the kind, starts a barrier if the placement has none, and derives size and box from it.
// False means that the kind did not resolve; a barrier that could not be started still gives true.
bool AirBarrierLayer::StartAndPlace(AirBarrierLayerAirBarrier& p, bool logFailure)
{
    if (airBarrierManager == nullptr || !airBarrierManager->GetResourceIndex(p.kind, &p.resourceIndex))
    {
        p.airBarrier = nullptr;
        p.kind = kRemoved;
        return false;
    }
    // Must precede the null test: a stale pointer would prevent the start, and the code below
    // would then move a barrier that belongs to another placement.
    ForgetStaleBarrier(p);
    if (p.airBarrier == nullptr && airBarrierList != nullptr &&
        airBarrierList->StartAirBarrierWithResourceID(p.kind, p.x, p.y, p.angle, &p.airBarrier))
    {
        p.airBarrierStart = p.airBarrier->starts;
        p.airBarrier->awarenessOverride = 1;
    }
    if (p.airBarrier == nullptr && logFailure)
        LOG_MESSAGE("Failure creating a air barrier for the air barrier list.");
    if (p.airBarrier != nullptr)
    {
        AirBarrier& b = *p.airBarrier;
        // The extent is used for both width and height: with 100, half of it is 50 and the box
        // runs from x - 50 to x + 50.
        const double extent = b.Extent();
        p.halfWidth = p.halfHeight = 0.5 * extent;
        p.footprintWidth = p.footprintHeight = extent;
        b.SetPlacement(p.x, p.y, p.angle);
        b.awarenessOverride = 1;
    }
    else
    {
        // Without a live barrier the placement still gets a 64 by 64 footprint, so its box is not
        // empty.
        p.halfWidth = p.halfHeight = 32.0;
        p.footprintWidth = p.footprintHeight = 64.0;
    }
    p.boxMaxX = p.x + p.halfWidth;
    p.boxMinX = p.x - p.halfWidth;
    p.boxMaxY = p.y + p.halfHeight;
    p.boxMinY = p.y - p.halfHeight;
    return true;
}

void AirBarrierLayer::ProcessAirBarrierLayerAirBarrier(AirBarrierLayerAirBarrier* placement)
{
    TRACE_FUNCTION();
    if (placement != nullptr)
    {
        if (placement->kind == kRemoved)
            placement->airBarrier = nullptr;
        else
            StartAndPlace(*placement, true);
    }
    // If the placement is in the layer and marked kRemoved, this erases it, so the caller must not
    // use its pointer afterwards.
    TrimAirBarrierList();
}

void AirBarrierLayer::ProcessAirBarrierLayer()
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        TRACE_FAILURE();
        return;
    }
    if (placements.empty())
        return;
    // A barrier the pool has taken out of play since it was started (the
    // level start empties the pool) is no longer this placement's, and its
    // slot may go to another placement below: every such pointer is dropped
    // before anything starts.
    for (AirBarrierLayerAirBarrier& p : placements)
        ForgetStaleBarrier(p);
    for (AirBarrierLayerAirBarrier& p : placements)
        if (p.kind != kRemoved)
            StartAndPlace(p, false);
    TrimAirBarrierList();
}

bool AirBarrierLayer::AddNewAirBarrierWithProperties(uint32_t kind, double x, double y, double angle)
{
    if (initialized == 0)
        return false;
    AirBarrierLayerAirBarrier placement;
    placement.kind = kind;
    placement.x = x;
    placement.y = y;
    placement.angle = angle;
    // Processed before it joins the layer; one whose kind does not resolve
    // joins as none and goes with the next purge.
    ProcessAirBarrierLayerAirBarrier(&placement);
    AddNewAirBarrierToList(placement);
    return true;
}

void AirBarrierLayer::AddNewAirBarrierToList(const AirBarrierLayerAirBarrier& placement)
{
    TRACE_FUNCTION();
    placements.push_back(placement);
}

// Erases the placements marked kRemoved and makes the live barriers they still hold inactive. The
// pool is updated once after the loop, and only if such a barrier was found.
void AirBarrierLayer::TrimAirBarrierList()
{
    bool hadLive = false;
    for (auto p = placements.begin(); p != placements.end();)
    {
        if (p->kind != kRemoved)
        {
            ++p;
            continue;
        }
        // Without this check a reused slot would be switched off under the placement that now
        // holds it.
        ForgetStaleBarrier(*p);
        if (p->airBarrier != nullptr)
        {
            hadLive = true;
            if (p->airBarrier->state != AirBarrier::kInactive)
                p->airBarrier->state = AirBarrier::kInactive;
        }
        // erase returns the element that follows, so the iterator must not be advanced again here
        // or that element would be skipped.
        p = placements.erase(p);
    }
    if (hadLive && airBarrierList != nullptr)
        airBarrierList->Update();
}

void AirBarrierLayer::DeleteAllAirBarriers()
{
    // The live barriers are not stopped by this. To stop them too, mark the placements kRemoved
    // and let the trim erase them.
    placements.clear();
}

bool AirBarrierLayer::IsResourceIDUsed(uint32_t kind, uint32_t* count) const
{
    // This early return leaves `count` unwritten, so callers should set it to 0 before the call.
    if (initialized == 0 || placements.empty())
        return false;
    const auto n = static_cast<uint32_t>(
        std::count_if(placements.begin(), placements.end(), [kind](const auto& p) { return p.kind == kind; }));
    if (count != nullptr)
        *count = n;
    return n != 0;
}

uint32_t AirBarrierLayer::GetAirBarrierResourceID(const AirBarrierLayerAirBarrier* placement) const
{
    // kRemoved also answers for a null placement or a layer that is not ready, so the result alone
    // cannot tell these cases apart.
    return initialized != 0 && placement != nullptr ? placement->kind : kRemoved;
}

AirBarrierLayer::AirBarrierLayerAirBarrier* AirBarrierLayer::GetTailOfAirBarrierList()
{
    // The pointer leads into the layer's own storage and must not be used once that placement is
    // erased or the layer is cleared.
    return placements.empty() ? nullptr : &placements.back();
}
