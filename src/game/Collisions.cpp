/*
 * Points the shared pointer at the latest constructed field, clears it when that object dies, and
 * flags initialization as done.
 */
#include "Collisions.h"

#include "Logger.h"

Collisions* Collisions::collisions = nullptr;
Collisions collisions;

Collisions::Collisions()
{
    collisions = this;
}

Collisions::~Collisions()
{
    if (collisions == this)
        collisions = nullptr;
}

bool Collisions::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The collisions is not built yet.");
    initialized = 1;
    return true;
}
