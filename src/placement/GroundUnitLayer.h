// The ground unit layer ('LYRG') of the current map: placements, each of one
// ground unit kind with a position, a bearing and the geometry of the unit's
// path (its direction, length and width), that become live units of the
// ground unit pool for the level.
//
// Setting the layer up from a stored record starts a live unit for every
// placement whose kind resolves (a placement whose kind does not is dropped
// with a log line); the level start processes the layer once more, which
// repositions the units and starts those still missing. A placement keeps a
// pointer to its unit so that the level start and the map editor can move it.
// Placements are made while a map is set up or edited, never during play.
//
// The stored record is described in GroundUnitLayerRecord.h. The byte order
// is found from the count word, as for the other placement layers; the length
// and count are checked before any placement is read.
//
// The editor's operations (picking, dragging handles, adding, filling,
// moving, copying, drawing the overlays) are in GroundUnitLayerEditing.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "GroundUnitLayerRecord.h"
#include "MResource.h"
#include "PlacementLayer.h"

struct ViewTransform;

class GroundUnit;
class GroundUnitList;
class GroundUnitManager;
class TextRenderer;
struct WorldTables;

class GroundUnitLayer
{
public:
    struct GroundUnitLayerGroundUnit
    {
        uint32_t kind = 0;
        uint32_t resourceIndex = 0;
        GroundUnit* groundUnit = nullptr;
        uint32_t unitStart = 0; // the unit's start count when it was started for this placement
        double x = 0, y = 0;
        double halfWidth = 32, halfHeight = 32;
        double footprintWidth = 64, footprintHeight = 64;
        double boxMinX = 0, boxMaxX = 0, boxMinY = 0, boxMaxY = 0;
        double bearing = 0;
        double angle = 0;  // direction of the path's length axis
        double length = 0; // path size along `angle`
        double height = 0; // path size across it
    };

    // The editor's handles of a placement.
    enum Manipulator : uint32_t
    {
        kNoManipulator = 0,
        kCenter = 1,
        kFront = 2,
        kRight = 3,
        kBack = 4,
        kLeft = 5,
        kFrontRight = 6,
        kBackRight = 7,
        kBackLeft = 8,
        kFrontLeft = 9
    };

    GroundUnitLayer() = default;
    ~GroundUnitLayer() { initialized = 0; }
    GroundUnitLayer(const GroundUnitLayer&) = delete;
    GroundUnitLayer& operator=(const GroundUnitLayer&) = delete;

    // Sets the layer up empty (the live units are left to the pool).
    bool InitializeLayer();
    // Sets the layer up from a stored record, starting the live units.
    bool InitializeLayerFromResource(const MResource* resource);
    // The layer as a new resource the caller owns (host order, or the chosen
    // ResourceLayout::ByteOrder); null when not set up.
    MResource* GetGroundUnitLayerResource(uint32_t resourceID, const char* description) const;
    MResource* GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;

    bool AddNewGroundUnitWithProperties(uint32_t kind, double x, double y, double bearing, double angle,
                                        double length, double height);
    // Appends a placement at the end of the layer.
    void AddNewGroundUnitToList(const GroundUnitLayerGroundUnit& node) { placements.push_back(node); }
    // The level-start pass: starts the missing units, repositions the others,
    // removes cleared placements.
    void ProcessGroundUnitLayer();
    // The full pass for one placement (path written, motion recomputed), then the purge.
    void ProcessGroundUnitLayerGroundUnit(GroundUnitLayerGroundUnit* node);
    bool IsResourceIDUsed(uint32_t kind, uint32_t* count) const;
    void DeleteAllGroundUnits();
    // Removes the cleared placements, taking their units out of play.
    void TrimGroundUnitList();

    // Editing (GroundUnitLayerEditing.cpp).
    bool GetManipulatorLocation(const GroundUnitLayerGroundUnit* node, Manipulator m, double* x, double* y) const;
    bool ConvertPositionToGroundUnit(double px, double py, double ox, double oy, GroundUnitLayerGroundUnit** node,
                                     Manipulator* m);
    bool ConvertPositionToGroundUnitPosition(double px, double py, double ox, double oy, double unused, double* vx,
                                             double* vy);
    bool ConvertRectangleToGroundUnitLocations(double x1, double y1, double x2, double y2) const;
    GroundUnitLayerGroundUnit* GetTailOfGroundUnitList();
    uint32_t GetGroundUnitResourceID(const GroundUnitLayerGroundUnit* node) const;
    bool SetNewGroundUnitPosition(GroundUnitLayerGroundUnit* node, double tx, double ty, Manipulator m);
    bool AddNewGroundUnit(uint32_t kind, double x, double y, double ox, double oy);
    bool SetGroundUnitProperties(GroundUnitLayerGroundUnit* node, uint32_t kind);
    bool FillRectangularArea(uint32_t kind, double x1, double y1, double x2, double y2);
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy);
    // Advances every placed unit one step with (x, y) as its target point.
    void Update(double x, double y);
    void DrawGroundUnitLayer(const ViewTransform& shownBy, double left, double right, double bottom, double top);
    void DrawGroundUnitLayerGroundUnitNodes(double left, double right, double bottom, double top, double unused);
    void DrawGroundUnitLayerGroundUnitEdges(double left, double right, double bottom, double top);
    void DrawHighlightedGroundUnit(GroundUnitLayerGroundUnit* node, double ox, double oy, double scale);
    void DrawRectangleGroundUnit(const GroundUnitLayerGroundUnit* node, double ox, double oy, double unused);
    bool DrawRectangleOfGroundUnits(double x1, double y1, double x2, double y2, double ox, double oy, double unused);
    void DrawGroundUnitLayerGroundUnit(const ViewTransform& shownBy, GroundUnitLayerGroundUnit* node, double unused1,
                                       double unused2);
    bool DrawHighlightedGroundUnit(double px, double py, double ox, double oy, GroundUnitLayerGroundUnit** node,
                                   double scale);
    bool DrawGroundUnitGrid(const GroundUnitLayerGroundUnit* node, double ox, double oy, double scale) const;
    bool DrawGroundUnitGrid(double px, double py, double ox, double oy, double scale);
    void DrawRectangleMovedGroundUnit(const GroundUnitLayerGroundUnit* node, double dx, double dy, double ox,
                                      double oy, double unused) const;
    void DrawRectangleOfMovedGroundUnits(double x1, double y1, double x2, double y2, double dx, double dy, double ox,
                                         double oy, double unused) const;

    uint32_t placementCount() const { return static_cast<uint32_t>(placements.size()); }
    std::list<GroundUnitLayerGroundUnit>& Placements() { return placements; }
    const std::list<GroundUnitLayerGroundUnit>& Placements() const { return placements; }

    uint32_t initialized = 0;
    GroundUnitManager* groundUnitManager = nullptr;
    TextRenderer* textRenderer = nullptr;
    // The pool the placements start their units in, lent once by the world;
    // without one nothing is placed.
    GroundUnitList* groundUnitList = nullptr;
    // The world's table the placements' kinds are read from, lent once by the
    // start-up; without one the layer cannot be made ready.
    const WorldTables* tables = nullptr;

private:
    // The unit's path type, 0 without a unit.
    uint32_t PathTypeOf(const GroundUnitLayerGroundUnit& node) const;
    // Drops the placement's pointer when its unit left play or its slot was
    // started again for something else since.
    static void ForgetStaleUnit(GroundUnitLayerGroundUnit& node);
    // Looks the kind up and starts the unit when there is none; false when the
    // placement is (or was just) cleared.
    bool ResolveAndStart(GroundUnitLayerGroundUnit& node);
    void SetFootprint(GroundUnitLayerGroundUnit& node) const;
    void WritePosition(GroundUnitLayerGroundUnit& node) const;
    void WritePath(GroundUnitLayerGroundUnit& node) const;
    void DrawPathShape(const GroundUnitLayerGroundUnit& node, double ox, double oy) const;

    std::list<GroundUnitLayerGroundUnit> placements;
};
