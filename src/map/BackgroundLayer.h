// One textured background mesh of a map: a grid of nodes in staggered rows,
// joined into triangles whose corners' textures blend across each triangle.
// A level has three, which the world holds (World::layers): `backgroundLayer0`
// (bottom), `backgroundLayer1` (middle, twice the density) and
// `backgroundLayer2` (top, four times).
//
// Node grid, in map units (y up, origin at the map's lower left): row r lies
// at y = r x th; on even rows node c lies at c x tw (the last at (h - 1.5) x
// tw), on odd rows at (c - 0.5) x tw (the first at 0). A node carries a
// texture (a tiling sprite from the sprite ID base onwards), a displacement in
// eighths of the triangle size and a colour.
//
// Derived data (drawn positions, image indexes, texture names, the triangle
// list with its texture coordinates and blend classes) is rebuilt by
// ProcessBackgroundLayer after every change, and again after the sprites are
// loaded anew: textures are bound at processing time. Drawing
// (BackgroundLayerDrawing, a member) only reads the triangle list.
//
// A node whose sprite is not loaded when it is processed keeps its sprite
// resource ID and only loses its image index and texture, so storing the
// layer again loses nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "BackgroundLayerDrawing.h"
#include "MResource.h"
#include "RandomNumber.h"
#include "TerrainLayerRecord.h"

class SpriteManager;

class BackgroundLayer
{
public:
    enum BackgroundLayerType : uint32_t
    {
        kBottomLayer = 0,
        kMiddleLayer = 1,
        kTopLayer = 2,
    };

    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kMinimumNodes = 4;
    static constexpr uint32_t kMaximumNodes = 1000;
    static constexpr uint32_t kMinimumTriangleWidth = 16;

    using BackgroundLayerNode = TerrainLayerRecord::GridCell;

    using BackgroundLayerTriangleNode = BackgroundTriangleCorner;
    using BackgroundLayerTriangle = BackgroundTriangle;
    static_assert(BackgroundTriangleCorner::kNone == kNone);

    BackgroundLayer();
    ~BackgroundLayer();
    BackgroundLayer(const BackgroundLayer&) = delete;
    BackgroundLayer& operator=(const BackgroundLayer&) = delete;

    bool InitializeLayer(uint32_t horizontalNodes, uint32_t verticalNodes, uint32_t triangleWidth,
                         uint32_t triangleHeight, uint32_t spriteIDBase);
    bool InitializeLayerFromResource(const MResource* resource, uint32_t spriteIDBase);
    // A new 'LYRB' resource the caller owns, in the host's byte order; null
    // when the layer is not set up or memory runs out.
    MResource* GetBackgroundLayerResource(uint32_t resourceID, const char* description) const;
    // The same in a chosen byte order (ResourceLayout::ByteOrder), for data
    // written for another machine.
    MResource* GetBackgroundLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;

    // A last column or row of 0 means up to the end.
    void ProcessBackgroundLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow, uint32_t lastRow);
    void ProcessBackgroundNode(uint32_t column, uint32_t row);

    bool ConvertPositionToNodeLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                       uint32_t* row) const;
    bool ConvertNodeLocationToPosition(uint32_t column, uint32_t row, double* x, double* y) const;
    uint32_t GetNodeResourceID(uint32_t column, uint32_t row) const;
    void GetNodeColor(uint32_t column, uint32_t row, uint8_t* red, uint8_t* green, uint8_t* blue,
                      uint8_t* alpha) const;
    bool IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const;
    bool SetNodeProperties(uint32_t column, uint32_t row, uint32_t resourceID, int16_t xOffset, int16_t yOffset,
                           uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

    // Drawing (BackgroundLayerDrawing): the layer draws with the map point
    // (left, bottom) at the origin of the model-view space, over what
    // `beneath` says the frame holds there.
    void DrawBackgroundLayer(double left, double right, double bottom, double top, double marginX, double marginY,
                             BackgroundLayerDrawing::Beneath beneath = BackgroundLayerDrawing::Beneath::kAnything) const
    {
        drawing.Draw(left, right, bottom, top, marginX, marginY, beneath);
    }
    // Sizes the draw buffers once for views up to this size (map units,
    // margins included), from the passes the densest part of the layer
    // needs there; drawing allocates nothing afterwards. A wider view is
    // drawn in several draws. Without it the first view drawn sizes them.
    void SetDrawCapacity(double viewWidth, double viewHeight) const { drawing.SetCapacity(viewWidth, viewHeight); }
    // The passes the draw buffers hold (0 before they are sized).
    uint32_t DrawPassCapacity() const { return drawing.PassCapacity(); }
    // Where the drawing context runs small shader programs, every pass of a
    // triangle is drawn in one program, each pixel written once; otherwise
    // (or when not allowed) pass by pass with the fixed-function pipeline.
    // Both give the same picture up to the rounding between passes.
    static void AllowCombinedDrawing(bool allowed) { BackgroundLayerDrawing::AllowCombined(allowed); }
    // Whether draws in the current context are combined.
    static bool CombinedDrawing() { return BackgroundLayerDrawing::Combined(); }
    void DrawBackgroundLayerTriangle(uint32_t triangleIndex, uint32_t triangleRow, double originX,
                                     double originY) const
    {
        drawing.DrawTriangle(triangleIndex, triangleRow, originX, originY);
    }
    static void DrawSingleTriangleSection(uint32_t textureName, const BackgroundLayerTriangleNode& a,
                                          const BackgroundLayerTriangleNode& b,
                                          const BackgroundLayerTriangleNode& c, double originX, double originY)
    {
        BackgroundLayerDrawing::DrawSection(BackgroundLayerDrawing::Pass::kSingle, textureName, a, b, c, originX, originY);
    }
    static void DrawDoubleTriangleSection(uint32_t textureName, const BackgroundLayerTriangleNode& a,
                                          const BackgroundLayerTriangleNode& b,
                                          const BackgroundLayerTriangleNode& c, double originX, double originY)
    {
        BackgroundLayerDrawing::DrawSection(BackgroundLayerDrawing::Pass::kDouble, textureName, a, b, c, originX, originY);
    }
    static void DrawTripleTriangleSection(uint32_t textureName, const BackgroundLayerTriangleNode& a,
                                          const BackgroundLayerTriangleNode& b,
                                          const BackgroundLayerTriangleNode& c, double originX, double originY)
    {
        BackgroundLayerDrawing::DrawSection(BackgroundLayerDrawing::Pass::kTriple, textureName, a, b, c, originX, originY);
    }

    // Editing (BackgroundLayerEditing.cpp): painting and shaping nodes for a
    // map editor. A selection is signed and may reach past the grid; even and
    // odd rows have column ranges of their own, as the rows are staggered.
    struct NodeSelection
    {
        int32_t firstEvenColumn, lastEvenColumn, firstOddColumn, lastOddColumn, firstRow, lastRow;

        bool operator==(const NodeSelection&) const = default;
    };
    bool SetNewNodeTexture(uint32_t resourceID, double x, double y, double viewX, double viewY);
    bool SetNewNodeColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y, double viewX,
                         double viewY);
    bool SetNewNodePosition(double x, double y, double viewX, double viewY, uint32_t column, uint32_t row);
    void MoveNodePosition(uint32_t column, uint32_t row, int16_t xStep, int16_t yStep);
    bool ConvertRectangleToNodeLocations(double x1, double y1, double x2, double y2, double moveX, double moveY,
                                         NodeSelection* source, NodeSelection* destination, double* snappedMoveX,
                                         double* snappedMoveY) const;
    bool FillRectangularArea(uint32_t resourceID, const NodeSelection& selection);
    bool MoveOrCopyRectangularArea(bool move, const NodeSelection& source, const NodeSelection& destination);
    void ModifyNodeColors(uint8_t range, bool grey);
    void ModifyNodePositions(bool randomise);
    void DrawBackgroundLayerTriangleEdges(double left, double right, double bottom, double top) const;
    void DrawBackgroundLayerTriangleNodes(double left, double right, double bottom, double top, double unused) const;
    bool DrawHighlightedNode(uint32_t column, uint32_t row, double viewX, double viewY, double scale,
                             double* drawnX, double* drawnY) const;
    bool DrawHighlightedNode(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                             double scale, double* drawnX, double* drawnY) const;
    bool DrawNodeGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawNodeGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                      double scale) const;
    void DrawRectangleNode(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawRectangleOfNodes(const NodeSelection& selection, double viewX, double viewY, double scale) const;

    // Read access for the drawing and the tests.
    const BackgroundLayerNode* Node(uint32_t column, uint32_t row) const;
    const BackgroundLayerTriangle* Triangle(uint32_t index, uint32_t row) const;

    uint32_t initialized = 0;
    SpriteManager* spriteManager = nullptr;
    // The world's generator (none: the layer's own): setting the layer up
    // reseeds it from the clock, and the colours' noise draws from it.
    LentGenerator random;
    uint32_t horizontalNodes = 0;
    uint32_t verticalNodes = 0;
    std::unique_ptr<BackgroundLayerNode[]> nodes;
    uint32_t trianglesPerRow = 0;
    uint32_t triangleRows = 0;
    std::unique_ptr<BackgroundLayerTriangle[]> triangles;
    double triangleWidth = 0;
    double triangleHeight = 0;
    double horizontalOffsetUnit = 0;
    double verticalOffsetUnit = 0;
    uint32_t spriteIDBase = 0;

private:
    // The drawing reads the mesh above; its buffers are no part of what the
    // layer is, so the layer's const drawing may size them.
    mutable BackgroundLayerDrawing drawing{*this};

    void ReleaseArrays();
    void BuildTriangles();
    // Whether every texel of the texture is fully opaque; read back once per
    // texture and kept (false without a drawing context).
    bool TextureOpaque(uint32_t textureName);
    struct TextureOpacity
    {
        uint32_t textureName;
        bool opaque;
    };
    std::vector<TextureOpacity> textureOpacity;
    // The outlines of the triangles a view shows, or with `corners` squares
    // on their corners, coloured by whether a corner is textured.
    void DrawTriangleIndicators(double left, double right, double bottom, double top, bool corners) const;
    // The grid position of a node by the staggered rules.
    void GridPosition(uint32_t column, uint32_t row, double* x, double* y) const;
};
