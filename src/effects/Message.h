// One in-game message: a coloured text over the play field. In letter mode
// it spells itself in letter by letter at a screen row (each letter flies in
// from the right, a spark falls from it, and the letters leave to the left);
// in plain mode it stands where something happened and drifts away while it
// fades. Pool objects of MessageList; all storage is inside the object.
#pragma once

#include <cstdint>

#include "RandomNumber.h"
#include "TextRendererFontType.h"
#include "Trigonometry.h"

class TextRenderer;
class VideoTimer;

class Message
{
public:
    static constexpr int kMaxLength = 256;

    enum State : int32_t
    {
        kShowing = 0,
        kFading = 1,
        kFinished = 2
    };

    struct Letter
    {
        int32_t letterState = 0;
        double x = 0.0, y = 0.0;
        double targetX = 0.0, targetY = 0.0;
        double startOffsetX = 0.0, startOffsetY = 0.0;
        double flyInStart = 0.0, flyInEnd = 0.0, inverseFlyInDuration = 0.0;
        int32_t snapPending = 0;
        double letterFade = 1.0;
        double leaveStart = 0.0;
        double leaveVelocityX = 0.0, leaveVelocityY = 0.0;
        double leaveFadeStart = 0.0, leaveEnd = 0.0;
    };

    Message();

    // `clock` is the pool's: what the message times by and moves by; without
    // it the message is not made ready.
    bool Initialize(const VideoTimer* clock);
    // A letter-mode message whose place is taken until later waits `delay`
    // seconds before its first letter flies in (nothing of it shows before).
    void StartMessage(const char* text, TextRendererFontType font, double x, double y, double red, double green,
                      double blue, double driftSpeed, double driftBearing, bool letterMode, double* rowEndTime,
                      double delay = 0.0);
    void Update();
    void Draw();
    void DrawGlow() {}

    // Pool contract: back to the constructed state.
    void ResetFields();

    int32_t initialized = 0;
    bool objectActive = false;
    const VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    // The generator a start draws its sparks from; the pool lends its own to
    // each message as it makes them ready.
    LentGenerator random;
    int32_t state = kFinished;
    char text[kMaxLength + 1] = {};
    uint32_t length = 0;
    double letterCentres[kMaxLength] = {};
    int32_t letterMode = 0;
    Letter letters[kMaxLength];
    TextRendererFontType font = kMegaFont;
    double x = 0.0, y = 0.0;
    double pulsePhase = 0.0;
    double driftSpeed = 0.0, driftBearing = 0.0;
    double driftVelocityX = 0.0, driftVelocityY = 0.0;
    double fadeStartTime = 0.0, endTime = 0.0, fade = 0.0;
    double red = 0.0, green = 0.0, blue = 0.0;
    int32_t sparkVisible[kMaxLength] = {};
    int32_t sparkFalling[kMaxLength] = {};
    float sparkStartTime[kMaxLength] = {};
    float sparkRed[kMaxLength] = {};
    float sparkGreen[kMaxLength] = {};
    float sparkBlue[kMaxLength] = {};
    float sparkFade[kMaxLength] = {};
    float sparkFadeRate[kMaxLength] = {};
    float sparkX[kMaxLength] = {};
    float sparkY[kMaxLength] = {};
    float sparkFallSpeed[kMaxLength] = {};
    float sparkFallAcceleration[kMaxLength] = {};
    Trigonometry trigonometry;

private:
    void UpdatePlain(double now, double step);
    void UpdateLetters(double now, double step);
    void DrawLetters();
    void DrawPlain();
};
