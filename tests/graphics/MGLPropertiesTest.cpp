/*
 * Checks how the OpenGL properties object turns driver strings into a short version, extension
 * flags and a texture unit count. Two tests pass the strings in by hand and need no context; the
 * other two go through the current context, one with it released and one with it acquired. An
 * object takes its strings once, so each scenario starts from a fresh one.
 */
#include "MGLProperties.h"

#include "GLTestContext.h"
#include "LogCapture.h"
#include "SavedGlobals.h"

#include <gtest/gtest.h>

namespace {

// Every properties object makes itself the process's one when made: the
// program's own is put back after each test, however the test ends.
class MGLPropertiesTest : public ::testing::Test
{
protected:
    SavedGlobals saved{MGLProperties::mGLProperties};
};

TEST_F(MGLPropertiesTest, VersionAndExtensionFlagsFromTheStrings)
{
    struct Case
    {
        const char* version;
        const char* shortVersion;
    };
    // The short version ends at the first blank, so "1.5 ATI-1.4.18" gives "1.5". A blank in first
    // place cuts nothing and the whole text stays, while a null version gives an empty string.
    const Case cases[] = {
        {"1.5 ATI-1.4.18", "1.5"},
        {"4.5", "4.5"},
        {" 2.1 leading blank", " 2.1 leading blank"},
        {nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version != nullptr ? c.version : "(none)");
        MGLProperties properties;
        ASSERT_TRUE(properties.InitializeFromStrings("Vendor", "Renderer", c.version,
                                                     "GL_EXT_texture_rectangle_plus GL_ARB_multitexture", 4));
        EXPECT_STREQ(properties.shortVersionString.Data(), c.shortVersion);
        EXPECT_EQ(properties.hasMultitexture, 1);
        EXPECT_EQ(properties.multitextureUnits, 4);
        // Plain substring search: a longer name counts for a shorter one.
        EXPECT_EQ(properties.hasTextureRectangle, 1);
        EXPECT_EQ(properties.hasTextureEdgeClamp, 0);
        EXPECT_EQ(properties.hasClientStorage, 0);
        // A mere prefix of GL_ARB_multitexture is found too, but the empty name is refused
        // although a plain substring search would match it anywhere.
        EXPECT_TRUE(properties.IsExtensionSupported("GL_ARB_multi"));
        EXPECT_FALSE(properties.IsExtensionSupported("GL_APPLE_client_storage"));
        EXPECT_FALSE(properties.IsExtensionSupported(""));
    }
}

TEST_F(MGLPropertiesTest, MissingStringsGiveEmptyStringsAndNoFlags)
{
    MGLProperties properties;
    // Null strings still count as a successful initialization, which is why the second call below
    // is refused.
    ASSERT_TRUE(properties.InitializeFromStrings(nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(properties.vendorString.Length(), 0);
    EXPECT_EQ(properties.extensionsString.Length(), 0);
    EXPECT_EQ(properties.hasMultitexture, 0);
    LogCapture log;
    EXPECT_FALSE(properties.InitializeFromStrings("a", "b", "c", "d", 0));
    EXPECT_TRUE(log.Contains("The OpenGL properties object has already been initialized."));
}

TEST_F(MGLPropertiesTest, WithoutAContextNothingIsRecorded)
{
    MGLProperties properties;
    // An earlier test may have left its context current, and Initialize would then find one to
    // read.
    ASSERT_TRUE(GLTestContext::Release()) << "another context is current in this process";
    EXPECT_FALSE(properties.Initialize());
    EXPECT_EQ(properties.initialized, 0);
}

TEST_F(MGLPropertiesTest, ReadsTheCurrentContextOnFirstQuery)
{
    if (!GLTestContext::Acquire())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    MGLProperties properties;
    EXPECT_EQ(properties.initialized, 0);
    // Asking before Initialize initialises first.
    const bool multitexture = properties.IsExtensionSupported("GL_ARB_multitexture");
    EXPECT_EQ(properties.initialized, 1);
    EXPECT_GT(properties.vendorString.Length(), 0);
    EXPECT_GT(properties.fullVersionString.Length(), 0);
    EXPECT_GT(properties.extensionsString.Length(), 0);
    // The driver decides whether the extension exists, so the answer is compared with the flag and
    // not with a fixed value.
    EXPECT_EQ(multitexture, properties.hasMultitexture != 0);
    if (properties.hasMultitexture)
    {
        EXPECT_GE(properties.multitextureUnits, 1);
    }
    // The query above has already initialized the object, so an explicit call now comes too late.
    EXPECT_FALSE(properties.Initialize());
}

} // namespace
