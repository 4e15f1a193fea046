#include "FaderList.h"

#include <cmath>

#include "AudioManager.h"
#include "DisplayControl.h"
#include "Logger.h"
#include "RandomNumber.h"
#include "SingletonLookup.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "VideoTimer.h"

FaderList* FaderList::faderList = nullptr;
FaderList faderList;

namespace {

// The far cell's random offset, U[-2, 2) cells.
double Jitter()
{
    return RandomNumber::Range(4.0) - 2.0;
}

// floor(n u): one of n choices.
uint32_t Choice(uint32_t n)
{
    return static_cast<uint32_t>(std::floor(n * RandomNumber::Unit()));
}

// A neighbour's piece type as the pipe rule compares it: variants 11-21 count as their base piece.
uint32_t BasePiece(uint32_t type)
{
    return type > 10 ? type - 11 : type;
}

bool OneOf(uint32_t value, std::initializer_list<uint32_t> set)
{
    for (uint32_t member : set)
        if (value == member)
            return true;
    return false;
}

} // namespace

FaderList::FaderList()
{
    probeStep = 1;
    advanceStep = 1;
    faderList = this;
}

FaderList::~FaderList()
{
    if (faderList == this)
        faderList = nullptr;
}

bool FaderList::FaderInitialize(uint32_t auxiliaryID, uint32_t tileID, uint32_t firstGlowID)
{
    TRACE_FUNCTION();
    initialized = 0;
    if (!ObtainSingleton(videoTimer, VideoTimer::videoTimer,
                         "The VideoTimer singleton pointer could not be obtained.") ||
        !ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(audioManager, AudioManager::audioManager,
                         "The AudioManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundEffects, SoundEffects::soundEffects,
                         "The SoundEffects singleton pointer could not be obtained.") ||
        !ObtainSingleton(displayControl, DisplayControl::displayControl,
                         "The DisplayControl singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    auxiliaryImage = spriteManager->GetSpriteFromResourceID(auxiliaryID);
    if (auxiliaryImage == nullptr)
    {
        LOG_FORMAT("Could not get sprite image for resource ID %d.", static_cast<int>(auxiliaryID));
        TRACE_FAILURE();
        return false;
    }
    tileImage = spriteManager->GetSpriteFromResourceID(tileID);
    if (tileImage == nullptr)
    {
        LOG_FORMAT("Could not get sprite image for resource ID %d.", static_cast<int>(tileID));
        TRACE_FAILURE();
        return false;
    }
    for (int i = 0; i < kGlowSlots; ++i)
        glowImages[i] = i < kGlowImages ? spriteManager->GetSpriteFromResourceID(firstGlowID + i) : nullptr;

    if (!Allocate(kFaderCount))
    {
        LOG_FORMAT("Could not allocate space for %d faders.", static_cast<int>(kFaderCount));
        TRACE_FAILURE();
        return false;
    }
    if (!Initialize())
    {
        LOG_MESSAGE("Could not initialize the linked object list.");
        TRACE_FAILURE();
        return false;
    }
    for (uint16_t i = 0; i < numberAllocated; ++i)
    {
        if (!objects[i].Initialize(tileImage))
        {
            LOG_FORMAT("Could not initialize fader object number %d.", static_cast<int>(i));
            TRACE_FAILURE();
            return false;
        }
    }
    ComputeGrid(displayControl->chosenGameWidth, displayControl->chosenGameHeight);
    initialized = 1;
    SetUpGlowTubes();
    return true;
}

void FaderList::ComputeGrid(uint32_t width, uint32_t height)
{
    TRACE_FUNCTION();
    tileImageWidth = tileImage != nullptr ? tileImage->scaledFrameWidth : 0.0;
    tileImageHeight = tileImage != nullptr ? tileImage->scaledFrameHeight : 0.0;
    columns = kColumns;
    tileWidth = width / static_cast<double>(kColumns);
    tileScaleX = tileImageWidth > 0.0 ? tileWidth / tileImageWidth : 1.0;
    halfTileWidth = tileWidth * 0.5;
    // Nearly square cells; a tall area would overflow the cell tables and a
    // low one would divide by a row count of 0 (and pattern 4 by 1).
    double nearlySquare = tileWidth > 0.0 ? height / tileWidth + 0.5 : 0.0;
    if (!(nearlySquare < kMaxRows))
        rows = kMaxRows;
    else
        rows = static_cast<uint32_t>(nearlySquare);
    if (rows < kMinRows)
        rows = kMinRows;
    if (rows != static_cast<uint32_t>(nearlySquare))
        LOG_FORMAT("The fader grid uses %d rows for this game area.", static_cast<int>(rows));
    tileHeight = height / static_cast<double>(rows);
    tileScaleY = tileImageHeight > 0.0 ? tileHeight / tileImageHeight : 1.0;
    halfTileHeight = tileHeight * 0.5;
}

void FaderList::SetUpGlowTubes()
{
    if (initialized == 0)
        return;
    double colours[4][3];
    for (auto& colour : colours)
    {
        const double hue = RandomNumber::Range(360.0);
        const uint8_t saturation = static_cast<uint8_t>(128 + Choice(127));
        uint8_t r = 0, g = 0, b = 0;
        SpriteImage::HSVtoRGB(hue, saturation, 61, &r, &g, &b);
        colour[0] = r / 255.0;
        colour[1] = g / 255.0;
        colour[2] = b / 255.0;
    }
    static constexpr uint32_t kBelowOpen[] = {0, 2, 3, 5, 6, 9, 10};
    static constexpr uint32_t kFirstColumn[] = {1, 4, 7, 8};
    static constexpr uint32_t kClosed[] = {0, 5, 8, 9};
    static constexpr uint32_t kVariants[] = {11, 22, 33};
    for (uint32_t r = 0; r <= rows; ++r)
    {
        for (uint32_t c = 0; c <= kColumns; ++c)
        {
            const double dx = 2.0 * (c - kColumns / 2.0) / kColumns;
            const double dy = 2.0 * (r - rows / 2.0) / rows;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double* from;
            const double* to;
            double f;
            if (d <= 0.33333333)
            {
                from = colours[0];
                to = colours[1];
                f = 3.0 * d;
            }
            else if (d <= 0.66666667)
            {
                from = colours[1];
                to = colours[2];
                f = 3.0 * (d - 0.33333333);
            }
            else
            {
                from = colours[2];
                to = colours[3];
                f = 3.0 * (d - 0.66666667);
            }

            uint32_t type;
            if (r == 0)
            {
                type = Choice(11);
            }
            else
            {
                const uint32_t fallback = Choice(11);
                const uint32_t above = BasePiece(glowType[CellIndex(c, r - 1)]);
                const uint32_t left = c > 0 ? BasePiece(glowType[CellIndex(c - 1, r)]) : 0;
                if (OneOf(above, {0, 2, 3, 4, 5, 7, 8}))
                    type = kBelowOpen[Choice(7)];
                else if (c == 0)
                    type = kFirstColumn[Choice(4)];
                else if (OneOf(left, {2, 4, 5, 6, 8, 9}))
                {
                    const uint32_t choices[] = {1, 2, 3, 4, fallback, 6, 7};
                    type = choices[Choice(7)];
                }
                else
                    type = kClosed[Choice(4)];
            }
            if (Choice(3) == 0)
                type += kVariants[Choice(3)];
            const uint32_t cell = CellIndex(c, r);
            glowType[cell] = type;
            glowRed[cell] = from[0] + (to[0] - from[0]) * f;
            glowGreen[cell] = from[1] + (to[1] - from[1]) * f;
            glowBlue[cell] = from[2] + (to[2] - from[2]) * f;
        }
    }
}

void FaderList::PatternCell(int pattern, uint32_t column, uint32_t row, bool fadeIn, double* farColumn,
                            double* farRow, double* ratio) const
{
    const double C = kColumns, R = rows;
    const double c = column, r = row;
    const uint32_t hc = kColumns / 2;
    const uint32_t hr = rows / 2;
    const double d2 = (c - C / 2) * (c - C / 2) + (r - R / 2) * (r - R / 2);
    const double d2max = (C / 2) * (C / 2) + (R / 2) * (R / 2);
    switch (pattern)
    {
    case 0:
        *farColumn = c + Jitter();
        *farRow = fadeIn ? r + R : r - R;
        *ratio = r / R;
        break;
    case 1:
        *farColumn = c - C;
        *farRow = r + Jitter();
        *ratio = r / R;
        break;
    case 2:
        *farColumn = c + C;
        *farRow = r + Jitter();
        *ratio = r / R;
        break;
    case 3:
        *farColumn = c + Jitter();
        *farRow = row < hr ? r - R : r + R;
        *ratio = (c - hc) / hc;
        break;
    case 4:
        *farColumn = column < hc ? c - C : c + C;
        *farRow = r + Jitter();
        *ratio = (r - hr) / hr;
        break;
    case 5:
        *farColumn = c + Jitter();
        *farRow = row < hr ? r - R : r + R;
        *ratio = d2 / d2max;
        break;
    case 6:
        *farColumn = column < hc ? c - C : c + C;
        *farRow = r + Jitter();
        *ratio = d2 / d2max;
        break;
    default:
    {
        const bool centre = c == C / 2 && r == R / 2;
        const double a = centre ? M_PI / 2 : std::atan2(r - R / 2, c - C / 2);
        *farColumn = C / 2 + C * std::cos(a);
        *farRow = R / 2 + R * std::sin(a);
        *ratio = d2 / d2max;
        break;
    }
    }
}

void FaderList::StartMassFade(bool fadeIn)
{
    for (uint16_t i = 0; i < numberAllocated; ++i)
        objects[i].objectActive = false;
    Update();
    const int pattern = static_cast<int>(Choice(kPatternCount));
    lastPattern = pattern;
    for (uint32_t r = 0; r <= rows; ++r)
    {
        for (uint32_t c = 0; c <= kColumns; ++c)
        {
            double farColumn = 0.0, farRow = 0.0, ratio = 0.0;
            PatternCell(pattern, c, r, fadeIn, &farColumn, &farRow, &ratio);
            const double delayBase = 0.25 * ratio;
            Fader* fader = AppendNewObject();
            if (fader == nullptr)
                continue;
            const uint32_t cell = CellIndex(c, r);
            const uint32_t type = glowType[cell];
            SpriteImage* glow = type < static_cast<uint32_t>(kGlowSlots) ? glowImages[type] : nullptr;
            const double cellX = CellCentreX(c), cellY = CellCentreY(r);
            const double farX = CellCentreX(farColumn), farY = CellCentreY(farRow);
            if (fadeIn)
                fader->StartFader(farX, farY, cellX, cellY, tileScaleX, tileScaleY, false, 0.5, 0.75, delayBase,
                                  delayBase + 0.1, glow, glowRed[cell], glowGreen[cell], glowBlue[cell], 1, 1, 1,
                                  0, 0, 0);
            else
                fader->StartFader(cellX, cellY, farX, farY, tileScaleX, tileScaleY, true, 0.5, 0.75, delayBase,
                                  delayBase + 0.1, glow, glowRed[cell], glowGreen[cell], glowBlue[cell], 0, 0, 0,
                                  1, 1, 1);
        }
    }
}

void FaderList::StartMassFadeOut()
{
    TRACE_FUNCTION();
    if (initialized == 0)
        return;
    StartMassFade(false);
    SetUpGlowTubes();
}

void FaderList::StartMassFadeIn()
{
    TRACE_FUNCTION();
    if (initialized == 0)
        return;
    StartMassFade(true);
    audioManager->PlaySound(kInterfaceSoundCategory, nullptr);
}

bool FaderList::IsDoneFading() const
{
    for (uint16_t i = 0; i < numberAllocated; ++i)
        if (objects[i].objectActive && objects[i].state != Fader::kFinished)
            return false;
    return true;
}

bool FaderList::IsInactive() const
{
    for (uint16_t i = 0; i < numberAllocated; ++i)
        if (objects[i].objectActive)
            return false;
    return true;
}

bool FaderList::StartFader(double fromX, double fromY, double toX, double toY, bool clearing, double minDuration,
                           double maxDuration, double minDelay, double maxDelay, SpriteImage* overlay,
                           double overlayR, double overlayG, double overlayB, double fromRed, double fromGreen,
                           double fromBlue, double toRed, double toGreen, double toBlue)
{
    if (initialized == 0)
        return false;
    Fader* fader = AppendNewObject();
    if (fader == nullptr)
        return false;
    fader->StartFader(fromX, fromY, toX, toY, tileScaleX, tileScaleY, clearing, minDuration, maxDuration, minDelay,
                      maxDelay, overlay, overlayR, overlayG, overlayB, fromRed, fromGreen, fromBlue, toRed, toGreen,
                      toBlue);
    return true;
}
