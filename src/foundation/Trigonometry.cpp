#include "Trigonometry.h"

#include <cmath>
#include <new>

int32_t Trigonometry::initialized = 0;
double Trigonometry::angle360 = 0.0;
double Trigonometry::angleDelta = 0.0;
double* Trigonometry::sinTable = nullptr;
double* Trigonometry::cosTable = nullptr;

Trigonometry trigonometry;

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kTurnLimit = 2147483647.0; // turns a 32-bit count can take out

} // namespace

bool Trigonometry::Initialize()
{
    if (initialized != 0)
        return true;
    angle360 = kTwoPi;
    angleDelta = kTwoPi / 7199.0;
    // Kept for the whole run and never freed: every moving object reads them.
    double* sines = sinTable != nullptr ? sinTable : new (std::nothrow) double[kTableSize];
    double* cosines = cosTable != nullptr ? cosTable : new (std::nothrow) double[kTableSize];
    sinTable = sines;
    cosTable = cosines;
    if (sines == nullptr || cosines == nullptr)
        return false;
    double x = 0.0;
    for (int i = 0; i < kTableSize; ++i)
    {
        sines[i] = std::sin(x);
        cosines[i] = std::cos(x);
        x += angleDelta;
    }
    initialized = 1;
    return true;
}

int Trigonometry::TableIndex(double angle)
{
    // Not a number: there is no heading to look up; read the entry of angle 0.
    if (std::isnan(angle))
        return 0;
    double turns = angle / kTwoPi;
    if (!(std::fabs(turns) < kTurnLimit))
    {
        // Beyond what a 32-bit turn count can bring back into one turn (or infinite).
        // The library's own reduction is exact where a multiple of a rounded 2 pi is not.
        angle = std::isinf(angle) ? 0.0 : std::atan2(std::sin(angle), std::cos(angle));
        if (angle < 0.0)
            angle += kTwoPi;
    }
    if (angle < 0.0)
    {
        int32_t n = static_cast<int32_t>(angle / kTwoPi);
        angle = angle - (static_cast<double>(n) - 1.0) * kTwoPi;
    }
    if (angle >= kTwoPi)
    {
        int32_t n = static_cast<int32_t>(angle / kTwoPi);
        angle = angle - static_cast<double>(n) * kTwoPi;
    }
    double scaled = angle * kIndexScale;
    if (!(scaled >= 0.0))
        return 0;
    if (scaled >= static_cast<double>(kTableSize - 1))
        return kTableSize - 1;
    return static_cast<int>(scaled);
}

double Trigonometry::Sin(double angle)
{
    if (initialized == 0)
        return 0.0;
    return sinTable[TableIndex(angle)];
}

double Trigonometry::Cos(double angle)
{
    if (initialized == 0)
        return 0.0;
    return cosTable[TableIndex(angle)];
}
