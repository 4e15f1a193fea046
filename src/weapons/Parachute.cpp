#include "Parachute.h"

#include "Logger.h"

namespace {

void LogNotBuilt()
{
    static bool logged = false;
    if (!logged)
    {
        logged = true;
        LOG_MESSAGE("The pilot's parachute does not drift or show yet.");
    }
}

} // namespace

bool Parachute::Initialize()
{
    active = 0;
    starts = 0;
    return true;
}

void Parachute::StartParachute(SpriteImage* startImage, bool, uint32_t, uint32_t, bool, uint32_t, uint32_t,
                               double startX, double startY, double startHeight, bool, double)
{
    LogNotBuilt();
    image = startImage;
    x = startX;
    y = startY;
    height = startHeight;
    active = 1;
    starts++;
}

void Parachute::Update()
{
}

void Parachute::Draw()
{
}

void Parachute::DrawShadow()
{
}
