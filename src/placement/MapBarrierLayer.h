// The map barrier layer ('LYRM') of the current map: wall segments, each of
// one map barrier kind and given by its two end points, that become live
// barriers of the map barrier pool for the level.
//
// Setting the layer up from a stored record starts a live barrier for every
// placement whose kind resolves (a placement whose kind does not is dropped
// with a log line); the level start processes the layer once more after the
// collision field is set up, which places and activates every live barrier.
// The placements are kept while a map is set up, never added during play.
//
// The stored record is described in MapBarrierLayerRecord.h. Its length and
// count are checked before any placement is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MResource.h"
#include "MapBarrierLayerRecord.h"
#include "PlacementLayer.h"

struct ViewTransform;

class MapBarrier;
class MapBarrierList;
class MapBarrierManager;
class TextRenderer;
struct WorldTables;

class MapBarrierLayer
{
public:
    struct MapBarrierLayerMapBarrier
    {
        uint32_t kindID = 0;
        uint32_t kindIndex = 0;
        MapBarrier* live = nullptr;
        uint32_t liveStart = 0; // the barrier's start count when it was started for this placement
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double centerX = 0, centerY = 0;
        double halfWidth = 0, halfHeight = 0;
        double width = 0, height = 0;
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
    };

    MapBarrierLayer() = default;
    ~MapBarrierLayer() { initialized = 0; }
    MapBarrierLayer(const MapBarrierLayer&) = delete;
    MapBarrierLayer& operator=(const MapBarrierLayer&) = delete;

    // Sets the layer up empty (the live barriers are left to the pool).
    bool InitializeLayer();
    // Sets the layer up from a stored record (in the byte order of the
    // container that held it), starting the live barriers.
    bool InitializeLayerFromResource(const MResource* resource);
    // The layer as a new resource the caller owns (host order, or the chosen
    // ResourceLayout::ByteOrder); null when not set up.
    MResource* GetMapBarrierLayerResource(uint32_t resourceID, const char* description) const;
    MResource* GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;

    // Resolves, starts, places and activates every placement's live barrier;
    // drops the placements whose kind does not resolve.
    void ProcessMapBarrierLayer();
    // The same for one placement, without activation.
    void ProcessMapBarrierLayerMapBarrier(MapBarrierLayerMapBarrier* placement);
    bool AddNewMapBarrierWithProperties(uint32_t kindID, double x1, double y1, double x2, double y2);
    // Appends a placement after the last one.
    void AddNewMapBarrierToList(const MapBarrierLayerMapBarrier& placement) { placements.push_back(placement); }
    // The last placement; null when there is none.
    MapBarrierLayerMapBarrier* GetTailOfMapBarrierList()
    {
        return placements.empty() ? nullptr : &placements.back();
    }
    // Advances every placement's live barrier by one update, in list order;
    // a placement without one (or whose barrier the pool has switched off)
    // is reported and passed over. The game updates its barriers through the
    // pool; the arguments are not used.
    void Update(double, double);
    // Drops the placements flagged for removal, switching their live barriers off.
    void TrimMapBarrierList();
    void DeleteAllMapBarriers();
    bool IsResourceIDUsed(uint32_t kindID, uint32_t* uses) const;

    // Editing (MapBarrierLayerEditing.cpp): picking, dragging, adding,
    // changing, filling, moving and copying placements and the overlays, for
    // a map editor. A placement pointer must come from this layer; one an
    // operation removed or moved by an insertion is no longer valid.
    enum Manipulator : uint32_t
    {
        kNoManipulator = 0,
        kCenter = 1,
        kSecondEnd = 2,
        kFirstEnd = 3,
    };
    bool ConvertPositionToMapBarrier(double x, double y, double ox, double oy, MapBarrierLayerMapBarrier** placement,
                                     Manipulator* manipulator);
    bool ConvertPositionToMapBarrierPosition(double x, double y, double ox, double oy, double unused, double* x1,
                                             double* y1, double* x2, double* y2);
    bool GetManipulatorLocation(const MapBarrierLayerMapBarrier* placement, Manipulator manipulator, double* x,
                                double* y) const;
    bool SetNewMapBarrierPosition(MapBarrierLayerMapBarrier* placement, double x, double y, Manipulator manipulator);
    bool SetMapBarrierProperties(MapBarrierLayerMapBarrier* placement, uint32_t kindID);
    uint32_t GetMapBarrierResourceID(const MapBarrierLayerMapBarrier* placement) const;
    bool AddNewMapBarrier(uint32_t kindID, double x, double y, double ox, double oy);
    bool ConvertRectangleToMapBarrierLocations(double x1, double y1, double x2, double y2) const;
    bool FillRectangularArea(uint32_t kindID, double x1, double y1, double x2, double y2);
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy);
    void DrawMapBarrierLayer(const ViewTransform& shownBy, double left, double right, double bottom, double top) const;
    void DrawMapBarrierLayerMapBarrier(const ViewTransform& shownBy, const MapBarrierLayerMapBarrier* placement,
                                       double ox, double oy) const;
    void DrawMapBarrierLayerMapBarrierEdges(double left, double right, double bottom, double top) const;
    void DrawMapBarrierLayerMapBarrierNodes(double left, double right, double bottom, double top, double scale) const;
    bool DrawHighlightedMapBarrier(const MapBarrierLayerMapBarrier* placement, double ox, double oy,
                                   double scale) const;
    bool DrawHighlightedMapBarrier(double x, double y, double ox, double oy, MapBarrierLayerMapBarrier** placement,
                                   double scale);
    bool DrawMapBarrierGrid(const MapBarrierLayerMapBarrier* placement, double ox, double oy, double scale) const;
    bool DrawMapBarrierGrid(double x, double y, double ox, double oy, double scale);
    void DrawRectangleMapBarrier(const MapBarrierLayerMapBarrier* placement, double ox, double oy,
                                 double scale) const;
    bool DrawRectangleOfMapBarriers(double x1, double y1, double x2, double y2, double ox, double oy,
                                    double scale) const;
    void DrawRectangleMovedMapBarrier(const MapBarrierLayerMapBarrier* placement, double dx, double dy, double ox,
                                      double oy, double scale) const;
    void DrawRectangleOfMovedMapBarriers(double x1, double y1, double x2, double y2, double dx, double dy, double ox,
                                         double oy, double scale) const;

    uint32_t Count() const { return static_cast<uint32_t>(placements.size()); }
    const std::vector<MapBarrierLayerMapBarrier>& Placements() const { return placements; }

    uint32_t initialized = 0;
    MapBarrierManager* mapBarrierManager = nullptr;
    TextRenderer* textRenderer = nullptr;
    // The pool the placements start their barriers in, lent once by the
    // world; without one nothing is placed.
    MapBarrierList* mapBarrierList = nullptr;
    // The world's table the placements' kinds are read from, lent once by the
    // start-up; without one the layer cannot be made ready.
    const WorldTables* tables = nullptr;
    const PlacementLayerRecord::Format& format = PlacementLayerRecord::kMapBarrier;

private:
    // Drops the placement's pointer when its barrier was switched off or its
    // slot started again for something else since.
    static void ForgetStaleBarrier(MapBarrierLayerMapBarrier& placement);
    // Steps 1 to 4 of processing one placement; false when it was flagged for removal.
    bool StartAndPlace(MapBarrierLayerMapBarrier& placement, bool logFailure);

    std::vector<MapBarrierLayerMapBarrier> placements;
};
