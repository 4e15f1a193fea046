#include "MapBarrierLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "Logger.h"
#include "MFile.h"
#include "PointLayerRecord.h"
#include "MapBarrier.h"
#include "MapBarrierList.h"
#include "MapBarrierManager.h"
#include "SingletonLookup.h"
#include "TextRenderer.h"
#include "VersionedRecordHeader.h"
#include "WorldTables.h"

using namespace MapBarrierLayerRecord;

bool MapBarrierLayer::InitializeLayer()
{
    TRACE_FUNCTION();
    if (!ObtainSingleton(mapBarrierManager, WorldTables::Records(tables, &WorldRecords::mapBarriers),
                         "The MapBarrierManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(textRenderer, TextRenderer::textRenderer,
                         "The TextRenderer singleton pointer could not be obtained."))
        return false;
    // The live barriers the placements pointed to are left to the pool.
    placements.clear();
    initialized = 1;
    return true;
}

bool MapBarrierLayer::InitializeLayerFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    if (!PointLayerRecord::ResourceReady(resource))
    {
        TRACE_FAILURE();
        return false;
    }
    const uint8_t* data = resource->GetResourceDataPointer();
    const bool swap = MFile::currentEndianness != MFile::hostEndianness;
    const uint32_t length = resource->GetResourceLength();
    uint32_t count = 0;
    // The header, the length and that the count fits the length, before any placement is read.
    if (!PlacementLayerRecord::Check(format, data, length, swap, &count))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!InitializeLayer())
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    placements.reserve(count);
    for (uint32_t i = 0; i < count; i++)
    {
        Placement record;
        const uint8_t* at = data + kRecordsOffset + size_t(i) * sizeof(Placement);
        if (!RecordLayout::Read(at, sizeof(Placement), PlacementLayout::kFields, swap, record))
            break;
        // A placement that cannot start is dropped; the rest are read.
        AddNewMapBarrierWithProperties(record.kindID, record.x1, record.y1, record.x2, record.y2);
    }
    ProcessMapBarrierLayer();
    return true;
}

MResource* MapBarrierLayer::GetMapBarrierLayerResource(uint32_t resourceID, const char* description) const
{
    return GetLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

MResource* MapBarrierLayer::GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        LOG_MESSAGE("The map barrier layer is not initialized.");
        return nullptr;
    }
    const bool swap = byteOrder != ResourceLayout::HostByteOrder();
    uint32_t written = 0;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const MapBarrierLayerMapBarrier& p : placements)
    {
        if (p.kindID >= kFirstUnwrittenKind)
            continue;
        written++;
        minX = std::min({minX, p.x1, p.x2});
        maxX = std::max({maxX, p.x1, p.x2});
        minY = std::min({minY, p.y1, p.y2});
        maxY = std::max({maxY, p.y1, p.y2});
    }
    // Truncated toward zero, and within the words' range whatever a placement holds.
    auto word = [](double value) {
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
    RecordLayout::Write(header, HeaderLayout::kFields, swap, bytes.data() + kHeaderOffset);
    size_t at = kRecordsOffset;
    for (const MapBarrierLayerMapBarrier& p : placements)
    {
        if (p.kindID >= kFirstUnwrittenKind)
            continue;
        Placement record{};
        record.kindID = p.kindID;
        record.x1 = static_cast<float>(p.x1);
        record.y1 = static_cast<float>(p.y1);
        record.x2 = static_cast<float>(p.x2);
        record.y2 = static_cast<float>(p.y2);
        RecordLayout::Write(record, PlacementLayout::kFields, swap, bytes.data() + at);
        at += sizeof(Placement);
    }
    std::unique_ptr<MResource> resource(new (std::nothrow) MResource);
    if (!resource || !resource->CreateResource(format.type, resourceID, description,
                                               static_cast<uint32_t>(bytes.size()), bytes.data()))
    {
        LOG_MESSAGE("Could not create a new map barrier layer resource.");
        return nullptr;
    }
    return resource.release();
}

void MapBarrierLayer::ForgetStaleBarrier(MapBarrierLayerMapBarrier& p)
{
    if (p.live != nullptr && (p.live->active == 0 || p.live->starts != p.liveStart))
        p.live = nullptr;
}

bool MapBarrierLayer::StartAndPlace(MapBarrierLayerMapBarrier& p, bool logFailure)
{
    // A placement flagged for removal keeps its barrier until the trim
    // switches it off; forgetting it here would leave it in play.
    if (p.kindID == kRemoved)
        return false;
    if (mapBarrierManager == nullptr || !mapBarrierManager->GetResourceIndex(p.kindID, &p.kindIndex))
    {
        // The barrier already started for a kind that stopped resolving is
        // switched off with the placement's removal.
        p.kindID = kRemoved;
        LOG_MESSAGE("Map barrier index lookup failure.");
        return false;
    }
    ForgetStaleBarrier(p);
    // The pool is made by the first game, after the scenario load has set up
    // the first map's layer: until then no barrier can start, and none failed
    // to (the game's level build places them again).
    const bool poolReady = mapBarrierList != nullptr && mapBarrierList->listInitialized != 0;
    if (p.live == nullptr && poolReady &&
        mapBarrierList->StartMapBarrierWithResourceID(p.kindID, p.x1, p.y1, p.x2, p.y2, &p.live))
        p.liveStart = p.live->starts;
    if (p.live == nullptr)
    {
        if (logFailure && poolReady)
            LOG_MESSAGE("Failure creating a map barrier for the map barrier list.");
        // No barrier: extents of 64 x 64 around the segment's midpoint.
        p.centerX = (p.x1 + p.x2) / 2.0;
        p.centerY = (p.y1 + p.y2) / 2.0;
        p.halfWidth = p.halfHeight = 32.0;
        p.width = p.height = 64.0;
        p.minX = p.centerX - 32.0;
        p.maxX = p.centerX + 32.0;
        p.minY = p.centerY - 32.0;
        p.maxY = p.centerY + 32.0;
        return true;
    }
    MapBarrier& b = *p.live;
    b.SetEndPoints(p.x1, p.y1, p.x2, p.y2);
    b.RecomputeProperties();
    p.centerX = b.midX;
    p.centerY = b.midY;
    p.width = b.absDx;
    p.height = b.absDy;
    p.halfWidth = p.width / 2.0;
    p.halfHeight = p.height / 2.0;
    p.minX = b.minX;
    p.maxX = b.maxX;
    p.minY = b.minY;
    p.maxY = b.maxY;
    return true;
}

void MapBarrierLayer::ProcessMapBarrierLayerMapBarrier(MapBarrierLayerMapBarrier* placement)
{
    if (placement != nullptr)
        StartAndPlace(*placement, true);
    TrimMapBarrierList();
}

void MapBarrierLayer::ProcessMapBarrierLayer()
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        LOG_MESSAGE("The map barrier layer is not initialized.");
        return;
    }
    if (placements.empty())
        return;
    // A barrier the pool has switched off since it was started (the level
    // start empties the pool) is no longer this placement's, and its slot
    // may be handed to another placement below: every such pointer is
    // dropped before anything starts, and a new barrier is started for it.
    for (MapBarrierLayerMapBarrier& p : placements)
        ForgetStaleBarrier(p);
    for (MapBarrierLayerMapBarrier& p : placements)
        if (StartAndPlace(p, false) && p.live != nullptr)
            p.live->Activate();
    TrimMapBarrierList();
}

bool MapBarrierLayer::AddNewMapBarrierWithProperties(uint32_t kindID, double x1, double y1, double x2, double y2)
{
    if (initialized == 0)
        return false;
    MapBarrierLayerMapBarrier placement;
    placement.kindID = kindID;
    placement.x1 = x1;
    placement.y1 = y1;
    placement.x2 = x2;
    placement.y2 = y2;
    // Processed before it joins the layer: a kind that does not resolve never does.
    if (!StartAndPlace(placement, true))
    {
        if (placement.live != nullptr)
            placement.live->active = placement.live->activated = 0;
        return true;
    }
    AddNewMapBarrierToList(placement);
    return true;
}

void MapBarrierLayer::Update(double, double)
{
    for (MapBarrierLayerMapBarrier& p : placements)
    {
        ForgetStaleBarrier(p);
        if (p.live == nullptr)
        {
            LOG_ASSERT("The map barrier placement has no live barrier.");
            continue;
        }
        p.live->Update();
    }
}

void MapBarrierLayer::TrimMapBarrierList()
{
    bool hadLive = false;
    auto removed = [&hadLive](MapBarrierLayerMapBarrier& p) {
        if (p.kindID != kRemoved)
            return false;
        if (p.live != nullptr)
        {
            hadLive = true;
            if (p.live->active != 0)
            {
                p.live->active = p.live->activated = 0;
                p.live->objectActive = false;
            }
        }
        return true;
    };
    placements.erase(std::remove_if(placements.begin(), placements.end(), removed), placements.end());
    if (hadLive && mapBarrierList != nullptr)
        mapBarrierList->Update();
}

void MapBarrierLayer::DeleteAllMapBarriers()
{
    placements.clear();
}

bool MapBarrierLayer::IsResourceIDUsed(uint32_t kindID, uint32_t* uses) const
{
    const auto n = static_cast<uint32_t>(
        std::count_if(placements.begin(), placements.end(), [kindID](const auto& p) { return p.kindID == kindID; }));
    if (uses != nullptr)
        *uses = n;
    return n != 0;
}
