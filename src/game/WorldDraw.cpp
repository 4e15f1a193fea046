#include <GL/gl.h>

#include "BackgroundLayer.h"
#include "Billboard.h"
#include "DebrisList.h"
#include "DistortionList.h"
#include "DoodadList.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "ItemIndicator.h"
#include "MessageList.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "TileLayer.h"
#include "WarpNexus.h"
#include "WorldView.h"

namespace {

bool Drawing()
{
    const GLBuffer* buffer = GLBuffer::glBuffer;
    return buffer != nullptr && buffer->initialized != 0 && buffer->contextDisabled == 0;
}

void Blending()
{
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

void DrawGround()
{
    const double k = screenScale < 1.0 ? screenScale : 1.0;
    const double extraWidth = static_cast<double>(displayAreaWidth) / k - static_cast<double>(displayAreaWidth);
    const double extraHeight = static_cast<double>(displayAreaHeight) / k - static_cast<double>(displayAreaHeight);
    const double left = backgroundXOffset, right = backgroundXOffset + backgroundAreaWidth;
    const double bottom = backgroundYOffset, top = backgroundYOffset + backgroundAreaHeight;
    // Map detail is a setting of the shell: every layer that exists is drawn.
    for (const BackgroundLayer* layer : {&backgroundLayer0, &backgroundLayer1, &backgroundLayer2})
        if (layer->initialized != 0)
            layer->DrawBackgroundLayer(left, right, bottom, top, extraWidth, extraHeight);
    if (tileLayer.initialized != 0)
        tileLayer.DrawTileLayer(left, right, bottom, top, extraWidth, extraHeight);
    Blending();
}

} // namespace

void DrawWorld()
{
    if (!Drawing())
        return;
    Blending();
    const bool transformed = !(key7Down == 0 && screenScale == 1.0);
    glMatrixMode(GL_MODELVIEW);
    if (transformed)
    {
        glPushMatrix();
        glTranslated(shipDisplayX, shipDisplayY, 0.0);
        glScaled(screenScale, screenScale, screenScale);
        glTranslated(-shipDisplayX, -shipDisplayY, 0.0);
    }
    else
    {
        glLoadIdentity();
    }
    // The ground layers place the map point (left, bottom) at the origin themselves.
    DrawGround();

    if (DoodadList::doodadList != nullptr)
        DoodadList::doodadList->Draw();
    if (WarpNexus::warpNexus != nullptr)
        WarpNexus::warpNexus->Draw();
    if (DistortionList::distortionList != nullptr)
    {
        glPushMatrix();
        glLoadIdentity();
        DistortionList::distortionList->Draw(screenScale, false, true);
        glPopMatrix();
    }
    PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    const PlayerAircraft* controlled = pool != nullptr ? pool->controlledAircraft : nullptr;
    const bool low = controlled != nullptr && controlled->height < controlled->cruiseHeight;
    if (pool != nullptr && low)
    {
        Blending();
        pool->DrawGlow();
        pool->Draw();
    }
    if (ProjectileList::projectileList != nullptr)
    {
        Blending();
        ProjectileList::projectileList->Draw();
    }
    if (pool != nullptr && !low)
    {
        Blending();
        pool->DrawGlow();
        pool->Draw();
    }
    if (DebrisList::debrisList != nullptr)
    {
        Blending();
        DebrisList::debrisList->DrawGlow();
        DebrisList::debrisList->Draw();
    }
    if (ParticleList::particleList != nullptr)
    {
        Blending();
        ParticleList::particleList->DrawParticles();
    }
    if (transformed)
        glPopMatrix();

    if (DistortionList::distortionList != nullptr)
        DistortionList::distortionList->Draw(screenScale, true, false);
    Blending();
    if (MessageList::messageList != nullptr)
        MessageList::messageList->Draw();
    if (ItemIndicator::itemIndicator != nullptr)
        ItemIndicator::itemIndicator->Draw();
    if (Billboard::billboard != nullptr)
    {
        Billboard::billboard->Draw();
        Billboard::billboard->DrawHighlight();
    }
    glLoadIdentity();
    if (WarpNexus::warpNexus != nullptr)
        WarpNexus::warpNexus->DrawBlackHole();
    if (FaderList::faderList != nullptr)
        FaderList::faderList->Draw();
}
