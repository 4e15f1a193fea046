/*
 * Runs the common frame of a menu screen and its way out. A frame opens with the clear and the
 * background, asks the quit and fade check whether it may act, and closes with the transition
 * tiles and the buffer swap. LeaveScreen records the target mode and starts the transition; on
 * later frames the check hands that mode to the loop once the faders are done. Updates still run
 * while drawing is disabled, so animation and transitions advance without a context.
 */
#include "ScreenProtocol.h"

#include <GL/gl.h>

#include <cstdio>

#include "BackgroundDisplay.h"
#include "FaderList.h"
#include "FlyingTextList.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "MStringLocalizer.h"
#include "Music.h"
#include "VideoTimer.h"
#include "World.h"

bool ScreenDrawingEnabled()
{
    const GLBuffer* buffer = GLBuffer::glBuffer;
    return buffer != nullptr && buffer->CanDraw();
}

void ScreenFrameOpening(bool updateBackground)
{
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    if (updateBackground && background != nullptr)
        background->Update();
    // Without a drawing context (a test, a paused display) only the animation moves.
    if (!ScreenDrawingEnabled())
        return;
    // A backdrop over the whole frame is its clear: one full-screen pass, not two.
    if (background == nullptr || !background->ClearToBackdrop())
    {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_BLEND);
    // Texturing is off only while the background draws and is on again for what the screen draws
    // next.
    glDisable(GL_TEXTURE_2D);
    if (background != nullptr)
        background->Draw();
    glEnable(GL_TEXTURE_2D);
}

bool ScreenQuitAndFadeCheck(ModeLoop& loop, World& w)
{
    // A quit request during a running transition does not redirect it. When one is accepted here
    // isFading becomes 1, so the fade check below already returns true in this same frame.
    if (programQuitting != 0 && loop.isFading == 0)
    {
        LeaveScreen(loop, w, ExitRequestMode);
        if (Music::music != nullptr)
            Music::music->FadeOutSong();
    }
    if (loop.isFading != 0)
    {
        if (w.effects.faders->IsDoneFading())
            loop.requestedMode = loop.comingMode;
        return true;
    }
    return false;
}

void LeaveScreen(ModeLoop& loop, World& w, GameMode mode)
{
    loop.comingMode = mode;
    w.effects.faders->StartMassFadeIn();
    loop.isFading = 1;
}

void ScreenFrameClosing(ModeLoop& loop, World& w)
{
    // The title of a song just started slides over the screen, under the transition tiles.
    if (Music::music != nullptr && ScreenDrawingEnabled())
        Music::music->Draw();
    FaderList* faders = w.effects.faders;
    // Updated even when nothing can be drawn, because the fade check waits for these faders before
    // it changes the mode.
    faders->Update();
    if (faders->initialized != 0)
        faders->Draw();
    if (ScreenDrawingEnabled())
    {
        const double swapStart = VideoTimer::GetCurrentTime();
        GLBuffer::glBuffer->SwapBuffers();
        ScreenFrameSwapped(loop, swapStart, VideoTimer::GetCurrentTime());
    }
}

double ScreenNow()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
}

double ScreenFrameTime()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->FrameDuration() : 0.0;
}

void LocalizeScreenText(const char* key, char* destination, size_t size)
{
    // With a size of 0 the final terminator would be written before the buffer.
    if (size == 0)
        return;
    if (MStringLocalizer::stringLocalizer == nullptr ||
        !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, destination, static_cast<long>(size)))
        std::snprintf(destination, size, "%s", key);
    destination[size - 1] = '\0';
}

void EmptyFlyingTexts(World& w)
{
    FlyingTextList* texts = w.effects.flyingTexts;
    // The walk only marks the texts and leaves the unlinking to Update, so the list does not
    // change while it is being walked.
    for (FlyingText* text = texts->GetFirstLinkedObject(); text != nullptr; text = texts->GetNextLinkedObject())
        text->objectActive = false;
    texts->Update();
}

void UpdateAndDrawFlyingTexts(World& w)
{
    FlyingTextList* texts = w.effects.flyingTexts;
    texts->Update();
    if (texts->initialized == 0 || !ScreenDrawingEnabled())
        return;
    for (FlyingText* text = texts->GetFirstLinkedObject(); text != nullptr; text = texts->GetNextLinkedObject())
        if (text->objectActive)
            text->Draw();
}
