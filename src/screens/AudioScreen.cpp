/*
 * Runs the screen where four columns of radio buttons set four volumes. The start function turns
 * each stored setting into one lit button, and each frame then reads the buttons back to move the
 * switch bars. A click goes straight to the shell's volume services, and the readouts ask those
 * services for the level rather than the buttons. The services are optional function pointers, so
 * each is tested for null before its call.
 */
#include "AudioScreen.h"

#include <cstdio>

#include "DialogControls.h"
#include "GameLoop.h"
#include "Logger.h"
#include "ScreenProtocol.h"
#include "SettingsScreenParts.h"
#include "ShellServices.h"
#include "TextRenderer.h"

SwitchBars audioSwitchBars;

namespace {

constexpr int16_t kOkay = 0;
constexpr int16_t kCancel = 1;
constexpr uint32_t kSettings = 11;
constexpr uint32_t kMaxSetting = 10;

char maxString[256] = {};
char offString[256] = {};

// The setting of the first control of column `c` that is on; -1 when none is.
int32_t ChosenSetting(int c)
{
    for (uint32_t k = 0; k < kSettings; ++k)
        if (GetDialogControlState(static_cast<int16_t>(kAudioColumnFirst[c] + k)) != 0)
            return static_cast<int32_t>(kMaxSetting - k);
    return -1;
}

// The column a control belongs to; -1 for none.
int ColumnOf(int32_t control)
{
    // The ranges are 5 to 15, 17 to 27, 29 to 39 and 41 to 51, so OK, Cancel and -1 match no
    // column.
    for (int c = 0; c < kSwitchBarColumns; ++c)
        if (control >= kAudioColumnFirst[c] && control < kAudioColumnFirst[c] + static_cast<int32_t>(kSettings))
            return c;
    return -1;
}

void DrawReadouts()
{
    TextRenderer* text = TextRenderer::textRenderer;
    if (text == nullptr || !ScreenDrawingEnabled())
        return;
    for (int c = 0; c < kSwitchBarColumns; ++c)
    {
        const double level =
            shellServices.volumeLevel != nullptr ? shellServices.volumeLevel(static_cast<uint32_t>(c)) : 0.0;
        char percent[32];
        const char* shown = AudioVolumeReadout(level, percent, sizeof percent);
        text->DrawTextString(shown, kMiniGreenFont, audioSwitchBars.titleX[c], audioSwitchBars.titleY[c],
                             kScreenCoordinates, kJustifyCenter, 1.0, 1.0, 1.0, 0.0, 1.0);
    }
}

} // namespace

// The result is either a shared string, empty until AudioScreenStart fills it, or the caller's
// buffer, which must outlive its use. Only exact 0 and 1 give the words: 0.7 reads "70%", and
// 0.004 reads "0%".
const char* AudioVolumeReadout(double level, char* buffer, size_t size)
{
    if (level == 0.0)
        return offString;
    if (level == 1.0)
        return maxString;
    std::snprintf(buffer, size, "%0.0f%%", level * 100.0);
    return buffer;
}

void AudioScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    // The menu background goes on with the themes the previous screen gave it.
    loop.isFading = 0;
    SetDefaultOkayButton(kOkay);
    SetDefaultCancelButton(kCancel);
    for (int c = 0; c < kSwitchBarColumns; ++c)
    {
        for (uint32_t k = 0; k < kSettings; ++k)
            DialogControlOff(static_cast<int16_t>(kAudioColumnFirst[c] + k));
        uint32_t setting = shellServices.volumeSetting != nullptr ? shellServices.volumeSetting(c) : 0;
        // A setting above 10 would light a control before the column: 12 in the first column gives
        // 5 + 10 - 12 = 3.
        if (setting > kMaxSetting)
            setting = kMaxSetting;
        DialogControlOn(static_cast<int16_t>(kAudioColumnFirst[c] + kMaxSetting - setting));
    }
    const uint32_t counts[kSwitchBarColumns] = {kSettings, kSettings, kSettings, kSettings};
    audioSwitchBars.SetUp(kAudioColumnTrack, kAudioColumnReadout, counts);
    // Every lever is at the bottom with target 0: each column whose volume is
    // not 0 starts gliding up here.
    AudioUpdateSwitches();
    LocalizedText("Max", maxString, sizeof maxString);
    LocalizedText("Off", offString, sizeof offString);
}

void AudioUpdateSwitches()
{
    // One clock reading serves all four columns, so they advance to the same moment.
    const double now = ScreenClock();
    for (int c = 0; c < kSwitchBarColumns; ++c)
    {
        const int32_t chosen = ChosenSetting(c);
        // No button on shows the lever at the top.
        audioSwitchBars.Advance(c, chosen >= 0 ? static_cast<uint32_t>(chosen) : kMaxSetting, now);
    }
}

void AudioScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening(true);
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    AudioUpdateSwitches();
    DrawReadouts();
    audioSwitchBars.Draw();
    // When this returns true the activated control is ignored, but the frame is still closed
    // below.
    if (!ScreenQuitAndFadeCheck(loop, w))
    {
        const int column = ColumnOf(activated);
        if (activated == kOkay)
        {
            AudioScreenEnd();
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (activated == kCancel)
        {
            if (shellServices.restoreVolumes != nullptr)
                shellServices.restoreVolumes();
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (column >= 0)
        {
            const uint32_t k = static_cast<uint32_t>(activated - kAudioColumnFirst[column]);
            if (shellServices.setVolumeSetting != nullptr)
                shellServices.setVolumeSetting(static_cast<uint32_t>(column), kMaxSetting - k);
            // Turning the others off leaves one choice for ChosenSetting, which would otherwise
            // report the highest button still on.
            for (uint32_t other = 0; other < kSettings; ++other)
                if (other != k)
                    SetDialogControlState(static_cast<int16_t>(kAudioColumnFirst[column] + other), 0);
        }
    }
    ScreenFrameClosing(loop, w);
}

bool AudioScreenEnd()
{
    TRACE_FUNCTION();
    // The chosen settings are applied before saveVolumes is called; without that service the
    // result is false.
    for (int c = 0; c < kSwitchBarColumns; ++c)
    {
        // A column with no button on keeps its volume.
        const int32_t chosen = ChosenSetting(c);
        if (chosen >= 0 && shellServices.setVolumeSetting != nullptr)
            shellServices.setVolumeSetting(static_cast<uint32_t>(c), static_cast<uint32_t>(chosen));
    }
    return shellServices.saveVolumes != nullptr && shellServices.saveVolumes();
}
