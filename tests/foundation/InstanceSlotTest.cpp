// The one-instance pointer a manager keeps with an InstanceSlot, and the
// binding of several managers by class name with ObtainSingletons.
#include "InstanceSlot.h"

#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "SingletonLookup.h"

namespace {

struct Held
{
    // The slot is given this static pointer and its own object, so making and destroying a Held is
    // all that moves the pointer in the test.
    static Held* current;
    InstanceSlot<Held> slot{current, this};
};
Held* Held::current = nullptr;

TEST(InstanceSlot, ThePointerNamesTheLatestInstanceAndNoneOnceItIsGone)
{
    ASSERT_EQ(Held::current, nullptr);
    auto first = std::make_unique<Held>();
    EXPECT_EQ(Held::current, first.get());
    {
        Held second;
        EXPECT_EQ(Held::current, &second);
        // The earlier one going leaves the pointer with the later one.
        first.reset();
        EXPECT_EQ(Held::current, &second);
    }
    // The first instance went before the second, so the pointer does not fall back to it.
    EXPECT_EQ(Held::current, nullptr);
}

// Empty types are enough here, as only addresses are compared.
struct Sound
{
};
struct Sprite
{
};

TEST(ObtainSingletons, TheFirstMissingOneIsNamedAndTheRestAreNotTaken)
{
    LogCapture log;
    Sound sound;
    Sprite* missing = nullptr;
    Sound other;
    Sprite sprite;
    Sound* first = nullptr;
    // Set beforehand so the outcomes show: second must be overwritten with null, while third must
    // keep its old value because the binding stops at the missing one.
    Sprite* second = &sprite;
    Sound* third = &other;
    EXPECT_FALSE(ObtainSingletons(NamedSingleton{first, &sound, "SoundManager"},
                                  NamedSingleton{second, missing, "SpriteManager"},
                                  NamedSingleton{third, &sound, "ThirdManager"}));
    EXPECT_EQ(first, &sound);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(third, &other);
    EXPECT_TRUE(log.Contains("The SpriteManager singleton pointer could not be obtained."));
    EXPECT_FALSE(log.Contains("SoundManager"));
    EXPECT_FALSE(log.Contains("ThirdManager"));

    EXPECT_TRUE(ObtainSingletons(NamedSingleton{first, &other, "SoundManager"},
                                 NamedSingleton{third, &sound, "ThirdManager"}));
    EXPECT_EQ(first, &other);
    EXPECT_EQ(third, &sound);
    // The log still holds the first call's message; a count of one shows the successful call added
    // none.
    EXPECT_EQ(log.Count("could not be obtained"), 1u);
}

} // namespace
