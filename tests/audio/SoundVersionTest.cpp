// The version check of the two sound players: a four-byte version against a
// wanted major, minor and bug-fix number, and the sound output's own
// version as the players' availability check takes it.
#include <gtest/gtest.h>

#include "PlatformAudioVersion.h"
#include "PlatformMixer.h"
#include "SavedGlobals.h"
#include "SoundEffects.h"
#include "SoundLoops.h"

namespace {

struct VersionCase
{
    platform::NumVersion version;
    uint8_t major, minor, revision;
    bool atLeast;
};

constexpr VersionCase kCases[] = {
    // The same version.
    {{3, 0x00, platform::kFinalStage, 0}, 3, 0, 0, true},
    {{3, 0x25, platform::kFinalStage, 0}, 3, 2, 5, true},
    {{15, 0xFF, 0, 0}, 15, 15, 15, true},
    // The major number decides first, whatever follows it.
    {{4, 0x00, 0, 0}, 3, 9, 9, true},
    {{2, 0x99, platform::kFinalStage, 0}, 3, 0, 0, false},
    {{2, 0xFF, 0, 0}, 3, 0, 1, false},
    // Then the minor number, whatever the bug-fix numbers are.
    {{3, 0x20, 0, 0}, 3, 1, 5, true},
    {{3, 0x1F, 0, 0}, 3, 2, 0, false},
    {{3, 0x00, 0, 0}, 3, 5, 1, false},
    // Then the bug-fix number.
    {{3, 0x24, 0, 0}, 3, 2, 5, false},
    {{3, 0x26, 0, 0}, 3, 2, 5, true},
    {{3, 0x20, 0, 0}, 3, 2, 1, false},
    // A minor number that does not fit four bits is never reached.
    {{3, 0xFF, 0, 0}, 3, 16, 0, false},
    // The stage and the pre-release number take no part.
    {{3, 0x10, 0x20, 9}, 3, 1, 0, true},
};

TEST(SoundVersion, BothPlayersCompareMajorThenMinorThenBugFix)
{
    for (const VersionCase& c : kCases)
    {
        const auto& v = c.version;
        EXPECT_EQ(SoundEffects::CheckVersionNumber(v, c.major, c.minor, c.revision), c.atLeast)
            << int(v.majorRev) << "." << (v.minorAndBugRev >> 4) << "." << (v.minorAndBugRev & 15) << " against "
            << int(c.major) << "." << int(c.minor) << "." << int(c.revision);
        EXPECT_EQ(SoundLoops::CheckVersionNumber(v, c.major, c.minor, c.revision), c.atLeast)
            << int(v.majorRev) << "." << (v.minorAndBugRev >> 4) << "." << (v.minorAndBugRev & 15) << " against "
            << int(c.major) << "." << int(c.minor) << "." << int(c.revision);
    }
}

// The output is of the version the players are written for; the effect
// player also wants it open.
TEST(SoundVersion, TheOutputIsOfMajorVersionThree)
{
    EXPECT_TRUE(SoundEffects::CheckVersionNumber(platform::kAudioVersion, 3, 0, 0));
    EXPECT_FALSE(SoundEffects::CheckVersionNumber(platform::kAudioVersion, 4, 0, 0));

    // The players made here register themselves; the program's are put back after.
    SavedGlobals saved(SoundLoops::soundLoops, SoundEffects::soundEffects);
    SoundLoops loops;
    loops.CheckNewSoundManagerAvailability();
    EXPECT_EQ(loops.newSoundManagerAvailable, 1);

    platform::Mixer mixer;
    SoundEffects effects;
    effects.mixer = &mixer;
    effects.CheckNewSoundManagerAvailability();
    EXPECT_FALSE(effects.newSoundManagerAvailable) << "a closed output";
    ASSERT_TRUE(mixer.OpenNull());
    effects.CheckNewSoundManagerAvailability();
    EXPECT_TRUE(effects.newSoundManagerAvailable);
    mixer.Close();
}

} // namespace
