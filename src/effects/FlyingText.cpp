/*
 * Brings a line of text to its target point, by a damped spring or a timed slide, and fades it
 * away once its leaving field is set. The short StartFlyingText picks a start point and velocity
 * and hands over to the long one, which fills in the state that Update advances and Draw reads.
 * The position is held as a displacement from the target, so both kinds of motion aim for zero.
 * Initialize must succeed before a text can start.
 */
#include "FlyingText.h"

#include <cmath>
#include <cstring>

#include "Logger.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "VideoTimer.h"

namespace {

} // namespace

FlyingText::FlyingText() = default;

// The lent generator is not touched, so one lent before Initialize, which calls this, stays in
// place.
void FlyingText::ResetFields()
{
    videoTimer = nullptr;
    textRenderer = nullptr;
    particles = nullptr;
    soundEffects = nullptr;
    initialized = 0;
    objectActive = false;
    type = kFlyingTextSpring;
    motionState = kFinished;
    text[0] = '\0';
    textWidth = 0.0;
    displacementX = displacementY = targetX = targetY = velocityX = velocityY = 0.0;
    font = kBoldFont;
    justification = kJustifyLeft;
    red = green = blue = fade = shadowOffset = 0.0;
    scale = 1.0;
    startTime = 0.0;
    leaving = 0;
    leaveStartTime = leaveProgress = 0.0;
    travelTime = kTravelTime;
    arrivalTime = 0.0;
    arrived = 0;
    visibleLeft = visibleBottom = visibleRight = visibleTop = 0.0;
    particleAccumulator = 0.0;
}

bool FlyingText::Initialize(const ParticleOperations* particleOperations, const ViewTransform& view,
                            const VideoTimer* clock)
{
    ResetFields();
    videoTimer = clock;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("The flying text was lent no clock.");
        return false;
    }
    textRenderer = TextRenderer::textRenderer;
    if (textRenderer == nullptr)
    {
        LOG_MESSAGE("The TextRenderer singleton pointer could not be obtained.");
        return false;
    }
    particles = particleOperations;
    if (particles == nullptr)
    {
        LOG_MESSAGE("The ParticleList singleton pointer could not be obtained.");
        return false;
    }
    soundEffects = SoundEffects::For(nullptr);
    if (soundEffects == nullptr)
    {
        LOG_MESSAGE("The SoundEffects singleton pointer could not be obtained.");
        return false;
    }
    // The edges are copied, so a later change of the view reaches this text only through another
    // Initialize.
    visibleLeft = view.visibleAreaLeft;
    visibleBottom = view.visibleAreaBottom;
    visibleRight = view.visibleAreaRight;
    visibleTop = view.visibleAreaTop;
    initialized = 1;
    return true;
}

void FlyingText::GenerateStartingPosition(double* x, double* y)
{
    RandomGenerator& draws = random.Draws();
    *x = draws.Unit() * (visibleRight - visibleLeft);
    // One bit of a draw picks the edge. With a visible height of 768 the text starts at y = -64 or
    // y = 832. The x draw comes before this one, and swapping them would change the positions a
    // given seed produces.
    if ((draws.Crank() & 0x10000u) != 0)
        *y = -kEdgeMargin;
    else
        *y = (visibleTop - visibleBottom) + kEdgeMargin;
}

void FlyingText::StartFlyingText(FlyingTextType textType, const char* newText, double toX, double toY,
                                 TextRendererFontType textFont, TextRendererJustification textJustification,
                                 double r, double g, double b, double textFade, double textScale, double shadow,
                                 double delay)
{
    if (initialized == 0 || newText == nullptr)
        return;
    const double width = textRenderer->GetStringWidth(newText, textFont, -1);
    double startX = 0.0, startY = 0.0;
    if (textType == kFlyingTextFromRight)
    {
        // Half the text's width beyond the edge: with the right edge at 1024 and a width of 200,
        // the slide starts at x = 1124, level with its target.
        startX = visibleRight + width * 0.5;
        startY = toY;
    }
    else if (textType == kFlyingTextFromLeft)
    {
        startX = visibleLeft - width * 0.5;
        startY = toY;
    }
    else
    {
        GenerateStartingPosition(&startX, &startY);
    }
    // Drawn for every type, though the long form replaces them for slides, so the generator
    // advances here whatever the type.
    const double startVelocityX = Uniform(random.Draws(), -64.0, 64.0);
    const double startVelocityY = Uniform(random.Draws(), -64.0, 64.0);
    StartFlyingText(textType, newText, startX, startY, toX, toY, startVelocityX, startVelocityY, textFont,
                    textJustification, r, g, b, textFade, textScale, shadow, delay);
}

void FlyingText::StartFlyingText(FlyingTextType textType, const char* newText, double startX, double startY,
                                 double toX, double toY, double startVelocityX, double startVelocityY,
                                 TextRendererFontType textFont, TextRendererJustification textJustification,
                                 double r, double g, double b, double textFade, double textScale, double shadow,
                                 double delay)
{
    if (initialized == 0 || newText == nullptr)
        return;
    const double now = videoTimer->clock;
    type = textType;
    // A text over kMaxLength bytes is cut, which leaves room for the terminator. The width below
    // is measured on the stored copy, so it matches what is drawn.
    const size_t length = strnlen(newText, kMaxLength);
    std::memcpy(text, newText, length);
    text[length] = '\0';
    font = textFont;
    textWidth = textRenderer->GetStringWidth(text, font, -1);
    displacementX = startX - toX;
    displacementY = startY - toY;
    targetX = toX;
    targetY = toY;
    justification = textJustification;
    red = r;
    green = g;
    blue = b;
    fade = textFade;
    scale = textScale;
    shadowOffset = shadow;
    if (delay == 0.0)
    {
        motionState = kMoving;
        startTime = now;
    }
    else
    {
        motionState = kWaiting;
        startTime = now + delay;
    }
    if (type == kFlyingTextFromRight || type == kFlyingTextFromLeft)
    {
        travelTime = kTravelTime;
        // Counted from startTime, so a delay shifts the arrival along with the start.
        arrivalTime = startTime + travelTime;
        arrived = 0;
        // The speed that covers the whole distance in the travel time: from x = 1124 to a target
        // at 512 the displacement is 612, giving -612 / 0.25 = -2448 units a second.
        velocityX = -displacementX / travelTime;
        velocityY = -displacementY / travelTime;
    }
    else
    {
        velocityX = startVelocityX;
        velocityY = startVelocityY;
    }
    objectActive = true;
    // Slots are reused, so a fade-out left over from an earlier text must be cleared or this one
    // would vanish at once.
    leaving = 0;
    leaveStartTime = 0.0;
    leaveProgress = 0.0;
    particleAccumulator = 0.0;
}

void FlyingText::UpdateSpring(double dt)
{
    // The pull is 30 |d| along d, that is 30 d.
    velocityX += dt * (-kSpringStiffness * displacementX - kSpringDamping * velocityX);
    velocityY += dt * (-kSpringStiffness * displacementY - kSpringDamping * velocityY);
    displacementX += dt * velocityX;
    displacementY += dt * velocityY;
    // Both distance and speed must be small, so a text rushing through its target is not caught.
    // The velocity is kept and goes on being damped; the tiny step it causes next frame is snapped
    // away again. Each axis settles on its own.
    if (-kSnapDistance < displacementX && displacementX < kSnapDistance && -kSnapDistance < velocityX &&
        velocityX < kSnapDistance)
        displacementX = 0.0;
    if (-kSnapDistance < displacementY && displacementY < kSnapDistance && -kSnapDistance < velocityY &&
        velocityY < kSnapDistance)
        displacementY = 0.0;
}

void FlyingText::UpdateSlide(double now, double dt)
{
    if (now <= arrivalTime)
    {
        displacementX += dt * velocityX;
        displacementY += dt * velocityY;
        // The fraction is carried over so the trail's density does not depend on the frame rate:
        // frames of 0.016 s add 1.6, releasing 1 particle and keeping 0.6, then reaching 2.2 and
        // releasing 2.
        particleAccumulator += kTrailParticlesPerSecond * dt;
        const int32_t count = static_cast<int32_t>(particleAccumulator);
        if (count > 0 && particles->startParticleCluster != nullptr)
            particles->startParticleCluster(particles->pool, kTrailParticleKind, count, targetX + displacementX,
                                            targetY + displacementY, 0.0, velocityX, velocityY);
        particleAccumulator -= count;
        return;
    }
    // Runs once, on the first update after the arrival time. Zeroing the displacement removes
    // whatever error the frame steps left, so the text is exactly on target before it creeps on.
    if (arrived == 0)
    {
        arrived = 1;
        const double creep = Uniform(random.Draws(), 1.5, 6.0);
        // The creep keeps the direction of the slide; a text that had no horizontal speed creeps
        // to the right.
        velocityX = velocityX >= 0.0 ? creep : -creep;
        velocityY = 0.0;
        displacementX = displacementY = 0.0;
        // Scattered along a line as wide as the text and centred on the target.
        for (int i = 0; i < kBurstParticles; ++i)
        {
            const double atX = targetX + Uniform(random.Draws(), -textWidth * 0.5, textWidth * 0.5);
            if (particles->startParticle != nullptr)
                particles->startParticle(particles->pool, kBurstParticleKind, atX, targetY, 0.0, 0.0, 0.0, -1);
        }
    }
    displacementX += dt * velocityX;
    displacementY += dt * velocityY;
    // A creep that never ended would carry a text over its neighbours.
    const double decay = std::exp(-dt / kCreepDecayTime);
    velocityX *= decay;
    velocityY *= decay;
}

void FlyingText::Update()
{
    if (initialized == 0 || !objectActive)
        return;
    // Frees a text whose state was set to finished from outside; the fade-out below clears
    // objectActive itself.
    if (motionState == kFinished)
    {
        objectActive = false;
        return;
    }
    const double now = videoTimer->clock;
    const double dt = videoTimer->FrameDuration();
    if (motionState == kWaiting)
    {
        // This update only ends the wait; the first movement comes with the next one.
        if (now > startTime)
            motionState = kMoving;
    }
    else if (motionState == kMoving)
    {
        if (type == kFlyingTextSpring)
            UpdateSpring(dt);
        else if (type == kFlyingTextFromRight || type == kFlyingTextFromLeft)
            UpdateSlide(now, dt);
    }
    // Tested whatever the motion state, so a text can leave while it still waits or moves, and
    // motion continues during the fade. leaveStartTime must be set together with leaving, since
    // the start resets it to 0 and the progress would then count from clock zero.
    if (leaving != 0)
    {
        // Half a second in all: 0.25 s after the start of leaving the progress is 0.5.
        leaveProgress = 2.0 * (now - leaveStartTime);
        if (leaveProgress >= 1.0)
        {
            motionState = kFinished;
            objectActive = false;
        }
    }
}

void FlyingText::Draw()
{
    if (initialized == 0 || !objectActive || motionState != kMoving)
        return;
    const double atX = targetX + displacementX;
    const double atY = targetY + displacementY;
    // Goes from the text's own fade to 1: a fade of 0.2 at progress 0.5 shows as 0.2 + 0.8 x 0.5 =
    // 0.6. If leaving is set after this frame's Update, the progress is still 0 and nothing jumps.
    const double shownFade = leaving != 0 ? fade + (1.0 - fade) * leaveProgress : fade;
    if (shadowOffset == 0.0)
        textRenderer->DrawTextString(text, font, atX, atY, kScreenCoordinates, justification, red, green, blue,
                                     shownFade, scale);
    else
        textRenderer->DrawTextStringWithShadow(text, font, atX, atY, shadowOffset, kScreenCoordinates,
                                               justification, red, green, blue, shownFade, scale);
}
