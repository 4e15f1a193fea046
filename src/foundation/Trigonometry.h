// Sine and cosine by table lookup: 7200 entries per turn, filled once at start-up.
//
// The tables are class statics shared by every Trigonometry object (many classes embed
// one; the global `trigonometry` fills them). Lookups run for every moving object in
// every frame, so nothing here writes to the log.
#pragma once

#include <cstdint>

class Trigonometry
{
public:
    static constexpr int kTableSize = 7200;
    // 7199 / 2 pi: the last entry (one full turn) is filled but never read.
    static constexpr double kIndexScale = 1145.7564353185546;

    static int32_t initialized;
    static double angle360;
    static double angleDelta;
    static double* sinTable;
    static double* cosTable;

    Trigonometry() {}
    ~Trigonometry() {}

    // Fills the tables once; true when they are (or already were) filled.
    bool Initialize();
    // Table sine and cosine of an angle in radians; 0 before Initialize.
    static double Sin(double angle);
    static double Cos(double angle);
    // The table entry an angle reads: always 0 to kTableSize - 1, whatever the angle.
    static int TableIndex(double angle);
};

extern Trigonometry trigonometry;
