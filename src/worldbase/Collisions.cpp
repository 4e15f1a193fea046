/*
 * Sorts units into a grid of sectors for collision lookups and computes the zones that slow or
 * confine movement near the field's edge. SetCollisionField fixes the grid's origin, the block of
 * sectors in use and the zones. The Add methods turn positions into sectors and chain entries from
 * one fixed pool onto each sector's list through AppendEntry. ClearSectors empties the lists
 * before they are filled again. Sectors used outside the current block are remembered separately,
 * because the emptying walks only that block.
 */
#include "Collisions.h"

#include <cmath>

#include "Logger.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Keeps the low bits of a sector number, which equals a wrap around the grid only while
// kSectorsPerAxis is a power of two.
constexpr uint32_t kSectorMask = Collisions::kSectorsPerAxis - 1;

// Per axis: minimum = fieldMin + inset, maximum = fieldMax - inset; a zone
// whose limits cross collapses to fixed shares of the sum of the field's bounds.
void InsetAxis(double fieldMin, double fieldMax, double inset, double low, double high, double* minimum,
               double* maximum)
{
    *minimum = fieldMin + inset;
    *maximum = fieldMax - inset;
    // With bounds 0 and 1000 and an inset of 768 the limits would be 768 and 232; shares of 0.4
    // and 0.6 turn them into 400 and 600.
    if (*minimum > *maximum)
    {
        *minimum = low * (fieldMin + fieldMax);
        *maximum = high * (fieldMin + fieldMax);
    }
}

CollisionZone InsetZone(const Collisions& field, double insetX, double insetY, double low, double high)
{
    CollisionZone zone;
    InsetAxis(field.fieldMinX, field.fieldMaxX, insetX, low, high, &zone.minX, &zone.maxX);
    InsetAxis(field.fieldMinY, field.fieldMaxY, insetY, low, high, &zone.minY, &zone.maxY);
    return zone;
}

// Counts whole sectors plus one, so a size of 2.5 sectors gives 3, and exactly 2 also gives 3. The
// negated test also catches a size that is not a number, and the result stays between 1 and the
// grid's width.
uint16_t SectorsCovering(double size)
{
    const double across = std::trunc(size / Collisions::kSectorSize) + 1.0;
    if (!(across >= 1.0))
        return 1;
    return static_cast<uint16_t>(across > Collisions::kSectorsPerAxis ? Collisions::kSectorsPerAxis : across);
}

// The axis value of the edge slowing: 1 inside the edge zone, falling to 0
// over the fade length beyond it.
double EdgeAxisFraction(double c, double minimum, double maximum)
{
    double value = 1.0;
    if (c < minimum)
        value = 1.0 - (minimum - c) / Collisions::kEdgeFadeLength;
    else if (c > maximum)
        value = 1.0 - (c - maximum) / Collisions::kEdgeFadeLength;
    return value < 0.0 ? 0.0 : value;
}

} // namespace

Collisions::Collisions()
{
    Clear();
}

Collisions::~Collisions() = default;

// Also puts maximumFieldSize back to its default, so a different limit has to be set after this.
// With the block at zero sectors, any sector used before SetCollisionField counts as outside and
// is remembered for emptying.
void Collisions::Clear()
{
    inverseSectorSize = 1.0 / kSectorSize;
    sectorsAcross = 0;
    sectorsDown = 0;
    for (CollisionSector& sector : sectors)
        sector = CollisionSector{};
    for (CollisionEntry& entry : entries)
        entry = CollisionEntry{};
    entriesUsed = 0;
    outsideSectorCount = 0;
    maximumFieldSize = kDefaultMaximumFieldSize;
}

bool Collisions::Initialize()
{
    TRACE_FUNCTION();
    Clear();
    initialized = 1;
    return true;
}

// Widens the map by a margin to get the field, then derives the centre, the sector block and the
// zones from it, so the order of the steps matters.
void Collisions::SetCollisionField(double minX, double maxX, double minY, double maxY)
{
    mapMinX = minX;
    mapMaxX = maxX;
    mapMinY = minY;
    mapMaxY = maxY;
    mapWidth = maxX - minX;
    mapHeight = maxY - minY;

    fieldMinX = minX - kFieldMargin;
    fieldMaxX = maxX + kFieldMargin;
    fieldMinY = minY - kFieldMargin;
    fieldMaxY = maxY + kFieldMargin;
    // Only the upper edge gives way to the size limit; the lower one is the origin SectorOf
    // measures from.
    if (fieldMaxX - fieldMinX > maximumFieldSize)
        fieldMaxX = fieldMinX + maximumFieldSize;
    if (fieldMaxY - fieldMinY > maximumFieldSize)
        fieldMaxY = fieldMinY + maximumFieldSize;
    fieldCenterX = (fieldMinX + fieldMaxX) * 0.5;
    fieldCenterY = (fieldMinY + fieldMaxY) * 0.5;

    // Entries made under the old block are still in the grid: whatever lies
    // outside the new block is remembered for the next emptying.
    const uint16_t oldAcross = sectorsAcross;
    const uint16_t oldDown = sectorsDown;
    sectorsAcross = SectorsCovering(fieldMaxX - fieldMinX);
    sectorsDown = SectorsCovering(fieldMaxY - fieldMinY);
    if (entriesUsed != 0)
    {
        for (uint32_t column = 0; column < oldAcross; ++column)
            for (uint32_t row = 0; row < oldDown; ++row)
            {
                const uint32_t index = column * kSectorsPerAxis + row;
                // A sector may end up in the list twice, which only means that it is emptied
                // twice.
                if (sectors[index].count != 0 && (column >= sectorsAcross || row >= sectorsDown) &&
                    outsideSectorCount < kMaxEntries)
                    outsideSectors[outsideSectorCount++] = static_cast<uint16_t>(index);
            }
    }

    edgeZone = InsetZone(*this, 768.0, 768.0, 0.4, 0.6);
    openZone = InsetZone(*this, 1024.0, 1024.0, 0.45, 0.55);
    goodyZone = InsetZone(*this, 256.0, 256.0, 0.4, 0.6);
    // A quarter of the map, but at least 2048: a map 10000 wide gives 2500, one 6000 wide gives
    // 2048 instead of 1500.
    const double insetX = mapWidth * 0.25 < 2048.0 ? 2048.0 : mapWidth * 0.25;
    const double insetY = mapHeight * 0.25 < 2048.0 ? 2048.0 : mapHeight * 0.25;
    targetFlightBoundary = InsetZone(*this, insetX, insetY, 0.45, 0.55);
}

uint16_t Collisions::SectorOf(double c, double fieldMin) const
{
    // Adding a whole grid width keeps positions just below the field's minimum from truncating up
    // into sector 0, and the mask removes it again. With 128 sectors, half a sector below the
    // minimum gives 127.5 and so sector 127, while 130.2 sectors above it wraps to sector 2.
    double value = (c - fieldMin) * inverseSectorSize + static_cast<double>(kSectorsPerAxis);
    // Far outside (or not a number): any value keeps the low seven bits' rule
    // without an out-of-range conversion.
    if (!(value > -1.0e9 && value < 1.0e9))
        value = 0.0;
    const int64_t whole = static_cast<int64_t>(value); // truncated toward zero
    return static_cast<uint16_t>(static_cast<uint64_t>(whole) & kSectorMask);
}

// Appends at the tail, so a sector lists its entries in the order they were added. When the pool
// is full the entry is dropped without a message.
void Collisions::AppendEntry(uint32_t sector, uint16_t index, uint32_t family)
{
    if (entriesUsed >= kMaxEntries)
        return;
    CollisionEntry& entry = entries[entriesUsed++];
    entry.link = nullptr;
    entry.family = family;
    entry.index = index;
    CollisionSector& target = sectors[sector];
    if (target.lastEntry != nullptr)
        target.lastEntry->link = &entry;
    else
    {
        // The first entry is the moment to remember an outside sector; later entries find
        // lastEntry set and do not list it again.
        target.firstEntry = &entry;
        const uint32_t column = sector / kSectorsPerAxis;
        const uint32_t row = sector % kSectorsPerAxis;
        if ((column >= sectorsAcross || row >= sectorsDown) && outsideSectorCount < kMaxEntries)
            outsideSectors[outsideSectorCount++] = static_cast<uint16_t>(sector);
    }
    target.lastEntry = &entry;
    target.count++;
}

// Enters the unit in each sector its bounding square touches, so a square over two columns and two
// rows costs four pool entries.
void Collisions::AddLargeUnit(double x, double y, double radius, uint16_t index, uint32_t family)
{
    const uint32_t x0 = SectorOf(x - radius, fieldMinX);
    const uint32_t x1 = SectorOf(x + radius, fieldMinX);
    const uint32_t y0 = SectorOf(y - radius, fieldMinY);
    const uint32_t y1 = SectorOf(y + radius, fieldMinY);
    // A range that wraps around the grid has its first sector after its last, and such a unit is
    // not entered.
    if (x0 > x1 || y0 > y1)
        return;
    for (uint32_t column = x0; column <= x1; ++column)
        for (uint32_t row = y0; row <= y1; ++row)
            AppendEntry(column * kSectorsPerAxis + row, index, family);
}

// Collects the distinct sectors under a thick segment by sampling its two long sides and its
// centre line. Both arrays need room for kMaxPrecomputedSectors values; sectors found beyond that
// are left out. The result is tied to the field's current minimum, so it goes stale when
// SetCollisionField moves it.
uint32_t Collisions::GetPrecomputedSectorCoordinates(float x1, float y1, float x2, float y2, float halfWidth,
                                                     uint16_t* columns, uint16_t* rows) const
{
    if (columns == nullptr || rows == nullptr)
        return 0;
    const double ax1 = x1, ay1 = y1, ax2 = x2, ay2 = y2, w = halfWidth;
    const double theta = (ax1 == ax2 && ay1 == ay2) ? 0.0 : std::atan2(ay2 - ay1, ax2 - ax1);
    const double s = w * std::sin(theta);
    const double c = w * std::cos(theta);
    // The lines start half a width before the first point and end half a width past the second.
    // For (0, 0) to (100, 0) with half width 10 they start at (-10, 10), (-10, -10) and (-10, 0),
    // and the first ends at (110, 10), a length of 120.
    const double startX[3] = {ax1 - s - c, ax1 + s - c, ax1 - c};
    const double startY[3] = {ay1 + c - s, ay1 - c - s, ay1 - s};
    const double endX = ax2 - s + c;
    const double endY = ay2 + c + s;
    const double length = std::hypot(endX - startX[0], endY - startY[0]);
    const double samples = std::trunc(length / kSamplingStep);
    // A segment longer than the grid itself samples no finer than the grid needs.
    const uint32_t n = samples > 0.0 ? static_cast<uint32_t>(samples < 65536.0 ? samples : 65536.0) : 0;
    // Dividing by n + 1 keeps the spacing below kSamplingStep unless the sample cap applies. The
    // step of the first line serves all three, as they are parallel and equally long.
    const double stepX = (endX - startX[0]) / (n + 1);
    const double stepY = (endY - startY[0]) / (n + 1);

    uint32_t count = 0;
    for (int line = 0; line < 3; ++line)
        for (uint32_t i = 0; i <= n + 1; ++i)
        {
            const uint16_t column = SectorOf(startX[line] + stepX * i, fieldMinX);
            const uint16_t row = SectorOf(startY[line] + stepY * i, fieldMinY);
            bool known = false;
            for (uint32_t k = 0; k < count && !known; ++k)
                known = columns[k] == column && rows[k] == row;
            if (known || count >= kMaxPrecomputedSectors)
                continue;
            columns[count] = column;
            rows[count] = row;
            count++;
        }
    return count;
}

// Enters a unit from stored sectors without sampling again. `count` must not exceed what the
// arrays hold.
void Collisions::AddPrecomputedSectorCoordinates(uint32_t count, const uint16_t* columns, const uint16_t* rows,
                                                 uint16_t index, uint32_t family)
{
    if (columns == nullptr || rows == nullptr)
        return;
    for (uint32_t k = 0; k < count; ++k)
        AddNewObject(columns[k], rows[k], index, family);
}

// Only works out the sector and stores nothing in the grid; AddNewObject makes the entry from the
// returned pair.
void Collisions::AddPointUnit(double x, double y, uint32_t family, uint16_t* column, uint16_t* row) const
{
    (void)family;
    if (column != nullptr)
        *column = SectorOf(x, fieldMinX);
    if (row != nullptr)
        *row = SectorOf(y, fieldMinY);
}

void Collisions::AddNewObject(uint16_t column, uint16_t row, uint16_t index, uint32_t family)
{
    // The mask keeps any given column and row inside the sector array.
    AppendEntry((column & kSectorMask) * kSectorsPerAxis + (row & kSectorMask), index, family);
}

// Eases the edge slowing for a unit that is heading back towards the field's centre, and gives the
// reciprocal as well. Either output may be null.
void Collisions::GetEdgeMovementParameters(double x, double y, double heading, double* fraction,
                                           double* inverse) const
{
    // Subtracting from a quarter turn converts the mathematical angle into a bearing, clockwise
    // from +y, to match `heading`.
    const double bearing = kPi / 2.0 - std::atan2(fieldCenterY - y, fieldCenterX - x);
    double d = heading - bearing;
    // This mirrors the angle, so its sign can differ from a plain wrap; that is harmless because
    // the range test and the cosine below treat both signs alike.
    if (d > kPi)
        d = 2.0 * kPi - d;
    if (d < -kPi)
        d = d + 2.0 * kPi;
    double w = 1.0;
    double k = 0.0;
    if (d < kPi / 2.0 && d > -kPi / 2.0)
    {
        // The weight is the squared sine of the deviation: 0 straight at the centre, so no
        // slowing, and 1 at a quarter turn, where it meets the full slowing used beyond. At 45
        // degrees it is 0.5, so an edge fraction of 0.4 becomes 0.5 * 0.4 + 0.5 = 0.7.
        w = (1.0 - std::cos(2.0 * d)) / 2.0;
        k = 1.0 - w;
    }
    const double result = w * GetEdgeVelocityFraction(x, y) + k;
    if (fraction != nullptr)
        *fraction = result;
    if (inverse != nullptr)
    {
        // Capped at 2, which also stands in for the reciprocal of zero: 0.7 gives about 1.43, 0.25
        // gives 2 instead of 4.
        double value = 2.0;
        if (result != 0.0)
        {
            value = 1.0 / result;
            if (value > 2.0)
                value = 2.0;
        }
        *inverse = value;
    }
}

// The open zone is a quick way out for units far from the edges. Elsewhere the slower axis
// decides, so fractions of 0.5 and 0.8 give 0.5.
double Collisions::GetEdgeVelocityFraction(double x, double y) const
{
    if (x >= openZone.minX && x <= openZone.maxX && y >= openZone.minY && y <= openZone.maxY)
        return 1.0;
    const double fx = EdgeAxisFraction(x, edgeZone.minX, edgeZone.maxX);
    const double fy = EdgeAxisFraction(y, edgeZone.minY, edgeZone.maxY);
    return fx < fy ? fx : fy;
}

// Clamps each axis on its own, so a point beyond a corner ends on that corner. The inputs are
// copies, so the outputs may point at the caller's own coordinates.
void Collisions::MovePointInsideTargetFlightBoundary(double x, double y, double* outX, double* outY) const
{
    if (x < targetFlightBoundary.minX)
        x = targetFlightBoundary.minX;
    else if (x > targetFlightBoundary.maxX)
        x = targetFlightBoundary.maxX;
    if (y < targetFlightBoundary.minY)
        y = targetFlightBoundary.minY;
    else if (y > targetFlightBoundary.maxY)
        y = targetFlightBoundary.maxY;
    if (outX != nullptr)
        *outX = x;
    if (outY != nullptr)
        *outY = y;
}

// Resets the current block and the remembered outside sectors instead of the whole grid. The pool
// entries keep their old contents, since AppendEntry rewrites an entry's fields when it takes it;
// resetting entriesUsed is enough.
void Collisions::ClearSectors()
{
    if (entriesUsed == 0 && outsideSectorCount == 0)
        return;
    for (uint32_t column = 0; column < sectorsAcross; ++column)
    {
        CollisionSector* sector = &sectors[column * kSectorsPerAxis];
        for (uint32_t row = 0; row < sectorsDown; ++row)
            sector[row] = CollisionSector{};
    }
    for (uint32_t k = 0; k < outsideSectorCount; ++k)
        sectors[outsideSectors[k]] = CollisionSector{};
    outsideSectorCount = 0;
    entriesUsed = 0;
}
