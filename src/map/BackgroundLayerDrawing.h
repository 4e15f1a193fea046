// The drawing of a background mesh: the visible triangles' passes gathered
// into vertex arrays and drawn in a few calls, pass by pass with the
// fixed-function pipeline or every pass of a triangle in one shader program
// where the drawing context runs them. It reads the mesh's triangle list
// (BackgroundLayer, which owns it and this drawing) and keeps only its own
// draw buffers, sized once for the widest view.
//
// A triangle's corners are sorted by texture name (corners without a texture
// last); its blend class names which corners share a texture and so which
// passes draw it:
//   0 no texture, 1 one textured corner, 2 two of one texture, 3 two of two,
//   4 three of one, 5 the first two of one and a third, 6 the last two of
//   one, 7 three textures.
#pragma once

#include <cstdint>
#include <memory>

// One corner of a mesh triangle as drawn.
struct BackgroundTriangleCorner
{
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    float x = 0, y = 0;
    // This corner's texture at this corner, at the next and at the one after.
    float u[3] = {}, v[3] = {};
    uint32_t spriteImageIndex = kNone;
    uint32_t textureName = kNone;
    uint8_t red = 255, green = 255, blue = 255, alpha = 255;
};

struct BackgroundTriangle
{
    uint32_t blendClass = 0;
    // One texture at every corner, every corner fully opaque, and a
    // texture without a transparent texel: its one pass covers what lies
    // beneath whatever the blending, so it is drawn without.
    bool opaque = false;
    BackgroundTriangleCorner corners[3];
};

class BackgroundLayer;

class BackgroundLayerDrawing
{
public:
    // A pass over corners A, B, C shows A's texture: a single pass fades it
    // out toward B and C, a double toward C only, a triple nowhere.
    enum class Pass
    {
        kSingle,
        kDouble,
        kTriple
    };

    explicit BackgroundLayerDrawing(const BackgroundLayer& mesh);
    ~BackgroundLayerDrawing();
    BackgroundLayerDrawing(const BackgroundLayerDrawing&) = delete;
    BackgroundLayerDrawing& operator=(const BackgroundLayerDrawing&) = delete;

    // What a draw lays its triangles over: whatever the frame holds, or a
    // frame just cleared to transparent black with nothing drawn on it yet.
    enum class Beneath
    {
        kAnything,
        kTransparentBlack
    };

    // The mesh's triangles in the view (map units; the map point (left,
    // bottom) drawn at the origin of the model-view space). Over transparent
    // black a stack of passes is written without reading the frame: blended
    // one and one minus its opacity over nothing, it gives itself to the bit.
    void Draw(double left, double right, double bottom, double top, double marginX, double marginY,
              Beneath beneath = Beneath::kAnything);
    // Sizes the draw buffers once for views up to this size (map units,
    // margins included); drawing allocates nothing afterwards.
    void SetCapacity(double viewWidth, double viewHeight);
    // The passes the draw buffers hold (0 before they are sized).
    uint32_t PassCapacity() const;
    // Forgets the buffers: a new mesh is sized anew.
    void Release();
    void DrawTriangle(uint32_t triangleIndex, uint32_t triangleRow, double originX, double originY) const;

    static void AllowCombined(bool allowed);
    static bool Combined();
    // One pass of one triangle, drawn at once.
    static void DrawSection(Pass pass, uint32_t textureName, const BackgroundTriangleCorner& a,
                            const BackgroundTriangleCorner& b, const BackgroundTriangleCorner& c, double originX,
                            double originY);

private:
    // The vertex arrays a draw fills, sized by SetCapacity.
    struct DrawBuffers;
    static DrawBuffers& SingleTriangleBuffers();

    const BackgroundLayer& mesh;
    std::unique_ptr<DrawBuffers> drawBuffers;
};
