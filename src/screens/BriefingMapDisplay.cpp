/*
 * Animates and draws the briefing's map from one set of file-level state, so there is a single
 * display at a time. BriefingMapDisplaySetUp fills the mesh and resets the phase; each call of
 * BriefingMapDisplayDraw then steps the phase, moves wave, ring and lines, and only after that
 * issues OpenGL calls, so the animation advances even on frames that are not drawn. The phase
 * decides which parts move and whether vertices pass through the roll. Set-up must come first,
 * since the draw returns at once while no picture is held.
 */
#include "BriefingMapDisplay.h"

#include <GL/gl.h>

#include <cmath>

#include "BriefingScreen.h"
#include "GLBuffer.h"
#include "MapManager.h"
#include "ProgramRandom.h"
#include "ScreenProtocol.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "ViewTransform.h"
#include "WorldTables.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr uint32_t kFirstMapPictureID = 60000;
constexpr int kCells = kMapMeshSize - 1;
constexpr double kFlatY = -10.0;
constexpr double kBorder = 2.0;

SpriteImage* mapImage = nullptr;
BriefingMapGeometry geometry;
// Rows follow the depth (z and v), columns the width (x and u). Set-up writes all five arrays;
// afterwards only y changes, in MoveWave.
double mapX[kMapMeshSize][kMapMeshSize];
double mapY[kMapMeshSize][kMapMeshSize];
double mapZ[kMapMeshSize][kMapMeshSize];
double mapU[kMapMeshSize][kMapMeshSize];
double mapV[kMapMeshSize][kMapMeshSize];
// mapPhaseTime is the moment the phase began in phases 0, 1, 2 and 4, but in phase 3 it lies
// ahead: the moment at which the next wave starts.
int32_t mapPhase = 0;
double mapPhaseTime = 0.0;
double mapDisplayAngle = 220.0;
double mapWaveAngle = 0.0;

// One glide from the start values to the end values. The position is a fraction of the map's width
// or height, so it suits a map of any shape; DrawLinesAndRing turns it into units.
struct ScanLine
{
    double position = 0.0, r = 0.0, g = 0.0, b = 0.0;
    double startPosition = 0.0, startR = 0.0, startG = 0.0, startB = 0.0, startTime = 0.0;
    double endPosition = 0.0, endR = 0.0, endG = 0.0, endB = 0.0, endTime = 0.0;
};
ScanLine hLine, vLine;
double mapCircleH = 0.0, mapCircleV = 0.0, mapCircleRadius = 0.0;
double mapCircleR = 0.0, mapCircleG = 0.0, mapCircleB = 0.0, mapCircleA = 0.0;
double mapCircleStartTime = 0.0, mapCircleEndTime = 0.0;

void StartLine(ScanLine& line, double t)
{
    line.startPosition = programRandom.Unit();
    line.startTime = t;
    BriefingScreenNewColor(&line.startR, &line.startG, &line.startB);
    line.endPosition = programRandom.Unit();
    line.endTime = line.startTime + 0.4 + programRandom.Range(0.4);
    BriefingScreenNewColor(&line.endR, &line.endG, &line.endB);
    line.position = line.startPosition;
    line.r = line.startR;
    line.g = line.startG;
    line.b = line.startB;
}

// A glide reached its end at time t: the line rests, then glides anew.
void NextGlide(ScanLine& line, double t)
{
    line.startPosition = line.position = line.endPosition;
    line.startR = line.r = line.endR;
    line.startG = line.g = line.endG;
    line.startB = line.b = line.endB;
    // The rest and the glide get separate random lengths. Until the new startTime MoveLine leaves
    // position and colour untouched, which is what makes the line rest.
    line.startTime = t + 0.4 + programRandom.Range(0.4);
    line.endTime = line.startTime + 0.4 + programRandom.Range(0.4);
    line.endPosition = programRandom.Unit();
    BriefingScreenNewColor(&line.endR, &line.endG, &line.endB);
}

void MoveLine(ScanLine& line, double t)
{
    if (t < line.endTime)
    {
        if (t >= line.startTime)
        {
            const double k = (t - line.startTime) / (line.endTime - line.startTime);
            // Cosine easing starts and stops the line gently: a quarter of the way, k = 0.25 gives
            // e = 0.146, while k = 0.5 gives 0.5.
            const double e = (1.0 - std::cos(kPi * k)) / 2.0;
            line.position = line.startPosition + (line.endPosition - line.startPosition) * e;
            line.r = line.startR + (line.endR - line.startR) * e;
            line.g = line.startG + (line.endG - line.startG) * e;
            line.b = line.startB + (line.endB - line.startB) * e;
        }
        return;
    }
    NextGlide(line, t);
}

// Plays the one-second ring or waits to start the next. It has to run before MoveLine in a frame:
// MoveLine gives a finished line a new endTime beyond t, and the ring would then not notice that a
// glide had ended.
void MoveRing(double t, double dt)
{
    if (t <= mapCircleEndTime)
    {
        if (t > mapCircleStartTime)
        {
            const double p = (t - mapCircleStartTime) / (mapCircleEndTime - mapCircleStartTime);
            mapCircleA = 1.0 - p;
            // Growth slows from 12.5 to 2.5 units a second as p goes from 0 to 1, 7.5 on average,
            // so the radius ends near 1 + 7.5 = 8.5.
            mapCircleRadius += dt * (1.25 - p) * 10.0;
        }
        return;
    }
    if (t < hLine.endTime && t < vLine.endTime)
        return;
    mapCircleStartTime = t;
    mapCircleEndTime = t + 1.0;
    mapCircleRadius = 1.0;
    mapCircleA = 1.0;
    // The vertical line gives the place along the width and the horizontal one the place along the
    // depth; together they are the crossing.
    mapCircleH = vLine.position;
    mapCircleV = hLine.position;
    BriefingScreenNewColor(&mapCircleR, &mapCircleG, &mapCircleB);
}

// Raises the vertices under a band 60 units wide and lays the others flat. The front covers half
// the map's diagonal a second, starting at -60. On a 120 x 120 map the diagonal is 169.7, so the
// front gains 84.9 units a second and passes 229.7 after about 3.4 seconds, which ends the wave.
void MoveWave(double t)
{
    const double w = geometry.mapWidth, h = geometry.mapHeight;
    const double diagonal = std::sqrt(w * w + h * h);
    const double front = (diagonal / 2.0) * (t - mapPhaseTime) - 60.0;
    const double cx = w / 2.0;
    const double cz = mapWaveAngle < 3.0 * kPi / 2.0 ? h / 2.0 : -h / 2.0;
    const double phi = kPi - mapWaveAngle;
    const double c = std::cos(phi), s = std::sin(phi);
    for (int r = 0; r < kMapMeshSize; ++r)
        for (int col = 0; col < kMapMeshSize; ++col)
        {
            // u is the vertex's x after the plane is turned by phi about the corner (cx, cz), so a
            // single number tells how far along the wave's path it lies.
            const double u = cx + c * (mapX[r][col] - cx) + s * (mapZ[r][col] - cz);
            // The hump meets the flat level at both ends of the band and peaks in its middle: u =
            // front - 30 gives 4 * 2 - 10 = -2, and u = front gives -10.
            mapY[r][col] = front - 60.0 <= u && u <= front
                               ? 4.0 * (std::cos(2.0 * kPi * (u - 30.0 - front) / 60.0) + 1.0) + kFlatY
                               : kFlatY;
        }
    if (front > diagonal + 60.0)
    {
        mapPhase = 3;
        mapPhaseTime = t + 0.5 + programRandom.Range(1.5);
    }
}

// Advances at most one phase a call. Only phase 2 writes spread and unroll; the caller's zeros
// stand for the tightest roll, which phases 0 and 1 show. Phase 4 is ended by MoveWave.
void StepPhase(double t, double* spread, double* unroll)
{
    switch (mapPhase)
    {
    case 0:
        if (t > mapPhaseTime + 1.0)
        {
            mapPhase = 1;
            mapPhaseTime = t;
        }
        break;
    case 1:
        mapPhase = 2;
        mapPhaseTime = t;
        break;
    case 2:
    {
        // The fifth power holds the roll tight at first and then opens it fast: d = 1 gives a
        // spread of 1, d = 2 gives 32 and d = 4 gives 1024.
        const double d = t - mapPhaseTime;
        *unroll = d / 4.0;
        *spread = std::pow(d, 5.0);
        if (d > 4.0)
        {
            mapPhase = 3;
            mapPhaseTime = t + 0.5 + programRandom.Range(1.5);
            StartLine(hLine, t);
            StartLine(vLine, t);
            mapCircleH = mapCircleV = mapCircleRadius = 0.0;
            mapCircleR = mapCircleG = mapCircleB = mapCircleA = 0.0;
            mapCircleStartTime = mapCircleEndTime = 0.0;
        }
        break;
    }
    case 3:
        if (t > mapPhaseTime)
        {
            mapPhase = 4;
            mapPhaseTime = t;
            mapWaveAngle = kPi + programRandom.Range(kPi);
        }
        break;
    default: break;
    }
}

// A vertex of the mesh, rolled up as a scroll before the map lies flat.
void Vertex(int r, int c, bool rolled, double spread, double unroll, double* x, double* y, double* z)
{
    *x = mapX[r][c];
    *y = mapY[r][c];
    *z = mapZ[r][c];
    if (!rolled)
        return;
    // x becomes an angle on a cylinder. At spread 0 the radius is 6, so an edge at x = 60 sits at
    // 10 radians, over one and a half turns; at spread 1024 the radius is 8198 and the same edge
    // is at 0.007 radians, almost flat.
    const double radius = 8.0 * spread + 6.0;
    const double a = *x / radius;
    // The radius varies with the angle, so the turns form a spiral instead of lying in each other;
    // the effect shrinks to nothing as unroll nears 1.
    const double rho = radius * (1.0 + a * (1.0 - unroll) / 10.0);
    const double flatY = *y;
    *x = rho * std::sin(a);
    *y = radius + flatY - rho * std::cos(a);
}

// Sends map and border through Vertex, so the border curls with the sheet. Texturing is off on
// return, and DrawLinesAndRing relies on that.
void DrawMesh(bool rolled, double spread, double unroll)
{
    glBindTexture(GL_TEXTURE_2D, mapImage->Texture());
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glBegin(GL_QUADS);
    const int corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
            for (const auto& corner : corners)
            {
                const int vr = r + corner[0], vc = c + corner[1];
                double x, y, z;
                Vertex(vr, vc, rolled, spread, unroll, &x, &y, &z);
                glTexCoord2d(mapU[vr][vc], mapV[vr][vc]);
                glVertex3d(x, y, z);
            }
    glEnd();

    // The dark border: each edge segment joined to the points 2 units outside it.
    glDisable(GL_TEXTURE_2D);
    glColor4d(0.05, 0.05, 0.05, 1.0);
    glBegin(GL_QUADS);
    auto outward = [&](int r, int c, int innerR, int innerC, double out[3]) {
        double x1, y1, z1, x2, y2, z2;
        Vertex(innerR, innerC, rolled, spread, unroll, &x1, &y1, &z1);
        Vertex(r, c, rolled, spread, unroll, &x2, &y2, &z2);
        BriefingScreenExtrapolate(x1, y1, z1, x2, y2, z2, kBorder, &out[0], &out[1], &out[2]);
    };
    // dr and dc point out of the map, so subtracting them gives the neighbour one cell inside,
    // from which the border takes its slope.
    auto edge = [&](int r1, int c1, int r2, int c2, int dr, int dc) {
        double a[3], b[3], oa[3], ob[3];
        Vertex(r1, c1, rolled, spread, unroll, &a[0], &a[1], &a[2]);
        Vertex(r2, c2, rolled, spread, unroll, &b[0], &b[1], &b[2]);
        outward(r1, c1, r1 - dr, c1 - dc, oa);
        outward(r2, c2, r2 - dr, c2 - dc, ob);
        glVertex3dv(a);
        glVertex3dv(b);
        glVertex3dv(ob);
        glVertex3dv(oa);
    };
    for (int i = 0; i < kCells; ++i)
    {
        edge(0, i, 0, i + 1, -1, 0);
        edge(kCells, i, kCells, i + 1, 1, 0);
        edge(i, 0, i + 1, 0, 0, -1);
        edge(i, kCells, i + 1, kCells, 0, 1);
    }
    const int cornerCells[4][4] = {{0, 0, -1, -1}, {0, kCells, -1, 1}, {kCells, 0, 1, -1}, {kCells, kCells, 1, 1}};
    for (const auto& k : cornerCells)
    {
        const int r = k[0], c = k[1], dr = k[2], dc = k[3];
        double corner[3], acrossRow[3], acrossColumn[3], further[3];
        Vertex(r, c, rolled, spread, unroll, &corner[0], &corner[1], &corner[2]);
        outward(r, c, r - dr, c, acrossRow);
        outward(r, c, r, c - dc, acrossColumn);
        double along[3];
        Vertex(r, c - dc, rolled, spread, unroll, &along[0], &along[1], &along[2]);
        double alongOut[3];
        outward(r, c - dc, r - dr, c - dc, alongOut);
        BriefingScreenExtrapolate(alongOut[0], alongOut[1], alongOut[2], acrossRow[0], acrossRow[1], acrossRow[2],
                                  kBorder, &further[0], &further[1], &further[2]);
        glVertex3dv(corner);
        glVertex3dv(acrossRow);
        glVertex3dv(further);
        glVertex3dv(acrossColumn);
    }
    glEnd();
}

void Band(double x1, double z1, double x2, double z2)
{
    glVertex3d(x1, kFlatY, z1);
    glVertex3d(x2, kFlatY, z2);
    glVertex3d(x2, -5.0, z2);
    glVertex3d(x1, -5.0, z1);
}

void DrawLinesAndRing(double t)
{
    const double w = geometry.mapWidth, h = geometry.mapHeight;
    glBegin(GL_QUADS);
    const double z = (hLine.position - 0.5) * h;
    // The blend function adds colours unscaled, so they are dimmed here by hand; the alpha of 0.15
    // keeps 85 percent of what lies behind.
    glColor4d(0.3 * hLine.r, 0.3 * hLine.g, 0.3 * hLine.b, 0.15);
    Band(-w / 2.0, z, w / 2.0, z);
    const double x = (vLine.position - 0.5) * w;
    glColor4d(0.3 * vLine.r, 0.3 * vLine.g, 0.3 * vLine.b, 0.15);
    Band(x, -h / 2.0, x, h / 2.0);
    if (t >= mapCircleStartTime)
    {
        const double a = mapCircleA;
        const double cx = (mapCircleH - 0.5) * w, cz = (mapCircleV - 0.5) * h;
        // Scaling colour and alpha alike lets the ring fade to nothing; with the alpha left at
        // 0.15 it would end as a dark band.
        glColor4d(0.3 * a * mapCircleR, 0.3 * a * mapCircleG, 0.3 * a * mapCircleB, 0.15 * a);
        for (int k = 0; k < 18; ++k)
        {
            const double a1 = k * kPi / 9.0, a2 = (k + 1) * kPi / 9.0;
            Band(cx + mapCircleRadius * std::cos(a1), cz + mapCircleRadius * std::sin(a1),
                 cx + mapCircleRadius * std::cos(a2), cz + mapCircleRadius * std::sin(a2));
        }
    }
    glEnd();
}

} // namespace

// Picks pure red, green or blue: a draw of 0.5 gives index 1, green. The test index >= 2 still
// yields blue should the draw be exactly 1.
void BriefingScreenNewColor(double* red, double* green, double* blue)
{
    const int index = static_cast<int>(3.0 * programRandom.Unit());
    *red = index == 0 ? 1.0 : 0.0;
    *green = index == 1 ? 1.0 : 0.0;
    *blue = index >= 2 ? 1.0 : 0.0;
}

void BriefingScreenExtrapolate(double x1, double y1, double z1, double x2, double y2, double z2, double distance,
                               double* x, double* y, double* z)
{
    const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Coincident points give no direction: the point stays where it is.
    const double k = length > 0.0 ? distance / length : 0.0;
    *x = x2 + dx * k;
    *y = y2 + dy * k;
    *z = z2 + dz * k;
}

// The longer side becomes 120 units, and the texture range of the shorter one is cut to a centred
// strip. For 100 x 200 the plane is 60 x 120 and k = 0.5, so u runs from 0.25 + 1/192 to 0.75 -
// 1/192 while v keeps 0 to 1.
BriefingMapGeometry BriefingMapPlane(double width, double height)
{
    BriefingMapGeometry plane;
    // Written as negated comparisons so that NaN also falls back to the square.
    if (!(width > 0.0) || !(height > 0.0))
        width = height = 1.0;
    constexpr double kMargin = 1.0 / 192.0;
    if (width <= height)
    {
        plane.mapHeight = 120.0;
        plane.mapWidth = 120.0 * width / height;
        const double k = 1.0 - width / height;
        plane.minimumV = 0.0;
        plane.maximumV = 1.0;
        plane.minimumU = k / 2.0 + kMargin;
        plane.maximumU = 1.0 - k / 2.0 - kMargin;
    }
    else
    {
        plane.mapWidth = 120.0;
        plane.mapHeight = 120.0 * height / width;
        const double k = 1.0 - height / width;
        plane.minimumU = 0.0;
        plane.maximumU = 1.0;
        plane.minimumV = k / 2.0 + kMargin;
        plane.maximumV = 1.0 - k / 2.0 - kMargin;
    }
    return plane;
}

void BriefingMapDisplaySetUp(const WorldTables& tables, int32_t mapIndex, double now)
{
    mapImage = nullptr;
    if (mapIndex >= 0 && SpriteManager::spriteManager != nullptr)
        mapImage = SpriteManager::spriteManager->GetSpriteFromResourceID(kFirstMapPictureID +
                                                                         static_cast<uint32_t>(mapIndex));
    double width = 1.0, height = 1.0;
    const MapManager* maps = tables.records.maps;
    if (mapIndex < 0 || maps == nullptr || !maps->GetMapSize(mapIndex, &width, &height))
        width = height = 1.0;
    geometry = BriefingMapPlane(width, height);
    geometry.shown = mapImage != nullptr;
    for (int r = 0; r < kMapMeshSize; ++r)
        for (int c = 0; c < kMapMeshSize; ++c)
        {
            // Centres the mesh on the origin, the axis the map turns about: on a plane 120 wide,
            // column 0 is at -60, column 24 at 0 and column 48 at 60.
            mapX[r][c] = geometry.mapWidth * c / kCells - geometry.mapWidth / 2.0;
            mapZ[r][c] = geometry.mapHeight * r / kCells - geometry.mapHeight / 2.0;
            mapY[r][c] = kFlatY;
            mapU[r][c] = geometry.minimumU + (static_cast<double>(c) / kCells) * (geometry.maximumU - geometry.minimumU);
            mapV[r][c] = geometry.minimumV + (static_cast<double>(r) / kCells) * (geometry.maximumV - geometry.minimumV);
        }
    mapPhase = 0;
    mapPhaseTime = now;
    mapDisplayAngle = 220.0;
}

int32_t BriefingMapDisplayPhase()
{
    return mapPhase;
}

const BriefingMapGeometry& BriefingMapDisplayGeometry()
{
    return geometry;
}

void BriefingMapDisplayDraw(const ViewTransform& view, double t, double dt)
{
    if (mapImage == nullptr)
        return;
    mapDisplayAngle += 45.0 * dt;
    // At 45 degrees a second one subtraction is enough for any frame shorter than eight seconds.
    if (mapDisplayAngle >= 360.0)
        mapDisplayAngle -= 360.0;
    double spread = 0.0, unroll = 0.0;
    StepPhase(t, &spread, &unroll);
    if (mapPhase == 4)
        MoveWave(t);
    if (mapPhase >= 3)
    {
        MoveRing(t, dt);
        MoveLine(hLine, t);
        MoveLine(vLine, t);
    }
    if (!ScreenDrawingEnabled())
        return;
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const auto across = static_cast<float>(view.visibleAreaRight - view.visibleAreaLeft);
    const auto up = static_cast<float>(view.visibleAreaTop - view.visibleAreaBottom);
    const double aspect = up != 0.0f ? static_cast<double>(across) / static_cast<double>(up) : 1.0;
    glFrustum(-0.1 * aspect, 0.1 * aspect, -0.1, 0.1, 0.1, 10000.0);
    glRotated(10.0, 1.0, 0.0, 0.0);
    glRotated(-10.0, 0.0, 1.0, 0.0);
    glTranslated(20.0, 20.0, -100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(40.0, 1.0, 0.0, 0.0);
    glRotated(mapDisplayAngle, 0.0, 1.0, 0.0);
    // Lifts the flat level from -10 to 0, so the map turns in its own plane through the origin.
    glTranslated(0.0, 10.0, 0.0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_DEPTH_TEST);
    // The phase was stepped above, so on the frame that reaches phase 3 the mesh is already drawn
    // flat and the last roll values go unused.
    DrawMesh(mapPhase <= 2, spread, unroll);
    if (mapPhase >= 3)
        DrawLinesAndRing(t);
    glDisable(GL_DEPTH_TEST);
    if (GLBuffer::glBuffer != nullptr)
        GLBuffer::glBuffer->SetViewingParameters();
    glEnable(GL_TEXTURE_2D);
}
