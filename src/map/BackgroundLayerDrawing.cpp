#include "BackgroundLayerDrawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "BackgroundLayer.h"
#include "GLShaderProgram.h"
#include "Logger.h"
#include "PlatformGLContext.h"
#include "TerrainGeometry.h"

namespace {

using Pass = BackgroundLayerDrawing::Pass;
using Corner = BackgroundTriangleCorner;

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
void DrawPasses(PassBatch& batch, const BackgroundTriangle& triangle, double originX,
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
//
// A program of two or three passes hands the blender its stack's colour
// premultiplied by the stack's opacity (blended one and one minus source
// alpha): no division a fragment, and one rounding fewer. Over a frame
// cleared to transparent black that blend gives the stack itself, so there
// the stack is written unblended and the renderer reads nothing beneath.
// Each program's vertex stage passes on only the coordinate sets its passes
// read, so a software renderer sets up and steps no unused ones.
namespace {

// Corner k's texture coordinates and opacity of each pass: (u, v, alpha).
constexpr int kPassCoordinates = 3;
// A draw of at least this many triangles hands its first half on to the
// renderer before laying out the rest.
constexpr size_t kHandOnAtTriangles = 32;

// PASSES is defined before this text.
const char* const kCombinedVertexSource = R"(
void main()
{
    gl_Position = ftransform();
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
#if PASSES >= 2
    gl_TexCoord[1] = gl_MultiTexCoord1;
#endif
#if PASSES == 3
    gl_TexCoord[2] = gl_MultiTexCoord2;
#endif
}
)";

// PASSES is defined before this text. A single pass gives its colour and
// opacity as the fixed-function pass does, for the usual source-alpha blend;
// several give their stack's premultiplied colour and its opacity.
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
    gl_FragColor = vec4(colour, cover);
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
        static const char* const heads[3] = {"#version 110\n#define PASSES 1\n", "#version 110\n#define PASSES 2\n",
                                             "#version 110\n#define PASSES 3\n"};
        for (int k = 0; k < 3; ++k)
        {
            const std::string vertex = std::string(heads[k]) + kCombinedVertexSource;
            const std::string fragment = std::string(heads[k]) + kCombinedFragmentSource;
            if (!programs[k].Build(vertex.c_str(), fragment.c_str(), samplers))
                return false;
        }
        return true;
    }

    GLShaderProgram programs[3];
    void* refusedContext = nullptr;
};

CombinedPrograms& Programs()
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
struct BackgroundLayerDrawing::DrawBuffers
{
    struct Record
    {
        uint32_t group;
        const BackgroundTriangle* triangle;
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
    // Whether the stacks are laid over transparent black (see Beneath).
    bool overTransparentBlack = false;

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
    void Begin(double x, double y, Beneath beneath)
    {
        Clear();
        originX = x;
        originY = y;
        combined = Programs().For(1) != nullptr;
        overTransparentBlack = beneath == Beneath::kTransparentBlack;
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

    void Add(const BackgroundTriangle& triangle)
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
        // The ground fills the screen: its first half goes to a threaded
        // renderer while the second is laid out.
        const size_t half = records.size() / 2;
        size_t laidOut = 0;
        bool handedOn = records.size() < kHandOnAtTriangles;
        for (const Group& group : g)
        {
            if (!handedOn && laidOut >= half)
            {
                glFlush();
                handedOn = true;
            }
            laidOut += group.count;
            const GLShaderProgram* program = Programs().For(static_cast<int>(group.passLayer));
            if (program == nullptr || !program->Use())
                continue;
            passesInUse = std::max(passesInUse, group.passLayer);
            for (uint32_t k = group.passLayer; k-- > 0;)
            {
                glActiveTexture(GL_TEXTURE0 + k);
                glBindTexture(GL_TEXTURE_2D, group.textures[k]);
            }
            // A stack of passes comes premultiplied; over transparent black
            // it is its own blend.
            const bool premultiplied = !group.opaque && group.passLayer > 1;
            const bool unblended = group.opaque || (premultiplied && overTransparentBlack);
            if (unblended)
                glDisable(GL_BLEND);
            else if (premultiplied)
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(group.start * 3), static_cast<GLsizei>(group.count * 3));
            if (unblended)
                glEnable(GL_BLEND);
            else if (premultiplied)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
BackgroundLayerDrawing::DrawBuffers& BackgroundLayerDrawing::SingleTriangleBuffers()
{
    static DrawBuffers buffers = [] {
        DrawBuffers made;
        made.Reserve(3, 3);
        return made;
    }();
    return buffers;
}

void BackgroundLayerDrawing::AllowCombined(bool allowed)
{
    combinedAllowed = allowed;
}

bool BackgroundLayerDrawing::Combined()
{
    return Programs().For(1) != nullptr;
}

BackgroundLayerDrawing::BackgroundLayerDrawing(const BackgroundLayer& layer) : mesh(layer) {}

BackgroundLayerDrawing::~BackgroundLayerDrawing() = default;

void BackgroundLayerDrawing::Release()
{
    drawBuffers.reset();
}

void BackgroundLayerDrawing::Draw(double left, double right, double bottom, double top, double marginX,
                                  double marginY, Beneath beneath)
{
    if (!mesh.initialized || !mesh.triangles)
        return;
    const double triangleWidth = mesh.triangleWidth, triangleHeight = mesh.triangleHeight;
    const uint32_t trianglesPerRow = mesh.trianglesPerRow;
    using TerrainGeometry::ClampedTruncation;
    int64_t firstIndex, lastIndex, firstRow, lastRow;
    if (!TerrainGeometry::VisibleRange(ClampedTruncation(2.0 * (left - marginX) / triangleWidth),
                                       ClampedTruncation(2.0 * (right + marginX) / triangleWidth) + 2,
                                       trianglesPerRow, &firstIndex, &lastIndex) ||
        !TerrainGeometry::VisibleRange(ClampedTruncation((bottom - marginY) / triangleHeight),
                                       ClampedTruncation((top + marginY) / triangleHeight) + 2, mesh.triangleRows,
                                       &firstRow, &lastRow))
        return;
    TerrainGeometry::SetBlendedTextureState();
    // Sized by the first view drawn when no level start sized them.
    if (!drawBuffers)
        SetCapacity(right - left + 2.0 * marginX, top - bottom + 2.0 * marginY);
    if (!drawBuffers)
        return;
    DrawBuffers& buffers = *drawBuffers;
    buffers.Begin(left, bottom, beneath);
    for (int64_t row = firstRow; row <= lastRow; ++row)
    {
        const BackgroundTriangle* rowTriangles = &mesh.triangles[static_cast<size_t>(row) * trianglesPerRow];
        for (int64_t index = firstIndex; index <= lastIndex; ++index)
            buffers.Add(rowTriangles[index]);
    }
    buffers.Flush();
}

void BackgroundLayerDrawing::SetCapacity(double viewWidth, double viewHeight)
{
    if (!mesh.initialized || !mesh.triangles || mesh.trianglesPerRow == 0 || mesh.triangleRows == 0)
        return;
    const BackgroundTriangle* const triangles = mesh.triangles.get();
    const uint32_t trianglesPerRow = mesh.trianglesPerRow, triangleRows = mesh.triangleRows;
    const double triangleWidth = mesh.triangleWidth, triangleHeight = mesh.triangleHeight;
    using TerrainGeometry::ClampedTruncation;
    // The triangle indexes and rows Draw visits for a view of
    // this size: a truncation at either end, two more, and one before.
    const auto span = [](double extent, uint32_t count) {
        const int64_t visited = ClampedTruncation(extent > 0.0 ? extent : 0.0) + 5;
        return static_cast<uint32_t>(visited < static_cast<int64_t>(count) ? visited : count);
    };
    const uint32_t spanIndexes = span(2.0 * viewWidth / triangleWidth, trianglesPerRow);
    const uint32_t spanRows = span(viewHeight / triangleHeight, triangleRows);
    const auto passes = [triangles, trianglesPerRow](uint32_t row, uint32_t index) {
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
        for (const BackgroundTriangleCorner& corner : triangles[i].corners)
            if (corner.textureName != BackgroundTriangleCorner::kNone &&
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

uint32_t BackgroundLayerDrawing::PassCapacity() const
{
    return drawBuffers ? drawBuffers->passCapacity : 0;
}

void BackgroundLayerDrawing::DrawTriangle(uint32_t triangleIndex, uint32_t triangleRow, double originX,
                                          double originY) const
{
    const BackgroundTriangle& triangle = mesh.triangles[triangleRow * mesh.trianglesPerRow + triangleIndex];
    if (!Combined())
    {
        PassBatch batch;
        DrawPasses(batch, triangle, originX, originY);
        return;
    }
    DrawBuffers& buffers = SingleTriangleBuffers();
    buffers.Begin(originX, originY, Beneath::kAnything);
    buffers.Add(triangle);
    buffers.Flush();
}

void BackgroundLayerDrawing::DrawSection(Pass pass, uint32_t textureName, const BackgroundTriangleCorner& a,
                                         const BackgroundTriangleCorner& b, const BackgroundTriangleCorner& c,
                                         double originX, double originY)
{
    PassBatch().Draw(pass, textureName, a, b, c, originX, originY);
}
