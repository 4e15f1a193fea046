// The formation shape table. The first 36 entries are lines and echelons
// made by rule; the drawn shapes after them come from a few families (vees,
// echelons, columns, lines abreast, boxes, diamonds, wedges, arrow heads,
// columns of pairs and twin echelons) at several spacings, each followed by
// its mirror image when that differs. A handful of entries are fixed by hand
// at their places; the families fill the rest in the order of the count plan
// below, which fixes how many entries of each size the table holds.
#include "FormationShapes.h"

#include <cstdlib>

namespace {

struct Point
{
    int x, y;
};

struct Shape
{
    int n = 0;
    Point p[FormationDefinition::kMostSlots] = {};
};

constexpr int kMinX = -8, kMaxX = 8, kMinY = -8, kMaxY = 0;

bool Holds(const Shape& s, Point q)
{
    for (int i = 0; i < s.n; i++)
        if (s.p[i].x == q.x && s.p[i].y == q.y)
            return true;
    return false;
}

// The same places, whatever their order.
bool SamePlaces(const Shape& a, const Shape& b)
{
    if (a.n != b.n)
        return false;
    for (int i = 0; i < a.n; i++)
        if (!Holds(b, a.p[i]))
            return false;
    return true;
}

Shape Mirrored(const Shape& s)
{
    Shape m = s;
    for (int i = 0; i < m.n; i++)
        m.p[i].x = -m.p[i].x;
    return m;
}

// A shape the leader heads, within the bounds, no two slots on one place.
bool Sound(const Shape& s)
{
    if (s.n < 2 || s.n > int(FormationDefinition::kMostSlots) || s.p[0].x != 0 || s.p[0].y != 0)
        return false;
    for (int i = 0; i < s.n; i++)
    {
        if (s.p[i].x < kMinX || s.p[i].x > kMaxX || s.p[i].y < kMinY || s.p[i].y > kMaxY)
            return false;
        for (int j = 0; j < i; j++)
            if (s.p[i].x == s.p[j].x && s.p[i].y == s.p[j].y)
                return false;
    }
    return true;
}

// The entries fixed by hand, at their places.
struct Fixed
{
    int entry;
    Shape shape;
};
const Fixed kFixed[] = {
    {36, {3, {{0, 0}, {-2, -2}, {2, -2}}}},
    {38, {4, {{0, 0}, {0, -2}, {-2, -2}, {2, -2}}}},
    {56, {3, {{0, 0}, {-2, -4}, {2, -4}}}},
    {85, {5, {{0, 0}, {-2, 0}, {2, 0}, {-4, 0}, {4, 0}}}},
    {163, {4, {{0, 0}, {4, 0}, {0, -4}, {4, -4}}}},
    {200, {7, {{0, 0}, {-2, 0}, {2, 0}, {0, -2}, {-2, -2}, {2, -2}, {0, -4}}}},
    {232, {8, {{0, 0}, {2, -1}, {4, -2}, {6, -3}, {0, -4}, {2, -5}, {4, -6}, {6, -7}}}},
    {314, {9, {{0, 0}, {0, -2}, {-2, -2}, {2, -2}, {-2, -4}, {2, -4}, {-1, -6}, {1, -6}, {0, -8}}}},
};

// How many entries of each slot count the drawn part holds, as runs of
// entries: first, last, slot count.
struct Run
{
    int first, last, slots;
};
const Run kCountPlan[] = {{36, 37, 3},    {38, 55, 4},    {56, 57, 3},    {58, 72, 4},
                          {73, 118, 5},   {119, 162, 6},  {163, 163, 4},  {164, 166, 6},
                          {167, 209, 7},  {210, 252, 8},  {253, 314, 9}};

// The drawn shapes of each slot count, in the order the families give them.
class Drawing
{
public:
    static constexpr int kPoolSize = 96;

    void Offer(const Shape& s)
    {
        Add(s);
        Add(Mirrored(s));
    }

    const Shape* Next(int slots)
    {
        Pool& pool = pools[slots];
        return pool.taken < pool.count ? &pool.shapes[pool.taken++] : nullptr;
    }

private:
    struct Pool
    {
        Shape shapes[kPoolSize];
        int count = 0, taken = 0;
    };

    void Add(const Shape& s)
    {
        if (!Sound(s))
            return;
        for (const Fixed& f : kFixed)
            if (SamePlaces(f.shape, s))
                return;
        Pool& pool = pools[s.n];
        for (int i = 0; i < pool.count; i++)
            if (SamePlaces(pool.shapes[i], s))
                return;
        if (pool.count < kPoolSize)
            pool.shapes[pool.count++] = s;
    }

    Pool pools[FormationDefinition::kMostSlots + 1];
};

// The families. Each builds n slots from the spacings a (across) and b
// (along); the followers come nearest first.
Shape Begin(int n)
{
    Shape s;
    s.n = n;
    s.p[0] = {0, 0};
    return s;
}

Shape Vee(int n, int a, int b)
{
    Shape s = Begin(n);
    for (int k = 1; k < n; k++)
    {
        const int rank = (k + 1) / 2;
        s.p[k] = {(k % 2 == 1 ? -a : a) * rank, -b * rank};
    }
    return s;
}

Shape Echelon(int n, int a, int b)
{
    Shape s = Begin(n);
    for (int k = 1; k < n; k++)
        s.p[k] = {a * k, -b * k};
    return s;
}

// A column, straight or staggered a to one side every other place.
Shape Column(int n, int a, int b)
{
    Shape s = Begin(n);
    for (int k = 1; k < n; k++)
        s.p[k] = {(k % 2) * (a - 1), -b * k};
    return s;
}

Shape Abreast(int n, int a, int /*b*/)
{
    Shape s = Begin(n);
    for (int k = 1; k < n; k++)
    {
        const int rank = (k + 1) / 2;
        s.p[k] = {(k % 2 == 1 ? -a : a) * rank, 0};
    }
    return s;
}

// Rows of `columns`, the leader in the front row's middle (left of it for
// an even count), each row filled from its middle outward.
Shape Box(int n, int columns, int a, int b)
{
    Shape s = Begin(n);
    const int lead = (columns - 1) / 2;
    int k = 1;
    for (int row = 0; k < n && row < n; row++)
        for (int step = 0; step < 2 * columns && k < n; step++)
        {
            // 0, +1, -1, +2, -2, ... from the leader's column.
            const int offset = (step + 1) / 2 * (step % 2 == 1 ? 1 : -1);
            const int column = lead + offset;
            if (column < 0 || column >= columns || (row == 0 && offset == 0))
                continue;
            if (step > 0 && offset == 0)
                continue;
            s.p[k++] = {offset * a, -b * row};
        }
    return s;
}

Shape Diamond(int n, int a, int b)
{
    const Point places[] = {{-a, -b},      {a, -b},      {0, -2 * b},  {-2 * a, -2 * b},
                            {2 * a, -2 * b}, {-a, -3 * b}, {a, -3 * b}, {0, -4 * b}};
    Shape s = Begin(n);
    for (int k = 1; k < n; k++)
        s.p[k] = places[k - 1];
    return s;
}

// A filled vee: row r holds r + 1 aircraft 2a apart, centred behind the leader.
Shape Wedge(int n, int a, int b)
{
    Shape s = Begin(n);
    int k = 1;
    for (int row = 1; k < n && row < n; row++)
        for (int m = row % 2; m <= row && k < n; m += 2)
        {
            s.p[k++] = {(m == 0 ? 0 : -m) * a, -b * row};
            if (m != 0 && k < n)
                s.p[k++] = {m * a, -b * row};
        }
    return s;
}

// A vee with a tail: the arms first, then a column down the middle.
Shape ArrowHead(int n, int a, int b)
{
    Shape s = Begin(n);
    const int tail = (n - 1) / 3 > 0 ? (n - 1) / 3 : 1;
    const int arms = n - 1 - tail;
    int k = 1;
    for (int i = 0; i < arms; i++, k++)
    {
        const int rank = i / 2 + 1;
        s.p[k] = {(i % 2 == 0 ? -a : a) * rank, -b * rank};
    }
    for (int j = 1; k < n; j++, k++)
        s.p[k] = {0, -b * j};
    return s;
}

// Pairs side by side down a column behind the leader; an odd one last, in the middle.
Shape ColumnOfPairs(int n, int a, int b)
{
    Shape s = Begin(n);
    int k = 1;
    for (int row = 1; k < n; row++)
    {
        if (n - k == 1)
        {
            s.p[k++] = {0, -b * row};
            break;
        }
        s.p[k++] = {-a, -b * row};
        s.p[k++] = {a, -b * row};
    }
    return s;
}

// Two echelons one behind the other, the second 2b + 2 behind the first.
Shape TwinEchelons(int n, int a, int b)
{
    Shape s = Begin(n);
    const int first = n / 2;
    const int gap = 2 * b + 2;
    int k = 1;
    for (int i = 1; i < first; i++)
        s.p[k++] = {a * i, -b * i};
    for (int i = 0; k < n; i++)
        s.p[k++] = {a * i, -gap - b * i};
    return s;
}

void DrawFamilies(Drawing& drawing)
{
    // Spacings, the comfortable ones first.
    const Point spacings[] = {{2, 2}, {2, 1}, {1, 1}, {1, 2}, {3, 2}, {2, 3}, {3, 3}, {4, 2},
                              {2, 4}, {3, 1}, {1, 3}, {4, 4}, {4, 1}, {1, 4}, {3, 4}, {4, 3}};
    for (int n = 3; n <= int(FormationDefinition::kMostSlots); n++)
        for (const Point& d : spacings)
        {
            const int a = d.x, b = d.y;
            drawing.Offer(Vee(n, a, b));
            drawing.Offer(Diamond(n, a, b));
            drawing.Offer(Box(n, 3, a, b));
            drawing.Offer(Wedge(n, a, b));
            drawing.Offer(ArrowHead(n, a, b));
            drawing.Offer(ColumnOfPairs(n, a, b));
            drawing.Offer(Box(n, 2, a, b));
            drawing.Offer(Echelon(n, a, b));
            drawing.Offer(TwinEchelons(n, a, b));
            drawing.Offer(Box(n, 4, a, b));
            drawing.Offer(Column(n, a, b));
            drawing.Offer(Abreast(n, a, b));
        }
}

// Entries 0 to 35: lines astern, lines abreast to each side, and normal,
// steep and shallow echelons to each side, of two to five.
Shape RuleShape(int entry)
{
    Shape s;
    int dx = 0, dy = 0;
    if (entry < 12)
    {
        s.n = 2 + entry % 4;
        dx = entry < 4 ? 0 : entry < 8 ? 2 : -2;
        dy = entry < 4 ? -2 : 0;
    }
    else
    {
        const int j = (entry - 12) % 8;
        const int side = j % 2 == 0 ? 1 : -1;
        s.n = 2 + j / 2;
        const int kind = (entry - 12) / 8; // 0 echelon, 1 steep, 2 shallow
        dx = side * (kind == 1 ? 1 : 2);
        dy = kind == 2 ? -1 : -2;
    }
    for (int k = 0; k < s.n; k++)
        s.p[k] = {dx * k, dy * k};
    return s;
}

FormationDefinition Stored(const Shape& s)
{
    FormationDefinition d{};
    d.slotCount = static_cast<int16_t>(s.n);
    for (uint32_t i = 0; i < FormationDefinition::kSlotPairs; i++)
    {
        const bool used = int(i) < s.n;
        const int16_t unused = i < FormationDefinition::kMostSlots ? -20 : 0;
        d.slots[i][0] = used ? static_cast<int16_t>(s.p[i].x) : unused;
        d.slots[i][1] = used ? static_cast<int16_t>(s.p[i].y) : unused;
    }
    return d;
}

std::array<FormationDefinition, kFormationShapeCount> BuildFormationDefinitions()
{
    std::array<FormationDefinition, kFormationShapeCount> table{};
    for (int entry = 0; entry < 36; entry++)
        table[entry] = Stored(RuleShape(entry));
    static Drawing drawing; // large; built once
    DrawFamilies(drawing);
    for (const Run& run : kCountPlan)
        for (int entry = run.first; entry <= run.last; entry++)
        {
            const Shape* shape = nullptr;
            for (const Fixed& f : kFixed)
                if (f.entry == entry)
                    shape = &f.shape;
            if (shape == nullptr)
                shape = drawing.Next(run.slots);
            // The families give every count more than enough shapes; the
            // table test holds the plan to that.
            if (shape == nullptr)
                std::abort();
            table[entry] = Stored(*shape);
        }
    return table;
}

} // namespace

const std::array<FormationDefinition, kFormationShapeCount>& FormationDefinitions()
{
    static const std::array<FormationDefinition, kFormationShapeCount> table = BuildFormationDefinitions();
    return table;
}
