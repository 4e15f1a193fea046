// The frame of the world, from the ground up. Nothing is depth-sorted: the
// order of the steps below is what puts one thing over another, so it is
// kept in one place and every step names what it draws to the recorder. The
// kinds of world object are drawn layer by layer from their rows
// (WorldKinds.h), each row giving its layer and its rank within it.
//
// A family whose pool is missing (or has nothing live) is passed over in
// its place. Texturing and blending are switched on again before each family
// because the families' own drawing may leave them otherwise.
#include <GL/gl.h>

#include "BackgroundLayer.h"
#include "Billboard.h"
#include "DistortionList.h"
#include "ExtraLayer.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "Game.h"
#include "GameGlobals.h"
#include "InformationPanel.h"
#include "ItemIndicator.h"
#include "MegaBall.h"
#include "MegaBomb.h"
#include "MessageList.h"
#include "PlayerAircraftList.h"
#include "SoundLoops.h"
#include "SpriteQuadBatch.h"
#include "GoodyPowers.h"
#include "TextRenderer.h"
#include "TileLayer.h"
#include "WarpEffects.h"
#include "WarpNexus.h"
#include "World.h"
#include "WorldKinds.h"
#include "WorldTables.h"
#include "WorldView.h"

namespace {

bool Drawing()
{
    const GLBuffer* buffer = GLBuffer::glBuffer;
    return buffer != nullptr && buffer->CanDraw();
}

// Whether the frame puts pixels on the screen, and the recorder of the world
// drawn; set at the start of each pass.
bool drawing = false;
DrawPassRecorder recorder = nullptr;
// Whether the frame was cleared to transparent black for the next pass
// (ClearWorldFrame), with nothing drawn on it since.
bool frameCleared = false;

// Names the item to the recorder; true when it is to be drawn.
bool Item(const char* name)
{
    if (recorder != nullptr)
        recorder(name);
    return drawing;
}

void Blending()
{
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

// Whether a pool of the world's effects (never none) has objects to draw.
template <class Pool>
bool HasObjects(const Pool* pool)
{
    return pool->initialized && pool->numberObjects > 0;
}

// The kinds' drawings of one layer, in their order (WorldKinds.h): a kind
// with nothing to draw is passed over.
void DrawKinds(const World& w, DrawLayer layer)
{
    for (const KindDrawing& entry : WorldKindDrawings())
    {
        const KindDrawItem& item = *entry.item;
        if (item.layer != layer || !entry.kind->shown(w) || !Item(item.name))
            continue;
        Blending();
        if (item.batched)
        {
            sprite_quad_batch::Scope batch;
            item.draw(w);
        }
        else
            item.draw(w);
    }
}

// What a zoom of `scale` shows of the map beyond the display area, on
// either side.
void ZoomMargins(double scale, double* extraWidth, double* extraHeight)
{
    const double k = scale < 1.0 ? scale : 1.0;
    *extraWidth = static_cast<double>(displayAreaWidth) / k - static_cast<double>(displayAreaWidth);
    *extraHeight = static_cast<double>(displayAreaHeight) / k - static_cast<double>(displayAreaHeight);
}

// Over a frame cleared for it, the first ground layer drawn lies on
// transparent black; every later one over the layers beneath.
void DrawGround(const World::View& view, const World::Layers& map, const WorldTables& tables, bool overClearedFrame)
{
    double extraWidth = 0, extraHeight = 0;
    ZoomMargins(view.screenScale, &extraWidth, &extraHeight);
    const double left = view.backgroundXOffset, right = view.backgroundXOffset + view.backgroundAreaWidth;
    const double bottom = view.backgroundYOffset, top = view.backgroundYOffset + view.backgroundAreaHeight;
    // The map detail setting leaves out the upper layers; without it every layer is drawn.
    const uint32_t detail = tables.mapDetail != nullptr ? *tables.mapDetail : 0;
    struct Layer
    {
        const BackgroundLayer* layer;
        const char* name;
        bool shown;
    };
    const Layer layers[] = {{&map.backgroundLayer0, "background layer 0", true},
                            {&map.backgroundLayer1, "background layer 1", detail <= 1},
                            {&map.backgroundLayer2, "background layer 2", detail == 0}};
    using Beneath = BackgroundLayerDrawing::Beneath;
    Beneath beneath = overClearedFrame ? Beneath::kTransparentBlack : Beneath::kAnything;
    for (const Layer& layer : layers)
        if (layer.shown && layer.layer->initialized != 0 && Item(layer.name))
        {
            layer.layer->DrawBackgroundLayer(left, right, bottom, top, extraWidth, extraHeight, beneath);
            beneath = Beneath::kAnything;
        }
    if (map.tileLayer.initialized != 0 && Item("tile layer"))
        map.tileLayer.DrawTileLayer(left, right, bottom, top, extraWidth, extraHeight);
    // The decorations lie on the ground, under every object.
    if (map.extraLayer.initialized != 0 && map.extraLayer.placementCount() != 0 && Item("extra layer"))
    {
        // The decorations' quads go in runs of one sheet.
        sprite_quad_batch::Scope batch;
        map.extraLayer.DrawExtraLayer(left, right, bottom, top, extraWidth, extraHeight);
    }
    if (drawing)
        Blending();
}

void DrawGroundLevelObjects(const World& w)
{
    DrawKinds(w, DrawLayer::Ground);
    WarpNexus* nexus = w.effects.warpNexus;
    if (nexus->initialized != 0 && Item("warp nexus"))
    {
        Blending();
        nexus->Draw(w.viewTransform);
    }
}

// The warp's effects, drawn over the warp nexus: the particles and squares
// while the warp point is open, the rings and streaks while the warp is active.
void DrawWarpEffects(const World& w)
{
    const int32_t warpIsReady = w.specials.warpIsReady, warpIsActive = w.specials.warpIsActive;
    if (warpIsReady == 1 && Item("warp particles"))
    {
        Blending();
        DrawParticles(w);
    }
    if (warpIsReady == 1 && Item("warp squares"))
    {
        Blending();
        DrawWarpSquares(w);
    }
    if (warpIsActive == 1 && Item("warp rings"))
    {
        Blending();
        DrawRings(w);
    }
    if (warpIsActive == 1 && Item("warp streaks"))
    {
        Blending();
        DrawWarp(w);
    }
}

// Distortions started low lie under everything airborne; the rest go over
// the whole play field. Both are drawn in display coordinates.
void DrawDistortions(const World& w, double screenScale, bool low)
{
    DistortionList* list = w.effects.distortions;
    if (!HasObjects(list) || !Item(low ? "low distortions" : "distortions"))
        return;
    if (low)
    {
        glPushMatrix();
        glLoadIdentity();
        list->Draw(w.viewTransform, screenScale, false, true);
        glPopMatrix();
    }
    else
    {
        list->Draw(w.viewTransform, screenScale, true, false);
    }
}

void DrawAboveAir(const World& w)
{
    DrawKinds(w, DrawLayer::OverAir);
    // The specials that lie on the play field, zoomed with it.
    if (w.specials.goodyMegaBombActive == 1 && Item("mega bomb"))
        DrawSpecialMegaBomb(w);
    if (w.specials.goodyMegaBallActive == 1 && Item("mega ball"))
        DrawSpecialMegaBall(w);
}

// The remaining time of the timed specials, in display coordinates.
void DrawSpecialCharts(const World& w)
{
    if (w.specials.goodyTimeStopActive == 1 && Item("time stop"))
    {
        Blending();
        DrawSpecialTimeStop(w);
    }
    if (w.specials.goodyMegaWeaponActive == 1 && Item("mega weapon"))
    {
        Blending();
        DrawSpecialMegaWeapon(w);
    }
    if (w.specials.goodyMegaEscortActive == 1 && Item("mega escort"))
    {
        Blending();
        DrawSpecialMegaEscort(w);
    }
}

void DrawScreenOverlays(const World& w)
{
    MessageList* messages = w.effects.messages;
    if (HasObjects(messages) && Item("messages"))
    {
        Blending();
        // Messages are all text: their glyphs go in one batch.
        TextRenderer* text = TextRenderer::textRenderer;
        if (text != nullptr)
            text->BeginBatch();
        messages->Draw();
        if (text != nullptr)
            text->EndBatch();
    }
    ItemIndicator* indicator = w.effects.indicator;
    if (indicator->initialized != 0 && Item("item indicator"))
    {
        Blending();
        indicator->Draw();
    }
    Billboard* billboard = w.effects.billboard;
    if (billboard->initialized != 0 && Item("billboard"))
    {
        Blending();
        billboard->Draw();
        billboard->DrawHighlight(w.viewTransform);
    }
    if (SoundLoops::soundLoops != nullptr && drawing)
        SoundLoops::soundLoops->Draw();
}

} // namespace

void SizeGroundDrawBuffers(const World& w)
{
    double extraWidth = 0, extraHeight = 0;
    ZoomMargins(kWidestZoom, &extraWidth, &extraHeight);
    const World::Layers& map = w.layers;
    for (const BackgroundLayer* layer : {&map.backgroundLayer0, &map.backgroundLayer1, &map.backgroundLayer2})
        layer->SetDrawCapacity(w.view.backgroundAreaWidth + 2.0 * extraWidth,
                               w.view.backgroundAreaHeight + 2.0 * extraHeight);
}

void ClearWorldFrame()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    frameCleared = true;
}

void DrawWorld(const World& w)
{
    drawing = Drawing();
    recorder = w.sources.drawPass;
    const bool overClearedFrame = frameCleared && drawing;
    frameCleared = false;
    if (!drawing && recorder == nullptr)
        return;
    if (drawing)
        Blending();

    // The play field under the zoom centred on the ship's display point.
    const World::View& view = w.view;
    const double screenScale = view.screenScale;
    const bool transformed = !(view.key7Down == 0 && screenScale == 1.0);
    if (drawing)
    {
        glMatrixMode(GL_MODELVIEW);
        if (transformed)
        {
            glPushMatrix();
            glTranslated(view.shipDisplayX, view.shipDisplayY, 0.0);
            glScaled(screenScale, screenScale, screenScale);
            glTranslated(-view.shipDisplayX, -view.shipDisplayY, 0.0);
        }
        else
        {
            glLoadIdentity();
        }
    }
    // The ground layers place the map point (left, bottom) at the origin themselves.
    DrawGround(view, w.layers, *w.tables, overClearedFrame);
    // The ground fills the screen and is most of a frame's fill: handed to a
    // threaded renderer now, it is drawn while the objects are laid out.
    if (drawing)
        glFlush();
    DrawGroundLevelObjects(w);
    DrawWarpEffects(w);
    DrawDistortions(w, screenScale, true);
    DrawKinds(w, DrawLayer::Surface);

    const PlayerAircraft* controlled = w.playerAircraftList.controlledAircraft;
    const bool low = controlled != nullptr && controlled->height < controlled->cruiseHeight;
    if (low)
        DrawKinds(w, DrawLayer::Player);
    DrawKinds(w, DrawLayer::Air);
    if (!low)
        DrawKinds(w, DrawLayer::Player);
    DrawAboveAir(w);
    if (drawing && transformed)
        glPopMatrix();

    // From here on in display coordinates.
    DrawDistortions(w, screenScale, false);
    DrawScreenOverlays(w);
    if (drawing)
        glLoadIdentity();
    DrawSpecialCharts(w);
    if (Item("information panel"))
    {
        sprite_quad_batch::Scope batch;
        DrawInformationPanel(w);
    }
    WarpNexus* nexus = w.effects.warpNexus;
    if (nexus->initialized != 0 && Item("black hole"))
        nexus->DrawBlackHole(w.viewTransform);
    FaderList* faders = w.effects.faders;
    if (HasObjects(faders) && Item("faders"))
    {
        Blending();
        faders->Draw();
    }
}
