// The decoration layer ('LYRX'): still and animated sprites a map lays over
// its tiles (trees, rocks, boats), each with a centre, a bearing, a colour
// and an optional shadow offset. They take no part in play: the layer
// animates them every world step and draws them right after the tiles, in
// the order of the stored records (later ones over earlier ones).
//
// The world holds the current level's (World::layers), set up for each map by
// the map manager (its sprite IDs are the stored numbers plus 20000).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ExtraLayerRecord.h"
#include "MResource.h"
#include "PointLayerRecord.h"

class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;

class ExtraLayer
{
public:
    static constexpr uint32_t kSpriteIDBase = 20000;
    static constexpr uint32_t kRemoved = 0xFFFFFFFF;

    struct ExtraLayerSprite
    {
        uint32_t resourceID = 0;  // kRemoved: dropped by the next removal pass
        SpriteImage* sprite = nullptr;
        float x = 0, y = 0;
        float halfWidth = 0, halfHeight = 0;
        float width = 0, height = 0;
        // The frame's box widened by the shadow offset; what drawing culls with.
        float left = 0, right = 0, bottom = 0, top = 0;
        uint16_t loopMode = 0;
        float currentFrame = 0;
        float frameDirection = 1;
        float frameRate = 0;
        float rotation = 0;  // radians, clockwise
        uint32_t hasShadow = 0;
        float shadowX = 0, shadowY = 0;
        uint8_t red = 255, green = 255, blue = 255, alpha = 255;
    };

    ExtraLayer() = default;
    ~ExtraLayer() { initialized = 0; }
    ExtraLayer(const ExtraLayer&) = delete;
    ExtraLayer& operator=(const ExtraLayer&) = delete;

    // Binds the sprite manager and text renderer and empties the layer;
    // reseeds its generator from the clock it was lent.
    bool InitializeLayer(uint32_t spriteIDBase = kSpriteIDBase);
    // Rebuilds the layer from a stored 'LYRX' record (either byte order). A
    // record that runs past its data is refused whole, the layer unchanged.
    bool InitializeLayerFromResource(const MResource* resource, uint32_t spriteIDBase = kSpriteIDBase);
    // The layer as a new resource the caller owns (host order, or the chosen
    // ResourceLayout::ByteOrder); null when not set up.
    MResource* GetExtraLayerResource(uint32_t resourceID, const char* description) const;
    MResource* GetExtraLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;

    // Resolves every decoration's sprite and bounds, then drops those
    // without a sprite.
    void ProcessExtraLayer();
    // Resolves one decoration's sprite and bounds anew, then drops those
    // without a sprite (this one too, when its sprite is not found).
    void ProcessExtraLayerSprite(ExtraLayerSprite& sprite);
    bool AddNewSpriteWithProperties(float x, float y, float rotation, uint32_t resourceID, uint8_t red,
                                    uint8_t green, uint8_t blue, uint8_t alpha, int16_t shadowX, int16_t shadowY);
    // Appends a decoration after the last one.
    void AddNewSpriteToList(const ExtraLayerSprite& node) { sprites.push_back(node); }
    void TrimSpriteList();
    // One frame time of animation for every animated decoration.
    void Update();
    // Draws the decorations that meet the view widened by the margins; the
    // view's left and bottom edges are the screen origin.
    void DrawExtraLayer(double left, double right, double bottom, double top, double marginX,
                        double marginY) const;
    bool IsResourceIDUsed(uint32_t resourceID, uint32_t* count = nullptr) const;
    void DeleteAllSprites() { sprites.clear(); }
    // The last decoration; null when there is none.
    ExtraLayerSprite* GetTailOfSpriteList() { return sprites.empty() ? nullptr : &sprites.back(); }
    uint32_t GetSpriteResourceID(const ExtraLayerSprite& sprite) const
    {
        return initialized != 0 ? sprite.resourceID : kRemoved;
    }

    // Editing (ExtraLayerEditing.cpp): picking, dragging, adding, changing,
    // filling, moving and copying decorations, the shadow pass and the
    // overlays, for a map editor. A decoration pointer must come from this
    // layer; one an operation removed or moved by an insertion is no longer
    // valid.
    enum Manipulator : uint32_t
    {
        kNoManipulator = 0,
        kCenter = 1,
        kCorner1 = 2, // (+half width, +half height) before rotation
        kCorner2 = 3, // (+, -)
        kCorner3 = 4, // (-, -)
        kCorner4 = 5, // (-, +)
    };
    bool GetManipulatorLocation(const ExtraLayerSprite* node, Manipulator manipulator, double* x, double* y) const;
    bool ConvertPositionToSprite(double x, double y, double ox, double oy, ExtraLayerSprite** node,
                                 Manipulator* manipulator);
    bool ConvertPositionToSpritePosition(double x, double y, double ox, double oy, double unused, double* spriteX,
                                         double* spriteY);
    bool SetNewSpritePosition(ExtraLayerSprite* node, double x, double y, Manipulator manipulator);
    bool AddNewSprite(uint32_t resourceID, double x, double y, double ox, double oy, int16_t shadowX, int16_t shadowY);
    bool SetSpriteProperties(ExtraLayerSprite* node, uint32_t resourceID, uint8_t red, uint8_t green, uint8_t blue,
                             uint8_t alpha);
    bool SetNewSpriteColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y, double ox,
                           double oy);
    void GetSpriteColor(const ExtraLayerSprite* node, uint8_t* red, uint8_t* green, uint8_t* blue,
                        uint8_t* alpha) const;
    bool ConvertRectangleToSpriteLocations(double x1, double y1, double x2, double y2) const;
    bool AssignShadowToArea(double x1, double y1, double x2, double y2, double shadowX, double shadowY);
    bool FillRectangularArea(uint32_t resourceID, double x1, double y1, double x2, double y2);
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy);
    void DrawExtraLayerShadow(double left, double right, double bottom, double top, double marginX,
                              double marginY) const;
    void DrawExtraLayerSprite(const ExtraLayerSprite* node, double ox, double oy) const;
    void DrawExtraLayerSpriteShadow(const ExtraLayerSprite* node, double ox, double oy) const;
    void DrawExtraLayerSpriteEdges(double left, double right, double bottom, double top) const;
    void DrawExtraLayerSpriteNodes(double left, double right, double bottom, double top, double unused) const;
    bool DrawHighlightedSprite(const ExtraLayerSprite* node, double ox, double oy, double scale) const;
    // The highlight's first label: the name the decoration's sprite sheet
    // keeps, or "Sprite <ID>" for a decoration whose sheet is missing.
    static void HighlightedSpriteName(const ExtraLayerSprite& sprite, char* text, size_t size);
    bool DrawHighlightedSprite(double x, double y, double ox, double oy, ExtraLayerSprite** node, double scale);
    bool DrawSpriteGrid(const ExtraLayerSprite* node, double ox, double oy, double scale) const;
    bool DrawSpriteGrid(double x, double y, double ox, double oy, double scale);
    void DrawRectangleSprite(const ExtraLayerSprite* node, double ox, double oy, double unused) const;
    bool DrawRectangleOfSprites(double x1, double y1, double x2, double y2, double ox, double oy, double scale) const;
    void DrawRectangleMovedSprite(const ExtraLayerSprite* node, double dx, double dy, double ox, double oy,
                                  double unused) const;
    void DrawRectangleOfMovedSprites(double x1, double y1, double x2, double y2, double dx, double dy, double ox,
                                     double oy, double scale) const;

    uint32_t placementCount() const { return static_cast<uint32_t>(sprites.size()); }
    // The decorations in drawing order.
    const std::vector<ExtraLayerSprite>& Sprites() const { return sprites; }

    uint32_t initialized = 0;
    SpriteManager* spriteManager = nullptr;
    // The world's generator (none: the layer's own): setting the layer up
    // reseeds it from the clock, and the layer's random starts draw from it.
    LentGenerator random;
    // The world's clock the decorations animate by and the set-up reseeds
    // from, lent when the world is made (none: the layer is not made ready).
    const VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    uint32_t spriteIDBase = kSpriteIDBase;

private:
    void ProcessSprite(ExtraLayerSprite& sprite) const;
    // A decoration's frame quad, turned by its rotation, at (x, y).
    static void RotatedFrame(const ExtraLayerSprite& sprite, double x, double y);
    ExtraLayerRecord::Entry EntryOf(const ExtraLayerSprite& sprite) const;

    std::vector<ExtraLayerSprite> sprites;
};
