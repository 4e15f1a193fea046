/*
 * Runs one on-screen message from start to finish, timed by a borrowed clock. StartMessage works
 * out the whole schedule in advance as clock times; Update then compares the clock with them and
 * leaves positions and fades for Draw to read. letterMode picks one of two separate paths: letters
 * that move one by one around a fixed x and y, or a whole text whose x and y drift. Fades run from
 * 0, fully shown, to 1, gone. Initialize must succeed first, since without it the other calls
 * return at once. When its time is up, a message clears objectActive.
 */
#include "Message.h"

#include <cmath>
#include <cstring>

#include "Logger.h"
#include "RandomNumber.h"
#include "TextRenderer.h"
#include "VideoTimer.h"

namespace {

// Solid and life time must stay one second apart: UpdatePlain uses the seconds since fadeStartTime
// directly as the fade, so a longer gap would push it past 1.
constexpr double kSolidSeconds = 3.0;
constexpr double kLifeSeconds = 4.0;
constexpr double kLetterStagger = 0.02;
constexpr double kFlyInSeconds = 0.5;
constexpr double kFlyInOffset = 500.0;
constexpr double kLeaveStagger = 0.025;
constexpr double kLeaveFadeDelay = 0.1;
constexpr double kLeaveSeconds = 0.5;
constexpr double kLeaveSpeed = -1000.0;
constexpr double kShadowOffset = 3.0;

} // namespace

Message::Message() = default;

// Letter and spark records, font, colours, drift and the generator keep their values. With a
// length of 0 and objectActive false none of them is drawn, and StartMessage writes the ones it
// needs before they are.
void Message::ResetFields()
{
    initialized = 0;
    objectActive = false;
    videoTimer = nullptr;
    textRenderer = nullptr;
    state = kFinished;
    text[0] = '\0';
    length = 0;
    letterMode = 0;
    x = y = 0.0;
    pulsePhase = 0.0;
    fadeStartTime = endTime = fade = 0.0;
}

bool Message::Initialize(const VideoTimer* clock)
{
    TRACE_FUNCTION();
    // Must come before the pointers are set, as it nulls both.
    ResetFields();
    videoTimer = clock;
    textRenderer = TextRenderer::textRenderer;
    if (videoTimer == nullptr || textRenderer == nullptr)
    {
        LOG_MESSAGE("The message was lent no clock, or the TextRenderer singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}

void Message::StartMessage(const char* newText, TextRendererFontType newFont, double atX, double atY, double r,
                           double g, double b, double speed, double bearing, bool spelled, double* rowEndTime,
                           double delay)
{
    TRACE_FUNCTION();
    if (newText == nullptr || initialized == 0)
        return;
    // Every time below counts from this moment, so a delay shifts the whole schedule, including
    // the end time reported to the caller. Plain messages ignore the delay.
    const double now = videoTimer->clock + (spelled && delay > 0.0 ? delay : 0.0);
    objectActive = true;
    // Longer texts are cut to what the letter records hold.
    length = static_cast<uint32_t>(strnlen(newText, kMaxLength));
    // At most 256 characters are copied and the array holds 257, so the terminator fits even after
    // a cut.
    std::memcpy(text, newText, length);
    text[length] = '\0';
    font = newFont;
    x = atX;
    y = atY;
    red = r;
    green = g;
    blue = b;
    driftSpeed = speed;
    driftBearing = bearing;
    // The bearing is measured from the y axis: 0 drifts along positive y alone. Only UpdatePlain
    // applies this velocity.
    driftVelocityX = speed * trigonometry.Sin(bearing);
    driftVelocityY = speed * trigonometry.Cos(bearing);
    fadeStartTime = now + kSolidSeconds;
    endTime = now + kLifeSeconds;
    fade = 0.0;
    letterMode = spelled ? 1 : 0;

    if (spelled)
    {
        const double textWidth = textRenderer->GetStringWidth(text, font, -1);
        for (uint32_t i = 0; i < length; ++i)
        {
            // Neighbouring centres lie half of each letter's width apart, counted from the first
            // letter. Widths of 10, 20 and 10 give centres of 0, 15 and 30.
            if (i == 0)
                letterCentres[0] = 0.0;
            else
                letterCentres[i] = letterCentres[i - 1] + textRenderer->GetStringWidth(text + i - 1, font, 1) * 0.5 +
                                   textRenderer->GetStringWidth(text + i, font, 1) * 0.5;
            Letter& letter = letters[i];
            letter.targetX = letterCentres[i] - textWidth * 0.5;
            letter.targetY = 0.0;
            letter.startOffsetX = kFlyInOffset;
            letter.startOffsetY = 0.0;
            letter.x = letter.targetX + letter.startOffsetX;
            letter.y = letter.targetY + letter.startOffsetY;
            letter.letterState = 0;
            // Asks for one exact placement on the target after the fly-in, whose last frame seldom
            // falls on p = 0.
            letter.snapPending = 1;
            letter.letterFade = 1.0;
            // Letter 10 starts flying at 0.2 seconds, arrives at 0.7, starts to leave at 4.25,
            // fades from 4.35 and is gone at 4.75.
            letter.flyInStart = now + kLetterStagger * i;
            letter.flyInEnd = letter.flyInStart + kFlyInSeconds;
            letter.inverseFlyInDuration = 1.0 / kFlyInSeconds;
            letter.leaveStart = now + kLifeSeconds + kLeaveStagger * i;
            letter.leaveVelocityX = kLeaveSpeed;
            letter.leaveVelocityY = 0.0;
            letter.leaveFadeStart = letter.leaveStart + kLeaveFadeDelay;
            letter.leaveEnd = letter.leaveStart + kLeaveSeconds;
            // Overwritten by each letter, so the last one decides: ten letters end 4.725 seconds
            // after the start. An empty text keeps the plain four seconds.
            endTime = letter.leaveEnd;

            sparkVisible[i] = 1;
            sparkFalling[i] = 0;
            sparkStartTime[i] = static_cast<float>(letter.flyInEnd + random.Draws().Range(0.2) - 0.1);
            sparkRed[i] = static_cast<float>(red * (0.8 + random.Draws().Range(0.1)));
            sparkGreen[i] = static_cast<float>(green * (0.8 + random.Draws().Range(0.1)));
            sparkBlue[i] = static_cast<float>(blue * (0.8 + random.Draws().Range(0.1)));
            // A spark starts half faded and goes out at 1, so a rate of 0.25 per second gives it
            // two seconds of fall.
            sparkFade[i] = 0.5f;
            sparkFadeRate[i] = static_cast<float>(0.25 + random.Draws().Range(0.25));
            sparkX[i] = static_cast<float>(letter.targetX);
            sparkY[i] = 0.0f;
            sparkFallSpeed[i] = 0.0f;
            sparkFallAcceleration[i] = static_cast<float>(224.0 + random.Draws().Range(32.0));
        }
        // Turns off what a longer text may have left in this reused object.
        for (uint32_t i = length; i < static_cast<uint32_t>(kMaxLength); ++i)
        {
            sparkVisible[i] = 0;
            sparkFalling[i] = 0;
            letters[i].letterState = 0;
        }
        pulsePhase = 0.0;
    }
    // Written only now, when the letters have settled endTime. The caller's booking therefore
    // covers the delay and the last letter's departure.
    if (rowEndTime != nullptr)
        *rowEndTime = endTime;
    state = kShowing;
}

void Message::Update()
{
    if (initialized == 0 || !objectActive)
        return;
    const double now = videoTimer->clock;
    const double step = videoTimer->FrameDuration();
    if (letterMode != 0)
        UpdateLetters(now, step);
    else
        UpdatePlain(now, step);
}

void Message::UpdatePlain(double now, double step)
{
    x += step * driftVelocityX;
    y += step * driftVelocityY;
    // Started at clock 10, a message is solid until 13, has a fade of 0.25 at 13.25 and finishes
    // at 14. The change to kFading and the first fade value fall in the same update.
    if (now > fadeStartTime && state == kShowing)
        state = kFading;
    if (state == kFading)
    {
        if (now >= endTime)
        {
            state = kFinished;
            objectActive = false;
        }
        else
        {
            fade = now - fadeStartTime;
        }
    }
}

void Message::UpdateLetters(double now, double step)
{
    if (now > endTime)
    {
        objectActive = false;
        return;
    }
    for (uint32_t i = 0; i < length; ++i)
    {
        Letter& letter = letters[i];
        // Fading is handled apart from movement because a letter moves for 0.1 seconds before it
        // starts to fade.
        if (now >= letter.leaveEnd)
        {
            letter.letterState = 0;
            letter.letterFade = 1.0;
        }
        else if (now >= letter.leaveFadeStart)
        {
            letter.letterFade = (now - letter.leaveFadeStart) / (letter.leaveEnd - letter.leaveFadeStart);
        }

        if (now >= letter.leaveStart)
        {
            letter.x += step * letter.leaveVelocityX;
            letter.y += step * letter.leaveVelocityY;
        }
        else if (letter.flyInStart <= now && now <= letter.flyInEnd)
        {
            // p falls from 1 to 0 and serves as both fade and remaining distance: 0.1 seconds into
            // the flight it is 0.8, which puts the letter 400 to the right of its target. Only
            // this branch turns a letter on.
            const double p = 1.0 - (now - letter.flyInStart) * letter.inverseFlyInDuration;
            letter.letterState = 1;
            letter.letterFade = p;
            letter.x = letter.targetX + p * letter.startOffsetX;
            letter.y = letter.targetY + p * letter.startOffsetY;
        }
        else if (now > letter.flyInEnd)
        {
            if (letter.snapPending != 0)
            {
                letter.x = letter.targetX;
                letter.y = letter.targetY;
                letter.snapPending = 0;
            }
            else
            {
                // Reached one update after the snap. It clears the small fade left by the last
                // fly-in frame.
                letter.letterFade = 0.0;
            }
        }

        if (sparkVisible[i] != 0)
        {
            if (sparkFalling[i] != 0)
            {
                sparkFade[i] += static_cast<float>(step * sparkFadeRate[i]);
                if (sparkFade[i] >= 1.0f)
                {
                    sparkVisible[i] = 0;
                }
                else
                {
                    // Speed grows before the position uses it. Y points up, so falling subtracts.
                    sparkFallSpeed[i] += static_cast<float>(step * sparkFallAcceleration[i]);
                    sparkY[i] -= static_cast<float>(step * sparkFallSpeed[i]);
                }
            }
            else if (now > sparkStartTime[i])
            {
                sparkFalling[i] = 1;
            }
        }
    }
    // Four pulses a second. The phase only feeds a cosine with period 1, so a long frame that
    // leaves it above 1 still draws correctly.
    pulsePhase += 4.0 * step;
    if (pulsePhase > 1.0)
        pulsePhase -= 1.0;
}

void Message::Draw()
{
    if (initialized == 0 || !objectActive)
        return;
    if (letterMode != 0)
        DrawLetters();
    else
        DrawPlain();
}

void Message::DrawLetters()
{
    // Swings between 0.5 at phase 0 and 0 at phase 0.5, so a settled letter is never more than
    // half faded by the pulse.
    const double pulse = 0.25 * (std::cos(2.0 * M_PI * pulsePhase) + 1.0);
    char one[2] = {0, 0};
    for (uint32_t i = 0; i < length; ++i)
    {
        const Letter& letter = letters[i];
        if (letter.letterState != 1)
            continue;
        one[0] = text[i];
        // Spark, shadow and letter are drawn in this order so that the letter ends up on top.
        if (sparkVisible[i] != 0 && sparkFalling[i] != 0)
            textRenderer->DrawTextString(one, font, x + sparkX[i], y + sparkY[i], kScreenCoordinates,
                                         kJustifyCenter, sparkRed[i], sparkGreen[i], sparkBlue[i], sparkFade[i],
                                         1.0);
        textRenderer->DrawTextString(one, font, x + letter.x + kShadowOffset, y + letter.y - kShadowOffset,
                                     kScreenCoordinates, kJustifyCenter, 0.5, 0.5, 0.5, 1.0 - pulse, 1.0);
        // The pulse takes its share of what the letter's own fade leaves: a fade of 0 gives the
        // bare pulse, and a fade of 1 stays 1.
        textRenderer->DrawTextString(one, font, x + letter.x, y + letter.y, kScreenCoordinates, kJustifyCenter, red,
                                     green, blue, letter.letterFade + (1.0 - letter.letterFade) * pulse, 1.0);
    }
}

void Message::DrawPlain()
{
    if (state == kFinished)
        return;
    // fade counts only while fading. The two dark copies, set off to opposite corners, start half
    // faded and reach 1 together with the text.
    const double textFade = state == kFading ? fade : 0.0;
    const double shadowFade = 0.5 + 0.5 * textFade;
    textRenderer->DrawTextString(text, font, x - 1.0, y + 1.0, kScreenCoordinates, kJustifyCenter, 0, 0, 0,
                                 shadowFade, 1.0);
    textRenderer->DrawTextString(text, font, x + 1.0, y - 1.0, kScreenCoordinates, kJustifyCenter, 0, 0, 0,
                                 shadowFade, 1.0);
    textRenderer->DrawTextString(text, font, x, y, kScreenCoordinates, kJustifyCenter, red, green, blue, textFade,
                                 1.0);
}
