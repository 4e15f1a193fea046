// The title of a song over the menus, drawn in a real GL context and saved
// as song-title.png in the build tree: at the start (white and yellow, still)
// and half way through its slide (moved right, orange, half faded).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "AudioProbe.h"
#include "GLCanvas.h"
#include "Music.h"
#include "PlatformFolders.h"
#include "PlatformMixer.h"
#include "PlatformSong.h"
#include "TempFolder.h"
#include "TextRendererFixture.h"
#include "VideoTimer.h"

namespace {

// The base fixture gets block glyphs; the test below measures lit area and colour rather than
// letter shapes.
class SongTitle : public TextRendererFixture
{
protected:
    SongTitle() : TextRendererFixture(FontSheetBuilder::GlyphStyle::kBlock) {}
};

// Pixels of the drawing whose red exceeds 100, and the mean x of them.
std::pair<int, double> Lit(const std::vector<uint8_t>& pixels, double* green)
{
    // Green is averaged as a share of each pixel's own red, so white and yellow give about 1 and a
    // pixel of red 200, green 100 gives 0.5. The background's red of 0.05 is about 13 and stays
    // under the threshold.
    int count = 0;
    double sumX = 0.0, sumGreen = 0.0;
    for (int y = 0; y < GLCanvas::kSize; ++y)
        for (int x = 0; x < GLCanvas::kSize; ++x)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y);
            if (p[0] > 100)
            {
                ++count;
                sumX += x;
                sumGreen += static_cast<double>(p[1]) / p[0];
            }
        }
    *green = count > 0 ? sumGreen / count : 0.0;
    // With nothing lit both means are 0 instead of a division by zero.
    return {count, count > 0 ? sumX / count : 0.0};
}

TEST_F(SongTitle, TheTitleStandsThenSlidesAwayTurningOrange)
{
    SavedGlobals clock(VideoTimer::videoTimer->clock, VideoTimer::videoTimer->mode,
                       VideoTimer::videoTimer->fixedStep);
    // The reset comes before the clock is set, so it cannot undo the starting time of 10 s.
    VideoTimer::videoTimer->ResetTiming(videoTimerFixedStep);
    VideoTimer::videoTimer->clock = 10.0;
    TempFolder folder;
    folder.MakeFolder("Data/Music/Interface");
    const auto samples = AudioProbe::Sine(440.0, 22050, 22050, 2, 8000);
    std::string error;
    ASSERT_TRUE(platform::EncodeSong(folder.Join("Data/Music/Interface/title.flac").c_str(), samples.data(), 22050,
                                     22050, {"Harbour Lights", "The Tallies", "Night Ferry"}, &error))
        << error;
    platform::Mixer mixer;
    ASSERT_TRUE(mixer.OpenNull());
    platform::SetApplicationFolderOverride(folder.Path());
    Music music;
    music.gameAreaWidth = 250.0;
    music.gameAreaHeight = 240.0;
    ASSERT_TRUE(music.Initialize("Data", &mixer));
    music.StartPlayingSong(musicSongInterface);
    platform::SetApplicationFolderOverride("");
    ASSERT_EQ(music.titleShowing, 1);

    std::vector<uint8_t> picture(static_cast<size_t>(GLCanvas::kSize) * 2 * GLCanvas::kSize * 4);
    double greens[2] = {};
    std::pair<int, double> lit[2];
    // The title stands for 8 s from 10.0, so its slide starts at 18.0. At 22.0 it has run 4 s, and
    // 4 * 0.125 gives the fade of 0.5 expected below.
    const double times[2] = {10.0, 22.0};
    for (int shot = 0; shot < 2; ++shot)
    {
        VideoTimer::videoTimer->clock = times[shot];
        // Update works out the slide and fade for the new clock, so it has to come before Draw.
        music.Update();
        ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.05, 0.07, 0.18));
        music.Draw();
        const std::vector<uint8_t> tile = GLCanvas::Read();
        lit[shot] = Lit(tile, &greens[shot]);
        // The two shots stand side by side: row r of a shot starts at pixel r * 2 * kSize + shot *
        // kSize of the picture.
        for (int row = 0; row < GLCanvas::kSize; ++row)
            std::copy_n(&tile[static_cast<size_t>(row) * GLCanvas::kSize * 4], GLCanvas::kSize * 4,
                        &picture[(static_cast<size_t>(row) * GLCanvas::kSize * 2 + shot * GLCanvas::kSize) * 4]);
    }
    // Alpha is forced to opaque, or the PNG would keep whatever the blending left there.
    for (size_t i = 3; i < picture.size(); i += 4)
        picture[i] = 255;
    ASSERT_TRUE(GLCanvas::WritePNG("song-title.png", picture, GLCanvas::kSize * 2, GLCanvas::kSize));

    EXPECT_GT(lit[0].first, 200) << "three lines, right-justified under the top right corner";
    EXPECT_GT(lit[0].second, 120.0);
    EXPECT_NEAR(music.titleFade, 0.5, 0.01);
    EXPECT_GT(greens[0], greens[1] + 0.2) << "the lines turn orange as they go";
    // The player lets go of the mixer before the mixer closes.
    music.ShutDown();
    mixer.Close();
}

} // namespace
