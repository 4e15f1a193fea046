/*
 * Animates a warp field that opens, grows and finally collapses into a black hole. The three Start
 * methods after standby move the phase on and stamp phaseStartTime; Update turns the time since
 * then into sizes, angles and fades, and moves from each timed phase to its steady one by itself.
 * The two draw methods only read those values. The expected order is standby, field, ready,
 * activation, and only StartWarpField makes the nexus visible.
 */
#include "WarpNexus.h"

#include <cmath>

#include "DisplayControl.h"
#include "Logger.h"
#include "SpriteImage.h"
#include "TextRenderer.h"
#include "VideoTimer.h"

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// Adds dt x rate to an angle kept in 0 to 2 pi.
void Advance(double& angle, double rate, double dt)
{
    angle += dt * rate;
    // One subtraction is enough while a frame adds less than a full turn. At the fastest rate
    // used, 4 pi, that means frames shorter than half a second.
    if (angle >= kTwoPi)
        angle -= kTwoPi;
}

} // namespace

WarpNexus::WarpNexus()
{
}

WarpNexus::~WarpNexus()
{
}

bool WarpNexus::Initialize()
{
    TRACE_FUNCTION();
    // The settings are not read by the nexus, so they are not bound here.
    textRenderer = TextRenderer::textRenderer;
    displayControl = DisplayControl::displayControl;
    // Cleared before the checks, so a failed call leaves nothing showing. Phase and images are not
    // touched.
    visible = 0;
    initialized = 0;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the warp nexus.");
        TRACE_FAILURE();
        return false;
    }
    if (textRenderer == nullptr || displayControl == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}

// Also the way to start over: StartWarpField works from standby alone, and Update never returns to
// standby from another phase.
void WarpNexus::StartStandyMode(SpriteImage* nexus, SpriteImage* blackHole)
{
    nexusImage = nexus;
    blackHoleImage = blackHole;
    phase = kStandby;
    visible = 0;
}

void WarpNexus::StartWarpField(double atX, double atY)
{
    // A second call while a field is open is ignored, so the field neither moves nor restarts.
    if (phase != kStandby || videoTimer == nullptr)
        return;
    phase = kFieldOpening;
    x = atX;
    y = atY;
    visible = 1;
    phaseStartTime = videoTimer->clock;
    alpha = scale = rotation = pulse = 0.0;
    blackHoleSize = 1.0;
    innerFade = outerFade = 1.0;
    spin = 0.0;
}

// Does not test the current phase or set visible, so without an opened field nothing is shown.
void WarpNexus::StartReadyPhase()
{
    if (videoTimer == nullptr)
        return;
    phase = kReadyRising;
    phaseStartTime = videoTimer->clock;
}

void WarpNexus::StartActivationPhase()
{
    if (videoTimer == nullptr)
        return;
    phase = kActivation;
    phaseStartTime = videoTimer->clock;
    // The values the activation formulas give at s = 0, so a draw before the next update already
    // matches them.
    greyLevel = blackHoleSize = innerFade = outerFade = 1.0;
}

void WarpNexus::Update()
{
    if (visible == 0 || videoTimer == nullptr)
        return;
    const double now = videoTimer->clock;
    const double dt = videoTimer->FrameDuration();
    // Taken before pulse advances, so the scale follows the previous frame's pulse while alpha
    // uses the new one.
    const double sine = trigonometry.Sin(pulse);
    switch (phase)
    {
    case kStandby:
        visible = 0;
        break;
    case kFieldOpening:
    {
        double g = (now - phaseStartTime) / kOpeningSeconds;
        // Clamped so that this last frame lands exactly on the end value. The new phase's own
        // formula takes over in the next update.
        if (g >= 1.0)
        {
            phase = kField;
            g = 1.0;
        }
        scale = 0.5 * (g + 1.0) + 0.25 * sine;
        Advance(rotation, M_PI / 2, dt);
        Advance(pulse, M_PI, dt);
        alpha = g * (0.45 + 0.15 * trigonometry.Sin(pulse));
        break;
    }
    case kField:
        scale = 1.0 + 0.25 * sine;
        Advance(rotation, M_PI / 2, dt);
        Advance(pulse, M_PI, dt);
        alpha = 0.5 * (0.45 + 0.15 * trigonometry.Sin(pulse));
        break;
    case kReadyRising:
    {
        double c = (now - phaseStartTime) / kReadyRisingSeconds;
        if (c >= 1.0)
        {
            phase = kReady;
            c = 1.0;
        }
        // Joins its neighbours without a jump: c = 0 gives the 1 + 0.25 sine of the open field, c
        // = 1 the 3 + 0.5 sine of the ready phase. Rotation speed doubles over the same span.
        scale = (0.25 + 0.25 * c) * sine + 2.0 * c + 1.0;
        Advance(rotation, (c + 1.0) * M_PI / 2, dt);
        Advance(pulse, kTwoPi, dt);
        alpha = 0.5 * (0.45 + 0.4 * c + 0.15 * trigonometry.Sin(pulse));
        break;
    }
    case kReady:
        scale = 3.0 + 0.5 * sine;
        Advance(rotation, M_PI, dt);
        Advance(pulse, kTwoPi, dt);
        alpha = 0.5 * (0.85 + 0.15 * trigonometry.Sin(pulse));
        break;
    case kActivation:
    {
        double s = (now - phaseStartTime) / kActivationSeconds;
        if (s >= 1.0)
        {
            phase = kCollapsed;
            s = 1.0;
        }
        // Runs from the ready scale of 3 + 0.5 sine to the collapsed 8 + 1.5 sine. Pulse and alpha
        // are not advanced here, so sine holds its last value.
        scale = (s + 0.5) * sine + 5.0 * s + 3.0;
        Advance(rotation, M_PI * (1.0 + 3.0 * s), dt);
        // Growth is slow at first: size 8.5 at half time, 31 at the end.
        blackHoleSize = 1.0 + 30.0 * s * s;
        // innerFade drops from the beginning and ends near 0.025. outerFade stays 1 until half
        // time, then falls to 0.125 at s = 0.75 and 0 at the end.
        innerFade = std::pow(1.0 - 0.7071 * s, 3.0);
        outerFade = s < 0.5 ? 1.0 : std::pow(1.0 - 2.0 * (s - 0.5), 3.0);
        greyLevel = 1.0 - s * s * s;
        Advance(spin, 6.0 * s + 1.0, dt);
        break;
    }
    // Black hole size, fades, grey level and spin keep their final activation values; only the
    // nexus image goes on turning.
    case kCollapsed:
        scale = 8.0 + 1.5 * sine;
        Advance(rotation, 4.0 * M_PI, dt);
        break;
    default:
        break;
    }
}

void WarpNexus::Draw(const ViewTransform& view)
{
    if (visible == 0 || phase == kStandby || nexusImage == nullptr)
        return;
    const double displayX = view.ScreenX(x);
    const double displayY = view.ScreenY(y);
    // The radius uses the same half scale as the image drawn below, so the test fits what is
    // shown.
    if (!view.Reaches(displayX, displayY, scale * 0.5 * nexusImage->halfScaledFrameWidth))
        return;
    nexusImage->Draw(displayX, displayY, rotation, 0.5 * scale, PlayFieldGlow, alpha);
    if (phase == kActivation || phase == kCollapsed)
        DrawBlackHoleLayers(displayX, displayY, innerFade);
}

void WarpNexus::DrawBlackHole(const ViewTransform& view)
{
    // The nexus image is required although it is not drawn here, because its width sets the radius
    // for the reach test.
    if (visible == 0 || phase == kStandby || nexusImage == nullptr)
        return;
    const double displayX = view.ScreenX(x);
    const double displayY = view.ScreenY(y);
    if (!view.Reaches(displayX, displayY, scale * nexusImage->halfScaledFrameWidth))
        return;
    if (phase == kActivation || phase == kCollapsed)
        DrawBlackHoleLayers(displayX, displayY, outerFade);
}

// Shared by both draw methods, which differ in the fade they pass: innerFade from Draw, outerFade
// from DrawBlackHole.
void WarpNexus::DrawBlackHoleLayers(double displayX, double displayY, double fade)
{
    if (blackHoleImage == nullptr)
        return;
    // The colour is stored in the image, so it must be set before the four draws and stays set
    // after them.
    blackHoleImage->colorRed = blackHoleImage->colorGreen = blackHoleImage->colorBlue = greyLevel;
    // Each pair turns in opposite directions; the second is half as large again and twice as fast.
    // Their fades add up to 1, so a fade of 0.125 gives the second pair 0.875.
    blackHoleImage->Draw(displayX, displayY, spin, 0.5 * blackHoleSize, PlayFieldColorFade, fade);
    blackHoleImage->Draw(displayX, displayY, -spin, 0.5 * blackHoleSize, PlayFieldColorFade, fade);
    blackHoleImage->Draw(displayX, displayY, 2.0 * spin, 0.75 * blackHoleSize, PlayFieldColorGlow, 1.0 - fade);
    blackHoleImage->Draw(displayX, displayY, -2.0 * spin, 0.75 * blackHoleSize, PlayFieldColorGlow, 1.0 - fade);
}
