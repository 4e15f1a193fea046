/*
 * Keeps a map's ground as a grid of textured nodes and derives from it a mesh of triangles.
 * InitializeLayer sizes and allocates both arrays; InitializeLayerFromResource does so from a
 * stored record and then fills the nodes. ProcessBackgroundLayer turns sprite IDs and offsets into
 * textures and positions, and BuildTriangles copies these into sorted corners with a blend class
 * and texture coordinates. Edits made by SetNodeProperties reach the triangles once the node or
 * layer is processed again. GetBackgroundLayerResource writes the nodes back to a record.
 */
#include "BackgroundLayer.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "Logger.h"
#include "PlatformClock.h"
#include "PlatformGLContext.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TerrainGeometry.h"
#include "TerrainLayerRecord.h"

namespace {

// Corners (column step, row) of triangle i of a triangle row, before sorting:
// [row parity][index parity][corner] = {column + k, row + r}.
constexpr uint32_t kCorners[2][2][3][2] = {
    {{{0, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
    {{{0, 0}, {1, 0}, {0, 1}}, {{1, 0}, {1, 1}, {0, 1}}},
};

// Classifies how many textures a triangle mixes. The tests rely on corners sorted by texture name
// with untextured ones last, so equal names are neighbours and the first missing name ends the
// search. Names 5, 5, 9 give class 5; 5, 9, 9 give 6; 5, 9 and none give 3.
uint32_t BlendClass(const BackgroundLayer::BackgroundLayerTriangleNode (&c)[3])
{
    constexpr uint32_t kNone = BackgroundLayer::kNone;
    const uint32_t t1 = c[0].textureName, t2 = c[1].textureName, t3 = c[2].textureName;
    if (t1 == kNone)
        return 0;
    if (t2 == kNone)
        return 1;
    if (t3 == kNone)
        return t1 == t2 ? 2 : 3;
    if (t1 == t2 && t2 == t3)
        return 4;
    if (t1 == t2)
        return 5;
    if (t2 == t3)
        return 6;
    return 7;
}

} // namespace

BackgroundLayer::BackgroundLayer() = default;

BackgroundLayer::~BackgroundLayer()
{
    initialized = 0;
}

// Leaves `initialized` and the grid counts as they are. Callers must clear the flag, since
// ProcessBackgroundLayer tests the flag and not the arrays before it writes to the nodes.
void BackgroundLayer::ReleaseArrays()
{
    nodes.reset();
    triangles.reset();
    // A new mesh is sized anew.
    drawing.Release();
}

void BackgroundLayer::GridPosition(uint32_t column, uint32_t row, double* x, double* y) const
{
    *y = row * triangleHeight;
    // Odd rows sit half a triangle to the left, and the end nodes are pulled in so that both map
    // edges are straight. With 4 columns of width 64, even rows lie at 0, 64, 128, 160 and odd
    // rows at 0, 32, 96, 160.
    if (row % 2 == 0)
        *x = column == horizontalNodes - 1 ? (horizontalNodes - 1.5) * triangleWidth : column * triangleWidth;
    else
        *x = column == 0 ? 0.0 : (column - 0.5) * triangleWidth;
}

// The checks come before anything is released, so a refused size leaves an existing layer usable.
// A failed allocation comes later and leaves the layer uninitialized.
bool BackgroundLayer::InitializeLayer(uint32_t h, uint32_t v, uint32_t tw, uint32_t th, uint32_t base)
{
    TRACE_FUNCTION();
    SpriteManager* sprites = SpriteManager::spriteManager;
    if (sprites == nullptr)
    {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    if (!TerrainLayerRecord::CheckGridCounts(h, v, kMinimumNodes, kMaximumNodes, "nodes"))
    {
        TRACE_FAILURE();
        return false;
    }
    if (tw < kMinimumTriangleWidth)
    {
        LOG_FORMAT("Minimum triangle width:   %d", static_cast<int>(kMinimumTriangleWidth));
        LOG_FORMAT("Triangle width requested: %d", static_cast<int>(tw));
        LOG_MESSAGE("Triangle width needs to be bigger.");
        TRACE_FAILURE();
        return false;
    }
    // Positions are divided by the height; a flat mesh would divide by zero.
    if (th == 0)
    {
        LOG_MESSAGE("A triangle height of 0 is refused.");
        TRACE_FAILURE();
        return false;
    }

    ReleaseArrays();
    // A new layer may name textures made since the last one.
    textureOpacity.clear();
    spriteManager = sprites;
    spriteIDBase = base;
    // Stays 0 until both arrays exist, so a failure on the way out cannot leave a half-built layer
    // marked as ready.
    initialized = 0;
    horizontalNodes = h;
    verticalNodes = v;
    const uint32_t nodeCount = h * v;
    nodes.reset(new (std::nothrow) BackgroundLayerNode[nodeCount]);
    if (!nodes)
    {
        LOG_FORMAT("Could not allocate memory for %d nodes.", static_cast<int>(nodeCount));
        LOG_FORMAT("Total space requested is %d bytes.", static_cast<int>(nodeCount * sizeof(BackgroundLayerNode)));
        TRACE_FAILURE();
        return false;
    }
    triangleWidth = tw;
    triangleHeight = th;
    // An eighth of a triangle is the step that node offsets are counted in; ProcessBackgroundLayer
    // applies the same division.
    horizontalOffsetUnit = triangleWidth / 8.0;
    verticalOffsetUnit = triangleHeight / 8.0;
    // Each gap between two columns holds two triangles and each gap between two rows one triangle
    // row: a 4 by 4 grid has 6 per row in 3 rows, 18 in all.
    trianglesPerRow = 2 * h - 2;
    triangleRows = v - 1;
    const uint32_t triangleCount = trianglesPerRow * triangleRows;
    triangles.reset(new (std::nothrow) BackgroundLayerTriangle[triangleCount]);
    if (!triangles)
    {
        LOG_FORMAT("Could not allocate memory for %d triangles.", static_cast<int>(triangleCount));
        LOG_FORMAT("Total space requested is %d bytes.",
                   static_cast<int>(triangleCount * sizeof(BackgroundLayerTriangle)));
        ReleaseArrays();
        TRACE_FAILURE();
        return false;
    }
    for (uint32_t row = 0; row < v; ++row)
        for (uint32_t column = 0; column < h; ++column)
        {
            BackgroundLayerNode& node = nodes[row * h + column];
            node = BackgroundLayerNode{};
            double x, y;
            GridPosition(column, row, &x, &y);
            node.gridX = node.x = static_cast<float>(x);
            node.gridY = node.y = static_cast<float>(y);
        }
    random.Draws().Seed(platform::TickCount());
    // Must be set before the call below, which returns at once on an uninitialized layer. The four
    // zeros process the whole grid.
    initialized = 1;
    ProcessBackgroundLayer(0, 0, 0, 0);
    return true;
}

bool BackgroundLayer::InitializeLayerFromResource(const MResource* resource, uint32_t base)
{
    TRACE_FUNCTION();
    if (!TerrainLayerRecord::CheckResource(resource))
    {
        TRACE_FAILURE();
        return false;
    }
    // The old layer is dropped before the header is read, so a record with a bad header leaves no
    // layer, whereas a resource refused by the check above leaves the old one in place.
    if (initialized)
    {
        ReleaseArrays();
        initialized = 0;
    }
    // The record is read where it lies and never changed: the manager keeps
    // it exactly as stored.
    const uint8_t* data = resource->GetResourceDataPointer();
    const uint32_t length = resource->GetResourceLength();
    TerrainLayerRecord::GridHeader header;
    bool swap = false;
    if (!TerrainLayerRecord::ReadGridHeader(data, length, TerrainLayerRecord::kBackgroundFormat, header, swap) ||
        !InitializeLayer(header.columns, header.rows, header.cellWidth, header.cellHeight, base))
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    TerrainLayerRecord::LoadCells(data, header, swap, base, nodes.get(), horizontalNodes, verticalNodes);
    // InitializeLayer has already processed the grid, but before the cells were loaded. Without
    // this second pass the triangles would not show the stored sprites and offsets.
    ProcessBackgroundLayer(0, 0, 0, 0);
    return true;
}

MResource* BackgroundLayer::GetBackgroundLayerResource(uint32_t resourceID, const char* description) const
{
    return GetBackgroundLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

// `byteOrder` is the order to write in; cells and header are swapped when it differs from the
// host's. Returns null for a layer that is not set up or when writing fails.
MResource* BackgroundLayer::GetBackgroundLayerResource(uint32_t resourceID, const char* description,
                                                       int byteOrder) const
{
    TRACE_FUNCTION();
    if (!initialized || !nodes)
    {
        TRACE_FAILURE();
        return nullptr;
    }
    // A node is stored for its texture (a sprite of the window the 15-bit
    // reference can name) or for its displacement; a displaced node whose
    // sprite lies outside the window is stored without a texture.
    const uint32_t base = spriteIDBase;
    // The test against the base comes before the subtraction, which would wrap round for a smaller
    // ID. The window's last value is included.
    const auto inWindow = [base](const BackgroundLayerNode& node) {
        return node.resourceID != kNone && node.resourceID >= base &&
               node.resourceID - base <= TerrainLayerRecord::kSpriteWindow;
    };
    const auto stored = [inWindow](const BackgroundLayerNode& node) {
        return inWindow(node) || node.xOffset != 0 || node.yOffset != 0;
    };
    // The reference is relative to the base: with a base of 2000, sprite 2005 is stored as 5.
    const auto reference = [inWindow, base](const BackgroundLayerNode& node) {
        return inWindow(node) ? static_cast<uint16_t>(node.resourceID - base) : TerrainLayerRecord::kNoSprite;
    };
    MResource* resource = TerrainLayerRecord::WriteGridLayer(
        TerrainLayerRecord::kBackgroundFormat, resourceID, description, horizontalNodes, verticalNodes, triangleWidth,
        triangleHeight, nodes.get(), stored, reference, byteOrder != ResourceLayout::HostByteOrder());
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

// Bounds are inclusive. A last column or row of 0, or one past the grid, means the grid's end, so
// a range that stops at column 0 or row 0 cannot be asked for.
void BackgroundLayer::ProcessBackgroundLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow,
                                             uint32_t lastRow)
{
    if (!initialized || spriteManager == nullptr)
        return;
    if (lastColumn == 0 || lastColumn >= horizontalNodes)
        lastColumn = horizontalNodes - 1;
    if (lastRow == 0 || lastRow >= verticalNodes)
        lastRow = verticalNodes - 1;

    // Remembers the last sprite looked up, so a run of nodes with the same sprite costs one index
    // search. Empty nodes do not break the run, and a failed search is not remembered as found.
    uint32_t previousID = kNone;
    uint32_t previousIndex = kNone;
    for (uint32_t row = firstRow; row <= lastRow; ++row)
        for (uint32_t column = firstColumn; column <= lastColumn; ++column)
        {
            BackgroundLayerNode& node = nodes[row * horizontalNodes + column];
            // Both are reset first and set together below, so a node whose sprite or texture is
            // not found ends up with neither, not with values from an earlier pass.
            node.imageIndex = kNone;
            node.textureName = kNone;
            if (node.resourceID != kNone)
            {
                uint32_t index = kNone;
                bool found = node.resourceID == previousID && previousIndex != kNone;
                if (found)
                    index = previousIndex;
                else
                    found = spriteManager->GetSpriteImageIndex(node.resourceID, &index);
                uint32_t texture = kNone;
                if (found && spriteManager->GetSpriteTextureID(index, &texture))
                {
                    node.imageIndex = index;
                    node.textureName = texture;
                }
                previousID = node.resourceID;
                previousIndex = found ? index : kNone;
            }
            // Computed from the grid position and not from the previous x and y, so processing a
            // node repeatedly does not add its offset again. With a width of 64, an offset of 4
            // moves the node by 32.
            node.x = static_cast<float>(node.gridX + node.xOffset * triangleWidth / 8.0);
            node.y = static_cast<float>(node.gridY + node.yOffset * triangleHeight / 8.0);
        }
    // Triangles hold copies of node values, so they must be rebuilt after any change. The whole
    // mesh is rebuilt even when a small range was processed.
    BuildTriangles();
}

void BackgroundLayer::BuildTriangles()
{
    for (uint32_t row = 0; row < triangleRows; ++row)
        for (uint32_t i = 0; i < trianglesPerRow; ++i)
        {
            BackgroundLayerTriangle& triangle = triangles[row * trianglesPerRow + i];
            // Two triangles share a column step. In row 1, triangle 5 has k = 2 and odd parity, so
            // its corners are nodes (3, 1), (3, 2) and (2, 2), written as column, row.
            const uint32_t k = i / 2;
            for (int corner = 0; corner < 3; ++corner)
            {
                const uint32_t* step = kCorners[row % 2][i % 2][corner];
                const BackgroundLayerNode& node = nodes[(row + step[1]) * horizontalNodes + k + step[0]];
                BackgroundLayerTriangleNode& out = triangle.corners[corner];
                out = BackgroundLayerTriangleNode{};
                out.x = node.x;
                out.y = node.y;
                out.spriteImageIndex = node.imageIndex;
                out.textureName = node.textureName;
                out.red = node.red;
                out.green = node.green;
                out.blue = node.blue;
                out.alpha = node.alpha;
            }
            // Ascending texture names; corners without a texture last.
            BackgroundLayerTriangleNode* c = triangle.corners;
            const auto order = [](BackgroundLayerTriangleNode& first, BackgroundLayerTriangleNode& second) {
                if (second.textureName < first.textureName)
                    std::swap(first, second);
            };
            // Three compare-and-swap steps sort three corners: 9, none, 5 stays as it is, becomes
            // 9, 5, none, then 5, 9, none. Whole corners are swapped, so position and colour
            // travel with the texture.
            order(c[0], c[1]);
            order(c[1], c[2]);
            order(c[0], c[1]);
            triangle.blendClass = BlendClass(triangle.corners);
            // TextureOpaque stands last because it may read the texture back from OpenGL; the
            // cheaper tests rule out many triangles first.
            triangle.opaque = triangle.blendClass == 4 && c[0].alpha == 255 && c[1].alpha == 255 &&
                              c[2].alpha == 255 && TextureOpaque(c[0].textureName);
            // Each corner's texture, anchored to the map, at the three corners.
            for (int corner = 0; corner < 3; ++corner)
            {
                if (c[corner].spriteImageIndex == kNone)
                    continue;
                const SpriteImage* image = spriteManager->GetSpriteImage(c[corner].spriteImageIndex);
                if (image == nullptr || !image->initialized)
                    continue;
                for (int m = 0; m < 3; ++m)
                {
                    // Slot m counts from the corner itself, not from corner 0: for corner 1, slots
                    // 0, 1, 2 are corners 1, 2, 0. Code reading u and v has to use the same
                    // rotation. This must follow the sort, which changes which corner is which.
                    const BackgroundLayerTriangleNode& at = c[(corner + m) % 3];
                    c[corner].u[m] = static_cast<float>(at.x * image->inverseScaledWidth);
                    c[corner].v[m] = static_cast<float>(-at.y * image->inverseScaledHeight);
                }
            }
        }
}

// Tells whether each texel's alpha is 255 and remembers the answer by texture name until
// InitializeLayer clears the list. A texture whose pixels change in between keeps its old answer.
bool BackgroundLayer::TextureOpaque(uint32_t textureName)
{
    // Returns without remembering anything, so a texture asked about before a context exists is
    // measured on a later call.
    if (textureName == kNone || textureName == 0 || !platform::PlatformGLContext::HasCurrentContext())
        return false;
    for (const TextureOpacity& known : textureOpacity)
        if (known.textureName == textureName)
            return known.opaque;
    // The caller's binding is saved here and put back at the end, as measuring needs the texture
    // bound.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, textureName);
    GLint width = 0, height = 0, alphaBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    bool opaque = false;
    constexpr GLint kLargestSide = 4096;
    // Larger or undefined textures count as not opaque. The limit keeps the buffer below at no
    // more than 4096 x 4096 bytes, 16 MiB.
    if (width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide)
    {
        // A format without alpha bits has full alpha everywhere, so no pixels need reading.
        if (alphaBits == 0)
        {
            opaque = true;
        }
        else
        {
            std::vector<uint8_t> alphas(static_cast<size_t>(width) * static_cast<size_t>(height));
            GLint packing = 4;
            glGetIntegerv(GL_PACK_ALIGNMENT, &packing);
            // The buffer has one byte per texel without padding. With the usual alignment of 4, a
            // row 5 texels wide would take 8 bytes and the read would run past the end.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alphas.data());
            glPixelStorei(GL_PACK_ALIGNMENT, packing);
            opaque = true;
            for (const uint8_t alpha : alphas)
                opaque = opaque && alpha == 255;
        }
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    textureOpacity.push_back({textureName, opaque});
    return opaque;
}

// Processes the node with its neighbours, clipped to the grid: column 5 gives 4 to 6, column 0
// gives 0 to 1. Call it after SetNodeProperties.
void BackgroundLayer::ProcessBackgroundNode(uint32_t column, uint32_t row)
{
    if (!initialized || column >= horizontalNodes || row >= verticalNodes)
        return;
    const uint32_t firstColumn = column > 0 ? column - 1 : 0;
    const uint32_t firstRow = row > 0 ? row - 1 : 0;
    const uint32_t lastColumn = column + 1 < horizontalNodes ? column + 1 : horizontalNodes - 1;
    const uint32_t lastRow = row + 1 < verticalNodes ? row + 1 : verticalNodes - 1;
    // The grid has at least four columns and rows, so neither last value is
    // 0, which would mean "to the end".
    ProcessBackgroundLayer(firstColumn, lastColumn, firstRow, lastRow);
}

// Finds the node for a point in the view by adding the view's origin and rounding on the regular
// grid; node offsets are ignored. The outputs may be null and are written when both indexes are in
// range.
bool BackgroundLayer::ConvertPositionToNodeLocation(double x, double y, double viewX, double viewY,
                                                    uint32_t* column, uint32_t* row) const
{
    if (!initialized)
        return false;
    const double mapX = x + viewX;
    const double mapY = y + viewY;
    uint32_t r, c;
    if (!TerrainGeometry::TruncatedIndex((mapY + triangleHeight / 2.0) / triangleHeight, verticalNodes, &r))
        return false;
    // Even-row nodes lie at whole widths, odd-row ones half a width to the left, hence the two
    // shifts. With 64 by 64 triangles, map point (100, 70) gives row 102 / 64 = 1, then column 164
    // / 64 = 2, the node at (96, 64).
    const double shift = r % 2 == 0 ? triangleWidth / 2.0 : triangleWidth;
    if (!TerrainGeometry::TruncatedIndex((mapX + shift) / triangleWidth, horizontalNodes, &c))
        return false;
    if (column != nullptr)
        *column = c;
    if (row != nullptr)
        *row = r;
    return true;
}

// Gives the undisplaced position in map coordinates; unlike the conversion above, no view origin
// is involved.
bool BackgroundLayer::ConvertNodeLocationToPosition(uint32_t column, uint32_t row, double* x, double* y) const
{
    if (column >= horizontalNodes || row >= verticalNodes)
        return false;
    double gridX, gridY;
    GridPosition(column, row, &gridX, &gridY);
    if (x != nullptr)
        *x = gridX;
    if (y != nullptr)
        *y = gridY;
    return true;
}

// Null stands for a layer not set up or a place outside the grid; the accessors below rely on this
// as their range check.
const BackgroundLayer::BackgroundLayerNode* BackgroundLayer::Node(uint32_t column, uint32_t row) const
{
    if (!initialized || !nodes || column >= horizontalNodes || row >= verticalNodes)
        return nullptr;
    return &nodes[row * horizontalNodes + column];
}

const BackgroundLayer::BackgroundLayerTriangle* BackgroundLayer::Triangle(uint32_t index, uint32_t row) const
{
    if (!initialized || !triangles || index >= trianglesPerRow || row >= triangleRows)
        return nullptr;
    return &triangles[row * trianglesPerRow + index];
}

// A place outside the grid gives 0, while an untextured node gives kNone, so the two cases can be
// told apart.
uint32_t BackgroundLayer::GetNodeResourceID(uint32_t column, uint32_t row) const
{
    const BackgroundLayerNode* node = Node(column, row);
    return node != nullptr ? node->resourceID : 0;
}

// Outside the grid the outputs are left untouched, so callers should set them beforehand.
void BackgroundLayer::GetNodeColor(uint32_t column, uint32_t row, uint8_t* red, uint8_t* green, uint8_t* blue,
                                   uint8_t* alpha) const
{
    if (const BackgroundLayerNode* node = Node(column, row); node != nullptr)
        node->GetColor(red, green, blue, alpha);
}

// `count` is not written when the layer is not set up.
bool BackgroundLayer::IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const
{
    if (!initialized || !nodes)
        return false;
    return TerrainLayerRecord::CountUses(nodes.get(), horizontalNodes * verticalNodes, resourceID, count);
}

// Stores the values and nothing more: texture, position and triangles stay as they were until the
// node is processed. The sprite ID is not checked here; one that cannot be found leaves the node
// untextured at that point.
bool BackgroundLayer::SetNodeProperties(uint32_t column, uint32_t row, uint32_t resourceID, int16_t xOffset,
                                        int16_t yOffset, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    if (Node(column, row) == nullptr)
        return false;
    BackgroundLayerNode& node = nodes[row * horizontalNodes + column];
    node.resourceID = resourceID;
    node.xOffset = xOffset;
    node.yOffset = yOffset;
    node.red = red;
    node.green = green;
    node.blue = blue;
    node.alpha = alpha;
    return true;
}
