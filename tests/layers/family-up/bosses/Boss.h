/*
 * Holds a boss's hit points, which start at zero.
 */
#pragma once
struct Boss
{
    int hitPoints = 0;
};
