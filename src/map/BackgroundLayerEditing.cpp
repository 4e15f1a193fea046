// The map editor's operations on a background mesh: painting the node under
// the pointer, pushing nodes, filling, moving or copying a selection of
// nodes, the random colour and push modifiers, and the overlays. Every change
// leaves the layer processed, so the triangle list matches the nodes.
#include <GL/gl.h>

#include <algorithm>

#include "BackgroundLayer.h"
#include "EditingShape.h"
#include "TerrainGeometry.h"

using EditingShape::UsableScale;
using Selection = BackgroundLayer::NodeSelection;

namespace {

// The column range of a row's parity.
void ColumnsOf(const Selection& s, int64_t row, int64_t* first, int64_t* last)
{
    // Comparing with 0 rather than 1 keeps the parity right for a negative row, whose remainder is
    // -1 when it is odd.
    const bool even = row % 2 == 0;
    *first = even ? s.firstEvenColumn : s.firstOddColumn;
    *last = even ? s.lastEvenColumn : s.lastOddColumn;
}

// Calls visit(column, row) for every node of the selection on a grid of
// `columns` x `rows`, rows ascending.
template <class Visit>
bool ForEachNode(const Selection& s, uint32_t columns, uint32_t rows, Visit visit)
{
    // Stays false when the selection has no node on the grid; DrawRectangleOfNodes passes this on
    // as its own result.
    bool any = false;
    // The count is widened before 1 is taken off, so a grid of no rows gives -1 and the loop does
    // not run; in unsigned arithmetic it would wrap to a huge row.
    const int64_t lastRow = std::min<int64_t>(s.lastRow, int64_t(rows) - 1);
    for (int64_t row = std::max<int64_t>(s.firstRow, 0); row <= lastRow; ++row)
    {
        int64_t first, last;
        ColumnsOf(s, row, &first, &last);
        last = std::min<int64_t>(last, int64_t(columns) - 1);
        for (int64_t column = std::max<int64_t>(first, 0); column <= last; ++column)
        {
            visit(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
            any = true;
        }
    }
    return any;
}

// Holds a 64-bit row or column at the nearest 32-bit limit, so a huge move leaves a selection far
// off the grid instead of wrapping back onto it.
int32_t Saturated(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

// The result tells whether the pointer hit a node, not whether anything changed: true also comes
// back when SetCellImage reports no change and the triangles are left as they are.
bool BackgroundLayer::SetNewNodeTexture(uint32_t resourceID, double x, double y, double viewX, double viewY)
{
    uint32_t column, row;
    if (!ConvertPositionToNodeLocation(x, y, viewX, viewY, &column, &row))
        return false;
    if (EditingShape::SetCellImage(nodes[row * horizontalNodes + column], resourceID))
        ProcessBackgroundNode(column, row);
    return true;
}

bool BackgroundLayer::SetNewNodeColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y,
                                      double viewX, double viewY)
{
    uint32_t column, row;
    if (!ConvertPositionToNodeLocation(x, y, viewX, viewY, &column, &row))
        return false;
    // Nodes lie row after row, so row times the row length plus column is the index. Only a
    // reported change pays for rebuilding around this node.
    if (EditingShape::SetCellColor(nodes[row * horizontalNodes + column], red, green, blue, alpha))
        ProcessBackgroundNode(column, row);
    return true;
}

// The caller names the node, so unlike the texture and colour setters this does not look up what
// lies under the pointer. The pointer only gives the target, turned from view to map coordinates
// by adding the view's origin.
bool BackgroundLayer::SetNewNodePosition(double x, double y, double viewX, double viewY, uint32_t column,
                                         uint32_t row)
{
    if (Node(column, row) == nullptr)
        return false;
    EditingShape::PushCellToward(nodes[row * horizontalNodes + column], x + viewX, y + viewY, horizontalOffsetUnit,
                                 verticalOffsetUnit);
    ProcessBackgroundNode(column, row);
    return true;
}

// Pushes by steps instead of toward a point. A node off the grid is ignored without a report, as
// there is no result to carry one.
void BackgroundLayer::MoveNodePosition(uint32_t column, uint32_t row, int16_t xStep, int16_t yStep)
{
    if (Node(column, row) == nullptr)
        return;
    EditingShape::PushCellBy(nodes[row * horizontalNodes + column], xStep, yStep);
    ProcessBackgroundNode(column, row);
}

// Turns a dragged rectangle and a move into the node ranges they cover, with the move snapped to
// the mesh. Even and odd rows get separate column ranges because odd rows sit half a triangle to
// the left. The four outputs are optional and are written only after the last test has passed, so
// a false result leaves them untouched.
bool BackgroundLayer::ConvertRectangleToNodeLocations(double x1, double y1, double x2, double y2, double moveX,
                                                      double moveY, Selection* source, Selection* destination,
                                                      double* snappedMoveX, double* snappedMoveY) const
{
    if (!initialized)
        return false;
    using TerrainGeometry::ClampedTruncation;
    const auto r = EditingShape::Rectangle::Of(x1, y1, x2, y2);
    const double tw = triangleWidth, th = triangleHeight;
    const int64_t h = horizontalNodes, v = verticalNodes;
    // A row on the bottom edge is left out and one on the top edge is kept. With a triangle height
    // of 64, a rectangle from 100 to 200 gives 164 / 64 = 2 and 200 / 64 = 3: the rows at 128 and
    // 192.
    int64_t firstRow = ClampedTruncation((r.bottom + th) / th);
    int64_t lastRow = ClampedTruncation(r.top / th);
    const int64_t firstEven = ClampedTruncation((r.left + tw) / tw), lastEven = ClampedTruncation(r.right / tw);
    // Odd column c stands at (c - 0.5) widths, hence the extra half. With width 128, left 100 and
    // right 200, the odd range is 292 / 128 = 2 to 264 / 128 = 2 (at 192), while the even range is
    // 1 to 1 (at 128).
    const int64_t firstOdd = ClampedTruncation((r.left + 1.5 * tw) / tw);
    const int64_t lastOdd = ClampedTruncation((r.right + 0.5 * tw) / tw);

    // Whole rows up or down (rounded half away from zero), whole triangles
    // across; an odd number of rows changes the parity and so shifts the
    // selection by half a triangle towards the side of the move.
    const int64_t rowMove = ClampedTruncation(moveY >= 0.0 ? (moveY + th / 2.0) / th : (moveY - th / 2.0) / th);
    // The fraction is dropped here, not rounded: a move of 100 at width 128 is 0 columns. If the
    // parity changes, the half triangle is added further down.
    const int64_t columnMove = ClampedTruncation(moveX / tw);
    const bool parityChanges = rowMove % 2 != 0;
    Selection moved{};
    // The destination is not cut to the grid; MoveOrCopyRectangularArea drops the pairs that fall
    // outside.
    moved.firstRow = Saturated(firstRow + rowMove);
    moved.lastRow = Saturated(lastRow + rowMove);
    if (!parityChanges)
    {
        moved.firstEvenColumn = Saturated(firstEven + columnMove), moved.lastEvenColumn = Saturated(lastEven + columnMove);
        moved.firstOddColumn = Saturated(firstOdd + columnMove), moved.lastOddColumn = Saturated(lastOdd + columnMove);
    }
    else
    {
        // Half a triangle right takes even column e to odd column e + 1 and odd column c to even
        // column c; half a triangle left takes e to odd e and c to even c - 1. The ranges
        // therefore swap parity, and only one of the two needs the extra column.
        const int64_t toEven = moveX < 0.0 ? columnMove - 1 : columnMove;
        const int64_t toOdd = moveX < 0.0 ? columnMove : columnMove + 1;
        moved.firstEvenColumn = Saturated(firstOdd + toEven), moved.lastEvenColumn = Saturated(lastOdd + toEven);
        moved.firstOddColumn = Saturated(firstEven + toOdd), moved.lastOddColumn = Saturated(lastEven + toOdd);
    }
    // The distance must match the columns chosen above. At width 128 and height 64, a move of
    // (100, 40) is 0 columns and 72 / 64 = 1 row, so it snaps to (64, 64).
    double snappedX = double(columnMove) * tw;
    if (parityChanges)
        snappedX += moveX < 0.0 ? -tw / 2.0 : tw / 2.0;

    const bool evenFirstInside = firstEven >= 0 && firstEven < h, oddFirstInside = firstOdd >= 0 && firstOdd < h;
    const bool evenRange = firstEven <= lastEven, oddRange = firstOdd <= lastOdd;
    if (!(evenFirstInside || oddFirstInside) || !(evenRange || oddRange) || firstRow > lastRow)
        return false;
    // A single row has only one parity. If the rectangle covers only row 3 and just the even range
    // has columns, no node is selected; with two or more rows both parities occur.
    const bool holdsEvenRow = firstRow % 2 == 0 || lastRow > firstRow;
    const bool holdsOddRow = firstRow % 2 != 0 || lastRow > firstRow;
    if ((evenRange && !oddRange && !holdsEvenRow) || (oddRange && !evenRange && !holdsOddRow))
        return false;
    if (lastEven < 0 && lastOdd < 0)
        return false;
    firstRow = std::max<int64_t>(firstRow, 0);
    if (firstRow >= v || lastRow < 0)
        return false;
    lastRow = std::min<int64_t>(lastRow, v - 1);
    // An earlier test found a first column within the grid, so h is at least 1 here and the
    // clamp's bounds are in order.
    const auto cut = [h](int64_t column) { return Saturated(std::clamp<int64_t>(column, 0, h - 1)); };
    if (source != nullptr)
        *source = {cut(firstEven), cut(lastEven), cut(firstOdd), cut(lastOdd), Saturated(firstRow), Saturated(lastRow)};
    if (destination != nullptr)
        *destination = moved;
    if (snappedMoveX != nullptr)
        *snappedMoveX = snappedX;
    if (snappedMoveY != nullptr)
        *snappedMoveY = double(rowMove) * th;
    return true;
}

// Replaces only the texture of each selected node and processes the layer once at the end, not per
// node. A selection wholly off the grid still returns true.
bool BackgroundLayer::FillRectangularArea(uint32_t resourceID, const Selection& selection)
{
    if (!initialized)
        return false;
    ForEachNode(selection, horizontalNodes, verticalNodes,
                [&](uint32_t column, uint32_t row) { nodes[row * horizontalNodes + column].resourceID = resourceID; });
    ProcessBackgroundLayer(0, 0, 0, 0);
    return true;
}

// Collects every pair of node indices first and hands them over in one call, then processes the
// layer once. Equal selections are refused, as nothing would change.
bool BackgroundLayer::MoveOrCopyRectangularArea(bool move, const Selection& source, const Selection& destination)
{
    if (!initialized || source == destination)
        return false;
    // Row i of the destination takes row i of the source; node k of a
    // source row (its parity's range) goes to node k of the destination
    // row's range. Only pairs of two nodes on the grid are kept.
    std::vector<EditingShape::CellPair> pairs;
    const int64_t h = horizontalNodes, v = verticalNodes;
    const int64_t rowCount = int64_t(destination.lastRow) - destination.firstRow + 1;
    // The casts come before the negation because a saturated row can be INT32_MIN, which has no
    // 32-bit opposite. A destination starting at row -2 makes i start at 2, skipping the rows that
    // would land below the grid.
    const int64_t firstI = std::max<int64_t>({0, -int64_t(source.firstRow), -int64_t(destination.firstRow)});
    const int64_t endI = std::min<int64_t>({rowCount, v - source.firstRow, v - destination.firstRow});
    for (int64_t i = firstI; i < endI; ++i)
    {
        const int64_t fromRow = source.firstRow + i, toRow = destination.firstRow + i;
        int64_t fromFirst, fromLast, toFirst, toLast;
        ColumnsOf(source, fromRow, &fromFirst, &fromLast);
        ColumnsOf(destination, toRow, &toFirst, &toLast);
        // Worked out per row, since the parity decides the ranges. On a grid 10 wide, source
        // columns 3 to 5 going to a range that starts at -1 give k from 1 to 2: column 4 goes to 0
        // and 5 to 1.
        const int64_t firstK = std::max<int64_t>({0, -fromFirst, -toFirst});
        const int64_t endK = std::min<int64_t>({fromLast - fromFirst + 1, h - fromFirst, h - toFirst});
        for (int64_t k = firstK; k < endK; ++k)
            pairs.push_back({static_cast<uint32_t>(fromRow * h + fromFirst + k),
                             static_cast<uint32_t>(toRow * h + toFirst + k)});
    }
    EditingShape::MoveOrCopyCells(nodes.get(), pairs, move, EditingShape::TakeGridCell, EditingShape::ClearGridCell);
    ProcessBackgroundLayer(0, 0, 0, 0);
    return true;
}

void BackgroundLayer::ModifyNodeColors(uint8_t range, bool grey)
{
    if (!initialized)
        return;
    // Covers the whole node array, not a selection, and draws on the layer's own random source.
    EditingShape::ModifyColors(random.Draws(), nodes.get(), horizontalNodes * verticalNodes, range, grey);
    ProcessBackgroundLayer(0, 0, 0, 0);
}

void BackgroundLayer::ModifyNodePositions(bool randomise)
{
    if (!initialized)
        return;
    EditingShape::ModifyPushes(nodes.get(), horizontalNodes, verticalNodes, randomise);
    ProcessBackgroundLayer(0, 0, 0, 0);
}

// Does the work of both overlays: small squares at the corners, or outlines. It reads the
// processed triangle list, so it shows the mesh as last processed.
void BackgroundLayer::DrawTriangleIndicators(double left, double right, double bottom, double top,
                                             bool corners) const
{
    if (!initialized || !triangles)
        return;
    // As the terrain's visible range, without its margins and without
    // lowering the first index and row.
    using TerrainGeometry::ClampedTruncation;
    // Neighbouring triangles in a row are half a width apart, hence the factor 2. At width 128, a
    // view from 300 to 500 gives 600 / 128 = 4 as first index and 1000 / 128 + 2 = 9 as last,
    // before the cut to the row.
    const int64_t firstIndex = std::max<int64_t>(ClampedTruncation(2.0 * left / triangleWidth), 0);
    const int64_t lastIndex =
        std::min<int64_t>(ClampedTruncation(2.0 * right / triangleWidth) + 2, int64_t(trianglesPerRow) - 1);
    const int64_t firstRow = std::max<int64_t>(ClampedTruncation(bottom / triangleHeight), 0);
    const int64_t lastRow = std::min<int64_t>(ClampedTruncation(top / triangleHeight) + 2, int64_t(triangleRows) - 1);
    EditingShape::IndicatorState();
    for (int64_t row = firstRow; row <= lastRow; ++row)
        for (int64_t index = firstIndex; index <= lastIndex; ++index)
        {
            const BackgroundLayerTriangle& triangle = triangles[row * trianglesPerRow + index];
            // Red where a corner is textured.
            glColor4ub(triangle.blendClass == 0 ? 0 : 255, 0, triangle.blendClass == 0 ? 255 : 0, 63);
            if (corners)
            {
                for (const BackgroundLayerTriangleNode& corner : triangle.corners)
                    EditingShape::FilledSquare(corner.x - left, corner.y - bottom, 3.0);
                continue;
            }
            // A line loop joins the last corner back to the first, so three vertices close the
            // outline.
            glBegin(GL_LINE_LOOP);
            for (const BackgroundLayerTriangleNode& corner : triangle.corners)
                glVertex2d(corner.x - left, corner.y - bottom);
            glEnd();
        }
}

void BackgroundLayer::DrawBackgroundLayerTriangleEdges(double left, double right, double bottom, double top) const
{
    DrawTriangleIndicators(left, right, bottom, top, false);
}

// The unnamed last parameter is ignored: the squares are given the same size at any scale.
void BackgroundLayer::DrawBackgroundLayerTriangleNodes(double left, double right, double bottom, double top,
                                                       double) const
{
    DrawTriangleIndicators(left, right, bottom, top, true);
}

bool BackgroundLayer::DrawHighlightedNode(uint32_t column, uint32_t row, double viewX, double viewY, double scale,
                                          double* drawnX, double* drawnY) const
{
    // A node off the grid (or of a layer not set up) has nothing to show.
    const BackgroundLayerNode* node = Node(column, row);
    if (node == nullptr)
        return true;
    const double s = UsableScale(scale);
    // Dividing by the scale keeps the drawn size steady within each step. At scale 0.5, outer is
    // 16 and inner 12 map units, which come out as 8 and 6 on screen. Inner serves only to give
    // the frame's thickness.
    const double outer = s <= 0.1 ? 4.0 / s : s <= 0.25 ? 6.0 / s : s <= 0.5 ? 8.0 / s : 10.0 / s;
    const double inner = s <= 0.1 ? 3.0 / s : s <= 0.25 ? 4.0 / s : s <= 0.5 ? 6.0 / s : 7.0 / s;
    const double x = node->x - viewX, y = node->y - viewY;
    glDisable(GL_TEXTURE_2D);
    EditingShape::HighlightFrame(x, y, outer, outer, outer - inner);
    if (drawnX != nullptr)
        *drawnX = x;
    if (drawnY != nullptr)
        *drawnY = y;
    return true;
}

// Finds the node under the pointer, then draws it through the overload above; the two lambdas
// supply the lookup and the drawing.
bool BackgroundLayer::DrawHighlightedNode(double x, double y, double viewX, double viewY, uint32_t* column,
                                          uint32_t* row, double scale, double* drawnX, double* drawnY) const
{
    return EditingShape::DrawCellUnderPointer(
        column, row, [&](uint32_t* c, uint32_t* r) { return ConvertPositionToNodeLocation(x, y, viewX, viewY, c, r); },
        [&](uint32_t c, uint32_t r) { return DrawHighlightedNode(c, r, viewX, viewY, scale, drawnX, drawnY); });
}

// Shows the positions a node can be pushed to: 7 by 7 points, three offset units each way. They
// are centred on the node's grid position, not on its pushed one, so they stay put while the node
// moves.
bool BackgroundLayer::DrawNodeGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const
{
    const BackgroundLayerNode* node = Node(column, row);
    if (node == nullptr)
        return false;
    const double s = UsableScale(scale);
    const double x = node->gridX - viewX, y = node->gridY - viewY;
    const double ux = horizontalOffsetUnit, uy = verticalOffsetUnit;
    glDisable(GL_TEXTURE_2D);
    // The centre lines are one unit thick on screen, since half of 1 / s lies on either side.
    if (s >= 0.25)
    {
        const double half = 0.5 / s;
        EditingShape::FilledRectangle(x - 3 * ux, y - half, x + 3 * ux, y + half);
        EditingShape::FilledRectangle(x - half, y - 3 * uy, x + half, y + 3 * uy);
    }
    // Below a quarter scale the lines were skipped too, so with narrow triangles nothing is drawn;
    // the result is still true because the node exists.
    if (s < 0.25 && triangleWidth < 256)
        return true;
    // Points are three units wide on screen where there is room and one otherwise. Width 128 gets
    // the large ones from scale 1, width 256 already from 0.5.
    const double half = (s >= 1 && triangleWidth >= 128) || (s >= 0.5 && triangleWidth >= 256) ? 1.5 / s : 0.5 / s;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            EditingShape::FilledSquare(x + dx * ux, y + dy * uy, half);
    return true;
}

bool BackgroundLayer::DrawNodeGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                                   double scale) const
{
    return EditingShape::DrawCellUnderPointer(
        column, row, [&](uint32_t* c, uint32_t* r) { return ConvertPositionToNodeLocation(x, y, viewX, viewY, c, r); },
        [&](uint32_t c, uint32_t r) { return DrawNodeGrid(c, r, viewX, viewY, scale); });
}

void BackgroundLayer::DrawRectangleNode(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const
{
    const BackgroundLayerNode* node = Node(column, row);
    if (node == nullptr)
        return;
    const double s = UsableScale(scale);
    // Up to scale 0.5 the square keeps a steady size on screen; above that it is fixed at 6 map
    // units and grows with the zoom. At 0.5 itself 3 / s is also 6, so the size does not jump
    // there.
    const double half = s <= 0.25 ? 1.5 / s : s <= 0.5 ? 3.0 / s : 6.0;
    EditingShape::FilledSquare(node->x - viewX, node->y - viewY, half);
}

bool BackgroundLayer::DrawRectangleOfNodes(const Selection& selection, double viewX, double viewY, double scale) const
{
    if (!initialized)
        return false;
    // Done once for the whole selection, because DrawRectangleNode does not switch texturing off
    // itself.
    glDisable(GL_TEXTURE_2D);
    return ForEachNode(selection, horizontalNodes, verticalNodes,
                       [&](uint32_t column, uint32_t row) { DrawRectangleNode(column, row, viewX, viewY, scale); });
}
