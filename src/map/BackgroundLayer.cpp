#include "BackgroundLayer.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "GLShaderProgram.h"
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

enum class Pass { kSingle, kDouble, kTriple };

using Corner = BackgroundLayer::BackgroundLayerTriangleNode;

// The passes of a draw, in their order. Consecutive passes with one texture
// share one bind and one triangle list: the same triangles in the same order
// with fewer calls (a run of triangles of one texture is the common case).
class PassBatch
{
public:
    PassBatch() = default;
    PassBatch(const PassBatch&) = delete;
    PassBatch& operator=(const PassBatch&) = delete;
    ~PassBatch()
    {
        if (open)
            glEnd();
    }

    // One pass with corners A, B, C: A's colour and alpha; B's alpha in a
    // double or triple pass, else 0; C's alpha in a triple pass, else 0. All
    // three take their texture coordinates from A, so the pass shows A's
    // texture anchored to the map.
    void Draw(Pass pass, uint32_t textureName, const Corner& a, const Corner& b, const Corner& c, double originX,
              double originY)
    {
        if (!open || textureName != bound)
        {
            if (open)
                glEnd();
            glBindTexture(GL_TEXTURE_2D, textureName);
            glBegin(GL_TRIANGLES);
            bound = textureName;
            open = true;
        }
        glColor4ub(a.red, a.green, a.blue, a.alpha);
        glTexCoord2d(a.u[0], a.v[0]);
        glVertex2d(a.x - originX, a.y - originY);
        glColor4ub(b.red, b.green, b.blue, pass == Pass::kSingle ? 0 : b.alpha);
        glTexCoord2d(a.u[1], a.v[1]);
        glVertex2d(b.x - originX, b.y - originY);
        glColor4ub(c.red, c.green, c.blue, pass == Pass::kTriple ? c.alpha : 0);
        glTexCoord2d(a.u[2], a.v[2]);
        glVertex2d(c.x - originX, c.y - originY);
    }

private:
    uint32_t bound = 0;
    bool open = false;
};

// The passes of a triangle as (pass, first corner): the pass draws the
// corners first, first + 1, first + 2 (modulo 3) and shows the first one's
// texture. Up to three passes, in their order; `count` of them.
struct PassList
{
    struct Entry
    {
        Pass pass;
        int first;
    } entries[3];
    int count;
};

constexpr PassList kPassesByClass[8] = {
    {{}, 0},
    {{{Pass::kSingle, 0}}, 1},
    {{{Pass::kDouble, 0}}, 1},
    {{{Pass::kSingle, 0}, {Pass::kSingle, 1}}, 2},
    {{{Pass::kTriple, 0}}, 1},
    {{{Pass::kDouble, 0}, {Pass::kSingle, 2}}, 2},
    {{{Pass::kSingle, 0}, {Pass::kDouble, 1}}, 2},
    {{{Pass::kSingle, 0}, {Pass::kSingle, 1}, {Pass::kSingle, 2}}, 3},
};

// The passes of one triangle by its blend class (corners as sorted), one by one.
void DrawPasses(PassBatch& batch, const BackgroundLayer::BackgroundLayerTriangle& triangle, double originX,
                double originY)
{
    const Corner* c = triangle.corners;
    const PassList& list = kPassesByClass[triangle.blendClass & 7];
    for (int k = 0; k < list.count; ++k)
    {
        const int first = list.entries[k].first;
        batch.Draw(list.entries[k].pass, c[first].textureName, c[first], c[(first + 1) % 3], c[(first + 2) % 3],
                   originX, originY);
    }
}

} // namespace

// Every pass of a triangle in one fragment program: the triangle's textures
// bound together (one texture unit a pass), each pass's texture coordinates
// and opacity per corner, and the passes blended over each other inside the
// program, the way the blender would lay them one over the other. Each
// pixel is written once, blended once. The picture is the one of the passes
// up to their rounding: the passes round to 8 bits after each pass, the
// program once (a level or two of 255 where textures blend; a triangle of one
// pass gives the very same pixels).
namespace {

// Corner k's texture coordinates and opacity of each pass: (u, v, alpha).
constexpr int kPassCoordinates = 3;

const char* const kCombinedVertexSource = R"(#version 110
void main()
{
    gl_Position = ftransform();
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_TexCoord[2] = gl_MultiTexCoord2;
}
)";

// PASSES is defined before this text. A single pass gives its colour and
// opacity as the fixed-function pass does; several give the colour of their
// stack (its premultiplied colour over its opacity) and the stack's opacity,
// for the usual source-alpha blend.
const char* const kCombinedFragmentSource = R"(
uniform sampler2D passTexture0;
uniform sampler2D passTexture1;
uniform sampler2D passTexture2;
void main()
{
    vec4 texel = texture2D(passTexture0, gl_TexCoord[0].xy);
    vec3 tint = gl_Color.rgb;
#if PASSES == 1
    gl_FragColor = vec4(tint * texel.rgb, gl_TexCoord[0].z * texel.a);
#else
    float alpha = gl_TexCoord[0].z * texel.a;
    vec3 colour = tint * texel.rgb * alpha;
    float cover = alpha;
    texel = texture2D(passTexture1, gl_TexCoord[1].xy);
    alpha = gl_TexCoord[1].z * texel.a;
    colour = tint * texel.rgb * alpha + colour * (1.0 - alpha);
    cover = alpha + cover * (1.0 - alpha);
#if PASSES == 3
    texel = texture2D(passTexture2, gl_TexCoord[2].xy);
    alpha = gl_TexCoord[2].z * texel.a;
    colour = tint * texel.rgb * alpha + colour * (1.0 - alpha);
    cover = alpha + cover * (1.0 - alpha);
#endif
    gl_FragColor = vec4(cover > 0.0 ? colour / cover : vec3(0.0), cover);
#endif
}
)";

bool combinedAllowed = true;

// The programs for one, two and three passes, built in the current context
// when first needed; null when the context cannot run them.
class CombinedPrograms
{
public:
    const GLShaderProgram* For(int passes)
    {
        if (!combinedAllowed || passes < 1 || passes > 3)
            return nullptr;
        if (programs[passes - 1].Ready())
            return &programs[passes - 1];
        void* context = platform::PlatformGLContext::CurrentContext();
        if (context == nullptr || context == refusedContext)
            return nullptr;
        if (!Build())
        {
            refusedContext = context;
            return nullptr;
        }
        return &programs[passes - 1];
    }

private:
    bool Build()
    {
        if (!GLShaderProgram::Available())
            return false;
        // Three texture units and three coordinate sets, for the programs.
        GLint units = 0, coordinateSets = 0;
        glGetIntegerv(0x8872 /* GL_MAX_TEXTURE_IMAGE_UNITS */, &units);
        glGetIntegerv(0x8871 /* GL_MAX_TEXTURE_COORDS */, &coordinateSets);
        if (units < 3 || coordinateSets < 3)
        {
            LOG_MESSAGE("The drawing context has fewer than three texture units; the ground is drawn pass by pass.");
            return false;
        }
        static const char* const samplers[] = {"passTexture0", "passTexture1", "passTexture2", nullptr};
        static const char* const fragments[3] = {"#version 110\n#define PASSES 1\n", "#version 110\n#define PASSES 2\n",
                                                 "#version 110\n#define PASSES 3\n"};
        for (int k = 0; k < 3; ++k)
        {
            std::string source = fragments[k];
            source += kCombinedFragmentSource;
            if (!programs[k].Build(kCombinedVertexSource, source.c_str(), samplers))
                return false;
        }
        return true;
    }

    GLShaderProgram programs[3];
    void* refusedContext = nullptr;
};

CombinedPrograms& Combined()
{
    static CombinedPrograms combined;
    return combined;
}

// Pass k's opacity at corner j of a triangle whose pass starts at corner
// `first`, as the fixed-function pass gives it (see PassBatch::Draw).
uint8_t PassAlpha(Pass pass, int first, int j, const Corner* c)
{
    const int m = (j - first + 3) % 3;
    if (m == 0)
        return c[first].alpha;
    if (m == 1)
        return pass == Pass::kSingle ? 0 : c[j].alpha;
    return pass == Pass::kTriple ? c[j].alpha : 0;
}

} // namespace

// The passes of the visible triangles as vertex arrays. Pass by pass, they
// are drawn layer by layer (every triangle's first pass, then every second,
// then every third) and, within a layer, grouped by texture. Combined, each
// triangle is drawn once, grouped by its textures. The triangles of a layer
// tile the plane without overlapping, so no pixel is touched twice within a
// pass layer and every pixel still receives its triangle's passes in their
// order: the picture is the one of drawing each triangle's passes in turn,
// with a few draws instead of one per run of a texture.
//
// The buffers hold a fixed number of passes and groups, set once (at a level
// start, for the widest view of the level). A view with more draws what the
// buffers hold and goes on: no two triangles share a pixel, so passes drawn
// in separate draws still reach each pixel in their order.
struct BackgroundLayer::DrawBuffers
{
    struct Record
    {
        uint32_t group;
        const BackgroundLayerTriangle* triangle;
        PassList::Entry entry;
    };
    struct Group
    {
        // The pass layer, or combined the number of passes.
        uint32_t passLayer;
        // The pass's texture, or combined each pass's.
        uint32_t textures[3];
        bool opaque;
        uint32_t count;
        uint32_t start;
    };
    std::vector<Record> records;
    std::vector<Group> groups;
    std::vector<float> positions, textureCoordinates;
    // Colours as the floats glColor4ub makes of its bytes, so that the
    // picture is the one of the passes drawn one by one to the last bit.
    std::vector<float> colours;
    // Combined: each vertex's (u, v, alpha) of its three passes.
    std::vector<float> passCoordinates;
    std::vector<uint32_t> remap, fill;
    uint32_t passCapacity = 0, groupCapacity = 0;
    double originX = 0, originY = 0;
    bool combined = false;

    // Sizes every buffer once; nothing grows afterwards.
    void Reserve(uint32_t passes, uint32_t groupCount)
    {
        passCapacity = passes > 3 ? passes : 3;
        groupCapacity = groupCount > 3 ? groupCount : 3;
        std::vector<Record>().swap(records);
        std::vector<Group>().swap(groups);
        std::vector<uint32_t>().swap(remap);
        std::vector<uint32_t>().swap(fill);
        records.reserve(passCapacity);
        groups.reserve(groupCapacity);
        remap.reserve(groupCapacity);
        fill.reserve(groupCapacity);
        const size_t vertices = static_cast<size_t>(passCapacity) * 3;
        std::vector<float>(vertices * 2).swap(positions);
        std::vector<float>(vertices * 2).swap(textureCoordinates);
        std::vector<float>(vertices * 4).swap(colours);
        std::vector<float>(vertices * 3 * kPassCoordinates).swap(passCoordinates);
    }

    // Combined when the context runs the programs (checked once a draw).
    void Begin(double x, double y)
    {
        Clear();
        originX = x;
        originY = y;
        combined = Combined().For(1) != nullptr;
    }

    uint32_t GroupOf(uint32_t passLayer, const uint32_t (&textures)[3], bool opaque)
    {
        for (uint32_t g = static_cast<uint32_t>(groups.size()); g-- > 0;)
            if (groups[g].textures[0] == textures[0] && groups[g].textures[1] == textures[1] &&
                groups[g].textures[2] == textures[2] && groups[g].passLayer == passLayer && groups[g].opaque == opaque)
                return g;
        // Until the draw lays the groups out, start holds the group's own number.
        groups.push_back({passLayer, {textures[0], textures[1], textures[2]}, opaque, 0,
                          static_cast<uint32_t>(groups.size())});
        return static_cast<uint32_t>(groups.size() - 1);
    }

    void Add(const BackgroundLayerTriangle& triangle)
    {
        const PassList& list = kPassesByClass[triangle.blendClass & 7];
        if (list.count == 0)
            return;
        // Room for every pass of the triangle and a new group for each.
        const size_t needed = combined ? 1 : static_cast<size_t>(list.count);
        if (records.size() + needed > passCapacity || groups.size() + needed > groupCapacity)
            Flush();
        if (combined)
        {
            uint32_t textures[3] = {0, 0, 0};
            for (int k = 0; k < list.count; ++k)
                textures[k] = triangle.corners[list.entries[k].first].textureName;
            const uint32_t group = GroupOf(static_cast<uint32_t>(list.count), textures, triangle.opaque);
            ++groups[group].count;
            records.push_back({group, &triangle, list.entries[list.count - 1]});
            return;
        }
        for (int k = 0; k < list.count; ++k)
        {
            const uint32_t textures[3] = {triangle.corners[list.entries[k].first].textureName, 0, 0};
            // An opaque triangle has one pass.
            const uint32_t group = GroupOf(static_cast<uint32_t>(k), textures, triangle.opaque);
            ++groups[group].count;
            records.push_back({group, &triangle, list.entries[k]});
        }
    }

    // Lays the passes out group by group and draws them; leaves the current
    // colour, texture coordinate and texture those of the last pass added, as
    // drawing the passes one by one would.
    void Flush()
    {
        Draw();
        Clear();
    }

    // Groups in pass-layer order; within a layer, in order of first use; each
    // group's start set to its first record's place.
    void LayOut()
    {
        // (An insertion sort, stable and without a buffer: there are a few groups.)
        std::vector<Group>& g = groups;
        for (size_t i = 1; i < g.size(); ++i)
            for (size_t j = i; j > 0 && g[j].passLayer < g[j - 1].passLayer; --j)
                std::swap(g[j], g[j - 1]);
        // Sorting moved the groups: map each record's group through their old numbers.
        remap.assign(g.size(), 0);
        uint32_t next = 0;
        for (uint32_t i = 0; i < g.size(); ++i)
        {
            remap[g[i].start] = i;
            g[i].start = next;
            next += g[i].count;
        }
        fill.assign(g.size(), 0);
    }

    void Draw()
    {
        if (records.empty())
            return;
        LayOut();
        if (combined)
            DrawCombined();
        else
            DrawPassByPass();
        // The last pass added, as drawing one by one leaves it: its last
        // corner's colour and pass opacity, texture coordinate and texture.
        const Record& last = records.back();
        const Corner* c = last.triangle->corners;
        const int first = last.entry.first;
        const Corner& at = c[(first + 2) % 3];
        const float colour[4] = {static_cast<float>(at.red) / 255.0f, static_cast<float>(at.green) / 255.0f,
                                 static_cast<float>(at.blue) / 255.0f,
                                 static_cast<float>(PassAlpha(last.entry.pass, first, (first + 2) % 3, c)) / 255.0f};
        glColor4fv(colour);
        glTexCoord2f(c[first].u[2], c[first].v[2]);
        glBindTexture(GL_TEXTURE_2D, c[first].textureName);
    }

    // The place of a record's first vertex: the next in its group.
    size_t NextVertex(const Record& record)
    {
        const uint32_t group = remap[record.group];
        return (static_cast<size_t>(groups[group].start) + fill[group]++) * 3;
    }

    // A vertex's position and colour.
    void PutCorner(size_t vertex, const Corner& at, float alpha)
    {
        float* position = &positions[vertex * 2];
        position[0] = static_cast<float>(at.x - originX);
        position[1] = static_cast<float>(at.y - originY);
        float* colour = &colours[vertex * 4];
        colour[0] = static_cast<float>(at.red) / 255.0f;
        colour[1] = static_cast<float>(at.green) / 255.0f;
        colour[2] = static_cast<float>(at.blue) / 255.0f;
        colour[3] = alpha;
    }

    void DrawPassByPass()
    {
        for (const Record& record : records)
        {
            const size_t vertex = NextVertex(record);
            const Corner* c = record.triangle->corners;
            const int first = record.entry.first;
            const Corner& a = c[first];
            for (int m = 0; m < 3; ++m)
            {
                const int j = (first + m) % 3;
                PutCorner(vertex + m, c[j], static_cast<float>(PassAlpha(record.entry.pass, first, j, c)) / 255.0f);
                float* texture = &textureCoordinates[(vertex + m) * 2];
                texture[0] = a.u[m];
                texture[1] = a.v[m];
            }
        }
        const std::vector<Group>& g = groups;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, textureCoordinates.data());
        glColorPointer(4, GL_FLOAT, 0, colours.data());
        for (const Group& group : g)
        {
            // An opaque pass gives the same pixels blended or not; a software
            // renderer writes it without reading what lies beneath.
            if (group.opaque)
                glDisable(GL_BLEND);
            glBindTexture(GL_TEXTURE_2D, group.textures[0]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(group.start * 3), static_cast<GLsizei>(group.count * 3));
            if (group.opaque)
                glEnable(GL_BLEND);
        }
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    void DrawCombined()
    {
        for (const Record& record : records)
        {
            const size_t vertex = NextVertex(record);
            const Corner* c = record.triangle->corners;
            const PassList& list = kPassesByClass[record.triangle->blendClass & 7];
            for (int j = 0; j < 3; ++j)
            {
                PutCorner(vertex + j, c[j], 1.0f);
                float* passes = &passCoordinates[(vertex + j) * 3 * kPassCoordinates];
                for (int k = 0; k < 3; ++k)
                {
                    float* pass = passes + k * kPassCoordinates;
                    if (k >= list.count)
                    {
                        pass[0] = pass[1] = pass[2] = 0.0f;
                        continue;
                    }
                    const int first = list.entries[k].first;
                    const int m = (j - first + 3) % 3;
                    pass[0] = c[first].u[m];
                    pass[1] = c[first].v[m];
                    pass[2] = static_cast<float>(PassAlpha(list.entries[k].pass, first, j, c)) / 255.0f;
                }
            }
        }
        const std::vector<Group>& g = groups;
        constexpr GLsizei stride = 3 * kPassCoordinates * sizeof(float);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, positions.data());
        glColorPointer(4, GL_FLOAT, 0, colours.data());
        for (int k = 0; k < 3; ++k)
        {
            glClientActiveTexture(GL_TEXTURE0 + k);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(kPassCoordinates, GL_FLOAT, stride, passCoordinates.data() + k * kPassCoordinates);
        }
        uint32_t passesInUse = 0;
        for (const Group& group : g)
        {
            const GLShaderProgram* program = Combined().For(static_cast<int>(group.passLayer));
            if (program == nullptr || !program->Use())
                continue;
            passesInUse = std::max(passesInUse, group.passLayer);
            for (uint32_t k = group.passLayer; k-- > 0;)
            {
                glActiveTexture(GL_TEXTURE0 + k);
                glBindTexture(GL_TEXTURE_2D, group.textures[k]);
            }
            if (group.opaque)
                glDisable(GL_BLEND);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(group.start * 3), static_cast<GLsizei>(group.count * 3));
            if (group.opaque)
                glEnable(GL_BLEND);
        }
        GLShaderProgram::UseNone();
        // The other units as they were found: nothing bound, no array.
        for (uint32_t k = passesInUse; k-- > 1;)
        {
            glActiveTexture(GL_TEXTURE0 + k);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        for (int k = 2; k >= 0; --k)
        {
            glClientActiveTexture(GL_TEXTURE0 + k);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    void Clear()
    {
        records.clear();
        groups.clear();
    }
};

// One triangle's draw (editing, and comparing a whole draw with its
// triangles): a buffer of one triangle's passes, made once.
BackgroundLayer::DrawBuffers& BackgroundLayer::SingleTriangleBuffers()
{
    static DrawBuffers buffers = [] {
        DrawBuffers made;
        made.Reserve(3, 3);
        return made;
    }();
    return buffers;
}

void BackgroundLayer::AllowCombinedDrawing(bool allowed)
{
    combinedAllowed = allowed;
}

bool BackgroundLayer::CombinedDrawing()
{
    return Combined().For(1) != nullptr;
}

BackgroundLayer::BackgroundLayer() = default;

BackgroundLayer::~BackgroundLayer()
{
    initialized = 0;
}

void BackgroundLayer::ReleaseArrays()
{
    nodes.reset();
    triangles.reset();
    // A new mesh is sized anew.
    drawBuffers.reset();
}

void BackgroundLayer::GridPosition(uint32_t column, uint32_t row, double* x, double* y) const
{
    *y = row * triangleHeight;
    if (row % 2 == 0)
        *x = column == horizontalNodes - 1 ? (horizontalNodes - 1.5) * triangleWidth : column * triangleWidth;
    else
        *x = column == 0 ? 0.0 : (column - 0.5) * triangleWidth;
}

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
    horizontalOffsetUnit = triangleWidth / 8.0;
    verticalOffsetUnit = triangleHeight / 8.0;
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
    ProcessBackgroundLayer(0, 0, 0, 0);
    return true;
}

MResource* BackgroundLayer::GetBackgroundLayerResource(uint32_t resourceID, const char* description) const
{
    return GetBackgroundLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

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
    const auto inWindow = [base](const BackgroundLayerNode& node) {
        return node.resourceID != kNone && node.resourceID >= base &&
               node.resourceID - base <= TerrainLayerRecord::kSpriteWindow;
    };
    const auto stored = [inWindow](const BackgroundLayerNode& node) {
        return inWindow(node) || node.xOffset != 0 || node.yOffset != 0;
    };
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

void BackgroundLayer::ProcessBackgroundLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow,
                                             uint32_t lastRow)
{
    if (!initialized || spriteManager == nullptr)
        return;
    if (lastColumn == 0 || lastColumn >= horizontalNodes)
        lastColumn = horizontalNodes - 1;
    if (lastRow == 0 || lastRow >= verticalNodes)
        lastRow = verticalNodes - 1;

    uint32_t previousID = kNone;
    uint32_t previousIndex = kNone;
    for (uint32_t row = firstRow; row <= lastRow; ++row)
        for (uint32_t column = firstColumn; column <= lastColumn; ++column)
        {
            BackgroundLayerNode& node = nodes[row * horizontalNodes + column];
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
            node.x = static_cast<float>(node.gridX + node.xOffset * triangleWidth / 8.0);
            node.y = static_cast<float>(node.gridY + node.yOffset * triangleHeight / 8.0);
        }
    BuildTriangles();
}

void BackgroundLayer::BuildTriangles()
{
    for (uint32_t row = 0; row < triangleRows; ++row)
        for (uint32_t i = 0; i < trianglesPerRow; ++i)
        {
            BackgroundLayerTriangle& triangle = triangles[row * trianglesPerRow + i];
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
            order(c[0], c[1]);
            order(c[1], c[2]);
            order(c[0], c[1]);
            triangle.blendClass = BlendClass(triangle.corners);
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
                    const BackgroundLayerTriangleNode& at = c[(corner + m) % 3];
                    c[corner].u[m] = static_cast<float>(at.x * image->inverseScaledWidth);
                    c[corner].v[m] = static_cast<float>(-at.y * image->inverseScaledHeight);
                }
            }
        }
}

bool BackgroundLayer::TextureOpaque(uint32_t textureName)
{
    if (textureName == kNone || textureName == 0 || !platform::PlatformGLContext::HasCurrentContext())
        return false;
    for (const TextureOpacity& known : textureOpacity)
        if (known.textureName == textureName)
            return known.opaque;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, textureName);
    GLint width = 0, height = 0, alphaBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    bool opaque = false;
    constexpr GLint kLargestSide = 4096;
    if (width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide)
    {
        if (alphaBits == 0)
        {
            opaque = true;
        }
        else
        {
            std::vector<uint8_t> alphas(static_cast<size_t>(width) * static_cast<size_t>(height));
            GLint packing = 4;
            glGetIntegerv(GL_PACK_ALIGNMENT, &packing);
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
    const double shift = r % 2 == 0 ? triangleWidth / 2.0 : triangleWidth;
    if (!TerrainGeometry::TruncatedIndex((mapX + shift) / triangleWidth, horizontalNodes, &c))
        return false;
    if (column != nullptr)
        *column = c;
    if (row != nullptr)
        *row = r;
    return true;
}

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

uint32_t BackgroundLayer::GetNodeResourceID(uint32_t column, uint32_t row) const
{
    const BackgroundLayerNode* node = Node(column, row);
    return node != nullptr ? node->resourceID : 0;
}

void BackgroundLayer::GetNodeColor(uint32_t column, uint32_t row, uint8_t* red, uint8_t* green, uint8_t* blue,
                                   uint8_t* alpha) const
{
    if (const BackgroundLayerNode* node = Node(column, row); node != nullptr)
        node->GetColor(red, green, blue, alpha);
}

bool BackgroundLayer::IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const
{
    if (!initialized || !nodes)
        return false;
    return TerrainLayerRecord::CountUses(nodes.get(), horizontalNodes * verticalNodes, resourceID, count);
}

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

void BackgroundLayer::DrawBackgroundLayer(double left, double right, double bottom, double top, double marginX,
                                          double marginY) const
{
    if (!initialized || !triangles)
        return;
    using TerrainGeometry::ClampedTruncation;
    int64_t firstIndex, lastIndex, firstRow, lastRow;
    if (!TerrainGeometry::VisibleRange(ClampedTruncation(2.0 * (left - marginX) / triangleWidth),
                                       ClampedTruncation(2.0 * (right + marginX) / triangleWidth) + 2,
                                       trianglesPerRow, &firstIndex, &lastIndex) ||
        !TerrainGeometry::VisibleRange(ClampedTruncation((bottom - marginY) / triangleHeight),
                                       ClampedTruncation((top + marginY) / triangleHeight) + 2, triangleRows,
                                       &firstRow, &lastRow))
        return;
    TerrainGeometry::SetBlendedTextureState();
    // Sized by the first view drawn when no level start sized them.
    if (!drawBuffers)
        SetDrawCapacity(right - left + 2.0 * marginX, top - bottom + 2.0 * marginY);
    if (!drawBuffers)
        return;
    DrawBuffers& buffers = *drawBuffers;
    buffers.Begin(left, bottom);
    for (int64_t row = firstRow; row <= lastRow; ++row)
    {
        const BackgroundLayerTriangle* rowTriangles = &triangles[static_cast<size_t>(row) * trianglesPerRow];
        for (int64_t index = firstIndex; index <= lastIndex; ++index)
            buffers.Add(rowTriangles[index]);
    }
    buffers.Flush();
}

void BackgroundLayer::SetDrawCapacity(double viewWidth, double viewHeight) const
{
    if (!initialized || !triangles || trianglesPerRow == 0 || triangleRows == 0)
        return;
    using TerrainGeometry::ClampedTruncation;
    // The triangle indexes and rows DrawBackgroundLayer visits for a view of
    // this size: a truncation at either end, two more, and one before.
    const auto span = [](double extent, uint32_t count) {
        const int64_t visited = ClampedTruncation(extent > 0.0 ? extent : 0.0) + 5;
        return static_cast<uint32_t>(visited < static_cast<int64_t>(count) ? visited : count);
    };
    const uint32_t spanIndexes = span(2.0 * viewWidth / triangleWidth, trianglesPerRow);
    const uint32_t spanRows = span(viewHeight / triangleHeight, triangleRows);
    const auto passes = [this](uint32_t row, uint32_t index) {
        return static_cast<uint32_t>(kPassesByClass[triangles[row * trianglesPerRow + index].blendClass & 7].count);
    };
    // The most passes any window of that many rows and indexes holds: the
    // passes of each index summed over a sliding band of rows, and a
    // sliding window along the band.
    std::vector<uint32_t> band(trianglesPerRow, 0);
    uint32_t most = 0;
    for (uint32_t row = 0; row < triangleRows; ++row)
    {
        for (uint32_t index = 0; index < trianglesPerRow; ++index)
        {
            band[index] += passes(row, index);
            if (row >= spanRows)
                band[index] -= passes(row - spanRows, index);
        }
        if (row + 1 < spanRows && row + 1 < triangleRows)
            continue;
        uint32_t window = 0;
        for (uint32_t index = 0; index < trianglesPerRow; ++index)
        {
            window += band[index];
            if (index >= spanIndexes)
                window -= band[index - spanIndexes];
            most = window > most ? window : most;
        }
    }
    // A group per pass layer and texture, and one more for the opaque
    // triangles of each texture.
    std::vector<uint32_t> textures;
    for (uint32_t i = 0; i < trianglesPerRow * triangleRows; ++i)
        for (const BackgroundLayerTriangleNode& corner : triangles[i].corners)
            if (corner.textureName != kNone &&
                std::find(textures.begin(), textures.end(), corner.textureName) == textures.end())
                textures.push_back(corner.textureName);
    // Combined, a group per set of textures a triangle's passes show.
    std::vector<std::array<uint32_t, 4>> sets;
    for (uint32_t i = 0; i < trianglesPerRow * triangleRows; ++i)
    {
        const PassList& list = kPassesByClass[triangles[i].blendClass & 7];
        std::array<uint32_t, 4> set = {static_cast<uint32_t>(list.count) * 2 + triangles[i].opaque, 0, 0, 0};
        for (int k = 0; k < list.count; ++k)
            set[1 + k] = triangles[i].corners[list.entries[k].first].textureName;
        if (list.count > 0)
            sets.push_back(set);
    }
    std::sort(sets.begin(), sets.end());
    const size_t combinedGroups = static_cast<size_t>(std::unique(sets.begin(), sets.end()) - sets.begin());
    if (!drawBuffers)
        drawBuffers = std::make_unique<DrawBuffers>();
    drawBuffers->Reserve(most, static_cast<uint32_t>(std::max(4 * textures.size(), combinedGroups)));
}

uint32_t BackgroundLayer::DrawPassCapacity() const
{
    return drawBuffers ? drawBuffers->passCapacity : 0;
}

void BackgroundLayer::DrawBackgroundLayerTriangle(uint32_t triangleIndex, uint32_t triangleRow, double originX,
                                                  double originY) const
{
    const BackgroundLayerTriangle& triangle = triangles[triangleRow * trianglesPerRow + triangleIndex];
    if (!CombinedDrawing())
    {
        PassBatch batch;
        DrawPasses(batch, triangle, originX, originY);
        return;
    }
    DrawBuffers& buffers = SingleTriangleBuffers();
    buffers.Begin(originX, originY);
    buffers.Add(triangle);
    buffers.Flush();
}

void BackgroundLayer::DrawSingleTriangleSection(uint32_t textureName, const BackgroundLayerTriangleNode& a,
                                                const BackgroundLayerTriangleNode& b,
                                                const BackgroundLayerTriangleNode& c, double originX, double originY)
{
    PassBatch().Draw(Pass::kSingle, textureName, a, b, c, originX, originY);
}

void BackgroundLayer::DrawDoubleTriangleSection(uint32_t textureName, const BackgroundLayerTriangleNode& a,
                                                const BackgroundLayerTriangleNode& b,
                                                const BackgroundLayerTriangleNode& c, double originX, double originY)
{
    PassBatch().Draw(Pass::kDouble, textureName, a, b, c, originX, originY);
}

void BackgroundLayer::DrawTripleTriangleSection(uint32_t textureName, const BackgroundLayerTriangleNode& a,
                                                const BackgroundLayerTriangleNode& b,
                                                const BackgroundLayerTriangleNode& c, double originX, double originY)
{
    PassBatch().Draw(Pass::kTriple, textureName, a, b, c, originX, originY);
}
