// Movies played into a texture: the texture and quad geometry, a clip made
// here played in a real GL context with its pictures at their presentation
// times, its sound on the null mixer, the fade-out at the end, the refusals,
// and the data builder's start-up movie drawn and saved as a PNG.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioProbe.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLMovie.h"
#include "GLTestContext.h"
#include "LogCapture.h"
#include "MGLProperties.h"
#include "PlatformClock.h"
#include "PlatformFolders.h"
#include "PlatformMixer.h"
#include "PlatformMovieEncoder.h"
#include "SavedGlobals.h"
#include "TempFolder.h"
#include "VideoTimer.h"

namespace {

// In rectangle mode the texture is the movie's size with the width rounded up to a multiple of 8
// (642 becomes 648), and the extents are in texels. Otherwise both sides are rounded up to a power
// of two and the extents are fractions: 640 / 1024 = 0.625 and 480 / 512 = 0.9375.
TEST(MovieGeometry, TextureSizesFollowTheMode)
{
    struct Case
    {
        int32_t width, height;
        bool rectangle;
        uint32_t textureWidth, textureHeight;
        double s, t;
        // Four bytes a texel plus 32 extra: 640 x 480 x 4 + 32 = 1228832. The 1 x 1 case, 36,
        // shows that the extra is constant.
        uint32_t bufferSize;
    };
    const Case cases[] = {
        {640, 480, true, 640, 480, 640.0, 480.0, 1228832},
        {642, 480, true, 648, 480, 642.0, 480.0, 648 * 480 * 4 + 32},
        {640, 480, false, 1024, 512, 0.625, 0.9375, 2097184},
        {512, 256, false, 512, 256, 1.0, 1.0, 512 * 256 * 4 + 32},
        {1, 1, false, 1, 1, 1.0, 1.0, 36},
    };
    for (const Case& c : cases)
    {
        MovieTextureGeometry geometry;
        ASSERT_TRUE(ComputeMovieTextureGeometry(c.width, c.height, c.rectangle, &geometry)) << c.width;
        EXPECT_EQ(geometry.width, c.textureWidth) << c.width << " x " << c.height;
        EXPECT_EQ(geometry.height, c.textureHeight) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(geometry.extentS, c.s) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(geometry.extentT, c.t) << c.width << " x " << c.height;
        EXPECT_EQ(geometry.bufferSize, c.bufferSize) << c.width << " x " << c.height;
    }
    MovieTextureGeometry geometry;
    // A zero side, a negative side and a width of 5000 are refused. In the last pair the height is
    // fine, so the width alone is the reason.
    for (const auto& size : {std::pair{0, 480}, std::pair{640, 0}, std::pair{-2, 4}, std::pair{5000, 8}})
        EXPECT_FALSE(ComputeMovieTextureGeometry(size.first, size.second, true, &geometry)) << size.first;
}

// The movie is scaled by whichever side of the box limits it and centred along the other. The
// cases cover an exact fit, bars above and below, and bars at the sides.
TEST(MovieGeometry, TheQuadKeepsProportionsAndIsCentred)
{
    struct Case
    {
        int32_t width, height;
        double boxLeft, boxBottom, boxRight, boxTop;
        double left, bottom, right, top;
    };
    // A 720 x 480 movie scaled to the full width of 1024 is about 682.7 high. Half of that on
    // either side of the box's middle, 384, gives about 42.7 to 725.3.
    const double halfHeight = 1024.0 / 720.0 * 480.0 / 2.0;
    const Case cases[] = {
        {640, 480, 0, 0, 1024, 768, 0, 0, 1024, 768},
        {720, 480, 0, 0, 1024, 768, 0, 384 - halfHeight, 1024, 384 + halfHeight},
        // Side bars: centred on x = 512, the height filled.
        {640, 480, -128, 0, 1152, 768, 0, 0, 1024, 768},
        {480, 640, 0, 0, 1024, 768, 512 - 288, 0, 512 + 288, 768},
    };
    for (const Case& c : cases)
    {
        double left = 0, bottom = 0, right = 0, top = 0;
        // The four results are read right after this, so a refusal has to end the test here.
        ASSERT_TRUE(FitMovieQuad(c.width, c.height, c.boxLeft, c.boxBottom, c.boxRight, c.boxTop, &left, &bottom,
                                 &right, &top));
        EXPECT_NEAR(left, c.left, 1e-9) << c.width << " x " << c.height;
        EXPECT_NEAR(bottom, c.bottom, 1e-9) << c.width << " x " << c.height;
        EXPECT_NEAR(right, c.right, 1e-9) << c.width << " x " << c.height;
        EXPECT_NEAR(top, c.top, 1e-9) << c.width << " x " << c.height;
    }
    // An empty movie or box is refused and the quad left alone.
    double left = 7, bottom = 7, right = 7, top = 7;
    EXPECT_FALSE(FitMovieQuad(0, 480, 0, 0, 1024, 768, &left, &bottom, &right, &top));
    EXPECT_FALSE(FitMovieQuad(640, 0, 0, 0, 1024, 768, &left, &bottom, &right, &top));
    // An empty box is tried in each direction: here left equals right, and in the next call bottom
    // equals top at a height other than 0.
    EXPECT_FALSE(FitMovieQuad(640, 480, 0, 0, 0, 768, &left, &bottom, &right, &top));
    EXPECT_FALSE(FitMovieQuad(640, 480, 0, 768, 1024, 768, &left, &bottom, &right, &top));
    // All four outputs started at 7, so a sum of 28 shows that the refused calls wrote nothing to
    // them.
    EXPECT_EQ(left + bottom + right + top, 28.0);
}

// The test clip: 10 pictures a second for one second, 64 x 48. Picture i has
// a left half of grey 20 * i + 40 and a right half of a colour of its own;
// the sound is a 440 Hz sine on the left only.
constexpr int32_t kClipWidth = 64;
constexpr int32_t kClipHeight = 48;
// Ten pictures at ten a second make the clip last exactly one second, and picture i is due at i /
// 10. The times and the end checked in the tests rely on this.
constexpr int32_t kClipRate = 10;
constexpr int32_t kClipPictures = 10;
constexpr uint32_t kSoundRate = 44100;
constexpr double kToneAmplitude = 8000.0;

struct Rgb
{
    int red, green, blue;
};

// The greys run from 40 to 220 in steps of 20. That is more than twice the tolerance of 8 in Near,
// so a neighbouring picture cannot pass for the expected one.
Rgb LeftColor(int32_t index)
{
    const int grey = 20 * index + 40;
    return {grey, grey, grey};
}

// The colours repeat after five pictures, so pictures 3 and 8 look alike on the right. The grey on
// the left is what tells them apart.
Rgb RightColor(int32_t index)
{
    const Rgb colors[] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}, {40, 200, 200}};
    return colors[index % 5];
}

// Fills a picture of three bytes a pixel, row by row without padding. The caller's buffer must
// hold 64 x 48 x 3 = 9216 bytes.
void DrawClipPicture(int32_t index, uint8_t* rgb)
{
    for (int32_t y = 0; y < kClipHeight; ++y)
        for (int32_t x = 0; x < kClipWidth; ++x)
        {
            const Rgb c = x < kClipWidth / 2 ? LeftColor(index) : RightColor(index);
            uint8_t* p = rgb + (static_cast<size_t>(y) * kClipWidth + x) * 3;
            p[0] = static_cast<uint8_t>(c.red);
            p[1] = static_cast<uint8_t>(c.green);
            p[2] = static_cast<uint8_t>(c.blue);
        }
}

// Writes count interleaved pairs, so the buffer needs 2 x count samples.
void MakeClipSound(uint64_t first, uint32_t count, int16_t* stereo)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // The time comes from the position in the whole clip, not in this block, so the sine runs
        // on without a jump when the sound is asked for in several pieces.
        const double t = static_cast<double>(first + i) / kSoundRate;
        stereo[i * 2] = static_cast<int16_t>(std::lround(kToneAmplitude * std::sin(2.0 * M_PI * 440.0 * t)));
        stereo[i * 2 + 1] = 0;
    }
}

// The clock override is a plain function without state of its own, so the time it returns has to
// live in a global. Tests move the movie's time by assigning to it.
double gClock = 0.0;
double TestClock()
{
    return gClock;
}

// Gives each test a GL context, a clock it sets by hand, an empty application folder and a mixer
// without a device. Time passes only when a test changes it, so the picture due at each draw is
// known in advance.
class GLMovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLTestContext::Acquire())
            GTEST_SKIP() << GLTestContext::FailureText();
        // The globals are handed over before the lines below change them.
        saved.Save(GLMovie::glMovie, videoTimer.clock, glBuffer.viewLeft, glBuffer.viewBottom, glBuffer.viewRight,
                   glBuffer.viewTop, mGLProperties.hasTextureRectangle);
        // The view becomes the test canvas, 256 x 256 by the sizes the tests expect, so view
        // coordinates and canvas pixels are the same.
        glBuffer.viewLeft = 0.0;
        glBuffer.viewBottom = 0.0;
        glBuffer.viewRight = GLCanvas::kSize;
        glBuffer.viewTop = GLCanvas::kSize;
        if (!mGLProperties.initialized)
            mGLProperties.Initialize();
        gClock = 100.0;
        platform::SetClockOverride(TestClock);
        // Folder names given to OpenMovie are then looked up inside the temporary folder, where
        // MakeClip writes.
        platform::SetApplicationFolderOverride(folder.Path());
        folder.MakeFolder("Data/Movies");
        ASSERT_TRUE(mixer.OpenNull(kSoundRate));
    }
    void TearDown() override
    {
        // Both overrides are global to the process and would otherwise reach tests outside this
        // fixture.
        platform::SetClockOverride(nullptr);
        platform::SetApplicationFolderOverride("");
    }

    std::string MakeClip(const char* name)
    {
        platform::MovieClipPlan plan;
        plan.width = kClipWidth;
        plan.height = kClipHeight;
        plan.picturesPerSecond = kClipRate;
        plan.pictureCount = kClipPictures;
        plan.soundRate = kSoundRate;
        std::string reason;
        const std::string path = folder.Join(std::string("Data/Movies/") + name);
        // A failed write is reported here but the path is still returned, so the test that called
        // goes on and fails again at the open.
        EXPECT_TRUE(platform::WriteMovieFile(path, plan, DrawClipPicture, MakeClipSound, &reason)) << reason;
        return path;
    }

    // Updates and draws the movie onto a fresh canvas; returns the canvas.
    std::vector<uint8_t> Frame(GLMovie& movie)
    {
        // Each call starts from a cleared canvas, so nothing of an earlier frame is left where the
        // movie does not draw.
        GLCanvas::Begin();
        EXPECT_TRUE(movie.UpdateCurrentMovie());
        EXPECT_TRUE(movie.DrawCurrentMovie());
        return GLCanvas::Read();
    }

    SavedGlobals saved;
    TempFolder folder;
    // The movies are local to the tests and are given this mixer's address. As a fixture member
    // the mixer outlives them.
    platform::Mixer mixer;
};

::testing::AssertionResult Near(const uint8_t* pixel, Rgb expected, double scale = 1.0, int tolerance = 8)
{
    // The scale stands for the movie's alpha over black. RightColor(9), (40, 200, 200), is
    // expected as (20, 100, 100) at half fade.
    const int want[3] = {static_cast<int>(std::lround(expected.red * scale)),
                         static_cast<int>(std::lround(expected.green * scale)),
                         static_cast<int>(std::lround(expected.blue * scale))};
    for (int i = 0; i < 3; ++i)
    {
        if (std::abs(pixel[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << int(pixel[0]) << ", " << int(pixel[1]) << ", "
                                                 << int(pixel[2]) << ") is not near (" << want[0] << ", " << want[1]
                                                 << ", " << want[2] << ")";
    }
    return ::testing::AssertionSuccess();
}

// Two clocks drive this test: gClock moves the movie's own time, and videoTimer.clock moves the
// fade. Holding one while changing the other keeps the two effects apart.
TEST_F(GLMovieTest, PicturesShowAtTheirTimesThenTheMovieFadesOutAndCloses)
{
    MakeClip("Clip.mov");
    for (const bool rectangle : {true, false})
    {
        SCOPED_TRACE(rectangle ? "rectangle texture" : "power-of-two texture");
        GLMovie movie;
        movie.UseMixer(&mixer);
        ASSERT_TRUE(movie.Initialize());
        // Set before the open, so that the whole pass runs in one texture mode.
        mGLProperties.hasTextureRectangle = rectangle ? 1 : 0;
        // The first pass leaves both clocks at the end of its fade, so they are put back for the
        // second.
        gClock = 100.0;
        videoTimer.clock = 5.0;
        ASSERT_TRUE(movie.OpenMovie("Data", "Movies", "Clip.mov"));
        EXPECT_EQ(movie.movieWidth, kClipWidth);
        EXPECT_EQ(movie.movieHeight, kClipHeight);
        // 64 x 48 fitted into 256 x 256: 256 x 192, centred.
        EXPECT_DOUBLE_EQ(movie.quadBottom, 32.0);
        EXPECT_DOUBLE_EQ(movie.quadTop, 224.0);
        ASSERT_TRUE(movie.StartCurrentMovie());

        // Sample the middle of each half, away from the edges where colours mix.
        struct Step
        {
            double seconds;  // movie time
            int32_t picture;
        };
        // The picture due is the last one whose time has come. 0.35 and 0.36 both show picture 3,
        // so it stays up between updates, and 0.71 goes straight to 7 without showing 4 to 6.
        for (const Step& step : {Step{0.0, 0}, Step{0.05, 0}, Step{0.35, 3}, Step{0.36, 3}, Step{0.71, 7}})
        {
            gClock = 100.0 + step.seconds;
            const std::vector<uint8_t> canvas = Frame(movie);
            // ShownTime is the picture's own time, not the clock's: 0.3 at a movie time of 0.35.
            EXPECT_NEAR(movie.Decoder().ShownTime(), step.picture / double(kClipRate), 1e-9) << step.seconds;
            // The left half covers canvas columns 0 to 127 and the right half 128 to 255, so 64
            // and 192 are their middles.
            EXPECT_TRUE(Near(GLCanvas::Pixel(canvas, 64, 128), LeftColor(step.picture))) << step.seconds;
            EXPECT_TRUE(Near(GLCanvas::Pixel(canvas, 192, 128), RightColor(step.picture))) << step.seconds;
            EXPECT_FALSE(movie.IsCurrentMovieDone());
        }
        // Nothing is drawn outside the fitted quad.
        const std::vector<uint8_t> last = Frame(movie);
        // Row 16 lies in the bar below the quad, which starts at 32. With tolerance 0 it must be
        // exactly black.
        EXPECT_TRUE(Near(GLCanvas::Pixel(last, 128, 16), {0, 0, 0}, 1.0, 0));

        // The end: done at the first draw after it, then a linear fade over a second.
        gClock = 101.0;
        Frame(movie);
        EXPECT_TRUE(movie.IsCurrentMovieDone());
        EXPECT_FALSE(movie.IsCurrentMovieFaded());
        // The fade starts from the video timer's clock, still 5.0, and not from the movie's clock.
        EXPECT_DOUBLE_EQ(movie.fadeStart, 5.0);
        videoTimer.clock = 5.5;
        Frame(movie);  // takes alpha 0.5 for the next draw
        EXPECT_DOUBLE_EQ(movie.alpha, 0.5);
        const std::vector<uint8_t> half = Frame(movie);
        // The last picture, 9, stays on screen through the fade. A draw uses the alpha found by
        // the one before it, which is why the half-faded picture shows only in this second frame.
        EXPECT_TRUE(Near(GLCanvas::Pixel(half, 192, 128), RightColor(9), 0.5));
        // One full second after fadeStart the alpha has run down and the movie counts as faded.
        videoTimer.clock = 6.0;
        Frame(movie);
        EXPECT_TRUE(movie.IsCurrentMovieFaded());

        // The name is kept in a local so that it can still be asked about after the close.
        const GLuint texture = movie.textureName;
        EXPECT_TRUE(glIsTexture(texture));
        LogCapture log;
        ASSERT_TRUE(movie.CloseMovie());
        // The texture goes with the movie.
        EXPECT_FALSE(glIsTexture(texture));
        EXPECT_EQ(movie.bufferAllocated, nullptr);
        // A second close is refused with a log line and does not release anything twice.
        EXPECT_FALSE(movie.CloseMovie());
        EXPECT_TRUE(log.Contains("The movie has not been initialized."));
    }
}

TEST_F(GLMovieTest, TheSoundPlaysThroughTheMixer)
{
    MakeClip("Clip.mov");
    GLMovie movie;
    movie.UseMixer(&mixer);
    // Opened without a call to Initialize, which OpenMovie accepts.
    ASSERT_TRUE(movie.OpenMovie("Data", "Movies", "Clip.mov"));
    EXPECT_TRUE(movie.Decoder().HasSound());
    // Opening queues no sound. The first frames reach the mixer at the start, so a movie opened
    // early stays silent.
    EXPECT_EQ(mixer.SongFramesQueued(), 0u);
    ASSERT_TRUE(movie.StartCurrentMovie());
    EXPECT_GT(mixer.SongFramesQueued(), 0u);
    // Half a second of output: the left side carries the tone, the right is silent.
    const std::vector<int16_t> heard = AudioProbe::Render(mixer, kSoundRate / 2);
    const std::vector<int16_t> left = AudioProbe::Side(heard, 0);
    // Frequency and loudness are allowed to differ a little from the source, as the tone has been
    // through the file's encoding and decoding.
    EXPECT_NEAR(AudioProbe::Frequency(left, kSoundRate), 440.0, 2.0);
    EXPECT_NEAR(AudioProbe::Peak(left), kToneAmplitude, 200.0);
    // The sides must not be swapped or mixed: the clip's right side is silent, and only a trace of
    // 2 is tolerated.
    EXPECT_LE(AudioProbe::Peak(AudioProbe::Side(heard, 1)), 2);
    // Stopping silences it; closing stops it for good.
    ASSERT_TRUE(movie.StopCurrentMovie());
    // Stopping drops what was already queued, so the sound ends at once instead of playing out the
    // buffer.
    EXPECT_EQ(mixer.SongFramesQueued(), 0u);
    EXPECT_EQ(AudioProbe::Peak(AudioProbe::Render(mixer, 1024)), 0);
    ASSERT_TRUE(movie.CloseMovie());
}

TEST_F(GLMovieTest, KeyPressFadeAndLoop)
{
    MakeClip("Clip.mov");
    GLMovie movie;
    movie.UseMixer(&mixer);
    ASSERT_TRUE(movie.OpenMovie("Data", "Movies", "Clip.mov"));
    ASSERT_TRUE(movie.StartCurrentMovie());
    videoTimer.clock = 2.0;
    // Fading can be started long before the movie's end. The movie then counts as done straight
    // away, while the alpha is still 1 and begins to fall from there.
    ASSERT_TRUE(movie.FadeCurrentMovie());
    EXPECT_TRUE(movie.IsCurrentMovieDone());
    EXPECT_DOUBLE_EQ(movie.alpha, 1.0);
    LogCapture log;
    // The refusal keeps a repeated key press from starting the fade over.
    EXPECT_FALSE(movie.FadeCurrentMovie());
    EXPECT_TRUE(log.Contains("The movie is already fading."));

    // A second open closes the first; with the loop flag the end rewinds.
    ASSERT_TRUE(movie.OpenMovie("Data", "Movies", "Clip.mov"));
    EXPECT_TRUE(log.Contains("There is an initialized movie already."));
    movie.loop = 1;
    // The start takes its time from the clock at this moment, so movie time is now gClock - 200.
    gClock = 200.0;
    ASSERT_TRUE(movie.StartCurrentMovie());
    // Movie time 1.05 is past the one-second end. With the loop flag set this rewinds instead of
    // marking the movie as done.
    gClock = 201.05;
    Frame(movie);
    EXPECT_FALSE(movie.IsCurrentMovieDone());
    gClock = 201.25;
    Frame(movie);
    // A quarter of a second past the end the picture for 0.2 is up, so movie time has begun again
    // from zero.
    EXPECT_NEAR(movie.Decoder().ShownTime(), 0.2, 1e-9);
    EXPECT_TRUE(movie.CloseMovie());
}

TEST_F(GLMovieTest, AMovieThatCannotBePlayedIsNoMovie)
{
    const std::string clip = TempFolder::ReadFile(MakeClip("Clip.mov"));
    folder.WriteFile("Data/Movies/Text.mov", "This is not a movie at all, only words.");
    folder.WriteFile("Data/Movies/Empty.mov", "");
    // The first third of a real clip gets past the opening and fails only while being prepared.
    // The words and the empty file already fail at the opening, hence the different log lines.
    folder.WriteFile("Data/Movies/Truncated.mov", clip.substr(0, clip.size() / 3));
    struct Case
    {
        const char* subfolder;
        const char* file;
        const char* logged;
    };
    const Case cases[] = {
        {"Films", "Clip.mov", "Could not initialize path to subdirectory \"Films\"."},
        {"Movies", "Missing.mov", "Could not find movie file \"Missing.mov\"."},
        {"Movies", "Text.mov", "trying to open the movie file."},
        {"Movies", "Empty.mov", "trying to open the movie file."},
        {"Movies", "Truncated.mov", "Could not prepare movie file \"Truncated.mov\"."},
        {"Movies", nullptr, "Movie file name was NULL."},
    };
    // One movie object goes through all the cases, so each refusal must also leave it fit for the
    // next open.
    GLMovie movie;
    movie.UseMixer(&mixer);
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(movie.OpenMovie("Data", c.subfolder, c.file)) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << log.Content();
        EXPECT_EQ(movie.movieOpen, 0);
        // Nothing of a half-prepared movie is kept.
        EXPECT_EQ(movie.textureName, 0u);
        // The truncated file is refused late in the open. The texture, the buffer and the decoder
        // must all be gone by then, not only the open flag.
        EXPECT_EQ(movie.bufferAllocated, nullptr);
        EXPECT_FALSE(movie.Decoder().IsOpen());
        EXPECT_FALSE(movie.DrawCurrentMovie());
    }
}

TEST_F(GLMovieTest, TheAreaIsTakenOnceAndATargetRectangleIsFittedAndDrawnInto)
{
    MakeClip("Clip.mov");
    GLMovie movie;
    movie.UseMixer(&mixer);
    ASSERT_TRUE(movie.Initialize());
    // The view is changed after the first Initialize. The refused second call must not pick up the
    // new value, so areaRight stays at the canvas size.
    glBuffer.viewRight = 2048.0;
    LogCapture log;
    EXPECT_FALSE(movie.Initialize());
    EXPECT_TRUE(log.Contains("The OpenGL movie has already been initialized."));
    EXPECT_DOUBLE_EQ(movie.areaRight, GLCanvas::kSize);

    // The target is filled in before the open because the open fits the movie into it and writes
    // the result back to the same fields.
    movie.useTarget = 1;
    movie.targetLeft = 0.0;
    movie.targetBottom = 0.0;
    movie.targetRight = 100.0;
    movie.targetTop = 100.0;
    ASSERT_TRUE(movie.OpenMovie("Data", "Movies", "Clip.mov"));
    // 64 x 48 in a box of 100 x 100 becomes 100 x 75, which leaves (100 - 75) / 2 = 12.5 below and
    // above.
    EXPECT_DOUBLE_EQ(movie.targetBottom, 12.5);
    EXPECT_DOUBLE_EQ(movie.targetTop, 87.5);
    ASSERT_TRUE(movie.StartCurrentMovie());
    const std::vector<uint8_t> canvas = Frame(movie);
    EXPECT_TRUE(Near(GLCanvas::Pixel(canvas, 25, 50), LeftColor(0)));
    EXPECT_TRUE(Near(GLCanvas::Pixel(canvas, 75, 50), RightColor(0)));
    // x = 150 is inside the view but right of the target, and (50, 95) is in the target as first
    // given but above the fitted top of 87.5. Both must stay black.
    EXPECT_TRUE(Near(GLCanvas::Pixel(canvas, 150, 50), {0, 0, 0}, 1.0, 0));
    EXPECT_TRUE(Near(GLCanvas::Pixel(canvas, 50, 95), {0, 0, 0}, 1.0, 0));
    EXPECT_TRUE(movie.CloseMovie());
}

TEST_F(GLMovieTest, AMovieDamagedInTheMiddlePlaysToItsEnd)
{
    // Every seventh byte between a tenth and eight tenths of the file is altered. The size stays
    // the same, so the positions of everything else in the file still hold.
    std::string clip = TempFolder::ReadFile(MakeClip("Clip.mov"));
    // Scribble over the middle of the media data, away from the header and index.
    for (size_t i = clip.size() / 10; i < clip.size() * 8 / 10; i += 7)
        clip[i] = static_cast<char>(clip[i] ^ 0x5a);
    folder.WriteFile("Data/Movies/Damaged.mov", clip);
    GLMovie movie;
    movie.UseMixer(&mixer);
    ASSERT_TRUE(movie.OpenMovie("Data", "Movies", "Damaged.mov"));
    ASSERT_TRUE(movie.StartCurrentMovie());
    // Steps of a tenth of a second run up to 1.2, past the one-second end. The upper limit ends
    // the loop even if the movie never reports that it is done.
    for (int step = 0; step <= 12 && !movie.IsCurrentMovieDone(); ++step)
    {
        gClock = 100.0 + step * 0.1;
        GLCanvas::Begin();
        // Frame is not used here because it expects the update to succeed. A failed update is
        // accepted, but drawing must still work.
        movie.UpdateCurrentMovie();  // may report the damage
        EXPECT_TRUE(movie.DrawCurrentMovie());
    }
    EXPECT_TRUE(movie.IsCurrentMovieDone());
    EXPECT_TRUE(movie.CloseMovie());
}

TEST_F(GLMovieTest, TheStartupMovieOfTheDataFolderPlays)
{
    // Removing the override makes the open look in the real application folder instead of the
    // temporary one.
    platform::SetApplicationFolderOverride("");
    GLMovie movie;
    movie.UseMixer(&mixer);
    ASSERT_TRUE(movie.OpenMovie("Orvex Saltra Data", "Movies", "Startup.mov"));
    EXPECT_EQ(movie.movieWidth, 320);
    EXPECT_EQ(movie.movieHeight, 240);
    EXPECT_NEAR(movie.Decoder().Duration(), 3.0, 0.01);
    EXPECT_TRUE(movie.Decoder().HasSound());
    ASSERT_TRUE(movie.StartCurrentMovie());
    // The movie was started at 100, so this is 1.5 seconds in, halfway through its three.
    gClock = 101.5;
    const std::vector<uint8_t> canvas = Frame(movie);
    EXPECT_TRUE(GLCanvas::WritePNG("startup-movie-frame.png", canvas, GLCanvas::kSize, GLCanvas::kSize));
    // Dusk sky above, the dark ridge below, black bars outside the quad.
    EXPECT_GT(GLCanvas::Pixel(canvas, 20, 200)[2], 60);
    EXPECT_LT(GLCanvas::Pixel(canvas, 20, 36)[2], 50);
    EXPECT_TRUE(Near(GLCanvas::Pixel(canvas, 128, 10), {0, 0, 0}, 1.0, 0));
    EXPECT_TRUE(movie.CloseMovie());
}

} // namespace
