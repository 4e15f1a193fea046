// The air barrier layer ('LYRR') of the current map: placements, each of one
// air barrier kind with a position and a heading, that become live barriers
// of the air barrier pool.
//
// As soon as a placement joins the layer the pool starts its barrier; after
// that, processing the placement again only moves its barrier to the
// placement's position and heading. A placement whose kind does not resolve
// is flagged none and dropped by the purge that ends every processing. The
// level start processes the layer once more after it is built; in play the
// layer does no work. Placements are made while a map is set up or edited,
// never during play.
//
// The stored record is described in AirBarrierLayerRecord.h. Its length and
// count are checked before any placement is read; a count that reads above
// 65535 in the container's order was written in the other one, and the
// record is read in that order.
//
// The editing operations (pick, drag, add, re-kind, fill, move or copy,
// running and drawing the placements) are in AirBarrierLayerEditing.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "AirBarrierLayerRecord.h"
#include "MResource.h"
#include "PlacementLayer.h"

struct ViewTransform;

class AirBarrier;
class AirBarrierList;
class AirBarrierManager;
class TextRenderer;
struct WorldTables;

class AirBarrierLayer
{
public:
    struct AirBarrierLayerAirBarrier
    {
        uint32_t kind = 0;
        uint32_t resourceIndex = 0;
        AirBarrier* airBarrier = nullptr;
        uint32_t airBarrierStart = 0; // the barrier's start count when it was started for this placement
        double x = 0, y = 0;
        double halfWidth = 32, halfHeight = 32;
        double footprintWidth = 64, footprintHeight = 64;
        double boxMinX = 0, boxMaxX = 0, boxMinY = 0, boxMaxY = 0;
        double angle = 0;
    };
    using Placements = std::list<AirBarrierLayerAirBarrier>;

    // The editor's handles of a placement.
    enum Manipulator : int32_t
    {
        kNoManipulator = 0,
        kCentre = 1,
        kFirstPost = 2,
        kSecondPost = 3,
    };

    AirBarrierLayer() = default;
    ~AirBarrierLayer() { initialized = 0; }
    AirBarrierLayer(const AirBarrierLayer&) = delete;
    AirBarrierLayer& operator=(const AirBarrierLayer&) = delete;

    // Binds the singletons and empties the layer (the live barriers are left to the pool).
    bool InitializeLayer();
    // Rebuilds the layer from a stored record, starting the live barriers.
    bool InitializeLayerFromResource(const MResource* resource);
    // The layer as a new resource the caller owns (host order, or the chosen
    // ResourceLayout::ByteOrder); null when not set up.
    MResource* GetAirBarrierLayerResource(uint32_t resourceID, const char* description) const;
    MResource* GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;

    // Starts or moves every placement's barrier, then purges.
    void ProcessAirBarrierLayer();
    // The same for one placement, then a purge of the whole layer.
    void ProcessAirBarrierLayerAirBarrier(AirBarrierLayerAirBarrier* placement);
    bool AddNewAirBarrierWithProperties(uint32_t kind, double x, double y, double angle);
    // Appends a placement at the end of the layer.
    void AddNewAirBarrierToList(const AirBarrierLayerAirBarrier& placement);
    // Drops the placements of kind none, taking their live barriers out of play.
    void TrimAirBarrierList();
    void DeleteAllAirBarriers();
    bool IsResourceIDUsed(uint32_t kind, uint32_t* count) const;
    uint32_t GetAirBarrierResourceID(const AirBarrierLayerAirBarrier* placement) const;
    AirBarrierLayerAirBarrier* GetTailOfAirBarrierList();

    // Editing.
    bool ConvertPositionToAirBarrier(double pointerX, double pointerY, double originX, double originY,
                                     AirBarrierLayerAirBarrier** placement, Manipulator* handle);
    bool ConvertPositionToAirBarrierPosition(double pointerX, double pointerY, double originX, double originY,
                                             double scale, double* viewX, double* viewY);
    bool ConvertRectangleToAirBarrierLocations(double x1, double y1, double x2, double y2) const;
    bool GetManipulatorLocation(const AirBarrierLayerAirBarrier* placement, Manipulator handle, double* x,
                                double* y) const;
    bool SetNewAirBarrierPosition(AirBarrierLayerAirBarrier* placement, double pointX, double pointY,
                                  Manipulator handle);
    bool SetAirBarrierProperties(AirBarrierLayerAirBarrier* placement, uint32_t kind);
    bool AddNewAirBarrier(uint32_t kind, double pointerX, double pointerY, double originX, double originY);
    bool FillRectangularArea(uint32_t kind, double x1, double y1, double x2, double y2);
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy);
    // One step of every placement's barrier, aimed at (x, y).
    void Update(double x, double y);

    // Drawing of the editor's view.
    void DrawAirBarrierLayer(const ViewTransform& shownBy, double left, double right, double bottom, double top);
    void DrawAirBarrierLayerAirBarrier(const ViewTransform& shownBy, AirBarrierLayerAirBarrier* placement, double x,
                                       double y);
    void DrawAirBarrierLayerAirBarrierNodes(double left, double right, double bottom, double top, double scale) const;
    void DrawAirBarrierLayerAirBarrierEdges(double left, double right, double bottom, double top) const;
    void DrawRectangleAirBarrier(const AirBarrierLayerAirBarrier* placement, double originX, double originY,
                                 double scale) const;
    bool DrawRectangleOfAirBarriers(double x1, double y1, double x2, double y2, double originX, double originY,
                                    double scale) const;
    void DrawRectangleMovedAirBarrier(const AirBarrierLayerAirBarrier* placement, double dx, double dy,
                                      double originX, double originY, double scale) const;
    void DrawRectangleOfMovedAirBarriers(double x1, double y1, double x2, double y2, double dx, double dy,
                                         double originX, double originY, double scale) const;
    bool DrawAirBarrierGrid(const AirBarrierLayerAirBarrier* placement, double originX, double originY,
                            double scale) const;
    bool DrawAirBarrierGrid(double pointerX, double pointerY, double originX, double originY, double scale);
    bool DrawHighlightedAirBarrier(const AirBarrierLayerAirBarrier* placement, double originX, double originY,
                                   double scale) const;
    bool DrawHighlightedAirBarrier(double pointerX, double pointerY, double originX, double originY,
                                   AirBarrierLayerAirBarrier** placement, double scale);

    uint32_t Count() const { return static_cast<uint32_t>(placements.size()); }
    const Placements& List() const { return placements; }
    Placements& List() { return placements; }

    uint32_t initialized = 0;
    AirBarrierManager* airBarrierManager = nullptr;
    TextRenderer* textRenderer = nullptr;
    // The pool the placements start their barriers in, lent once by the
    // world; without one nothing is placed.
    AirBarrierList* airBarrierList = nullptr;
    // The world's table the placements' kinds are read from, lent once by the
    // start-up; without one the layer cannot be made ready.
    const WorldTables* tables = nullptr;
    const PlacementLayerRecord::Format& format = PlacementLayerRecord::kAirBarrier;

private:
    // Drops the placement's pointer when its barrier was taken out of play or
    // its slot started again for something else since.
    static void ForgetStaleBarrier(AirBarrierLayerAirBarrier& placement);
    // Lookup, start, refresh and box of one placement; false when it was flagged for removal.
    bool StartAndPlace(AirBarrierLayerAirBarrier& placement, bool logFailure);
    // The post spacing of the placement's live barrier; 0 without one.
    static double PostSpacing(const AirBarrierLayerAirBarrier& placement);

    Placements placements;
};
