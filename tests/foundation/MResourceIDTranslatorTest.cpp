#include "MResourceIDTranslator.h"
#include "ResourceContainerLayout.h"

#include <gtest/gtest.h>


namespace {

constexpr uint32_t kSPRT = FourCharCode("SPRT");
constexpr uint32_t kEXPL = FourCharCode("EXPL");

TEST(MResourceIDTranslator, RegistersItselfWhileAlive)
{
    {
        MResourceIDTranslator translator;
        EXPECT_EQ(MResourceIDTranslator::resourceIDTranslator, &translator);
    }
    EXPECT_EQ(MResourceIDTranslator::resourceIDTranslator, nullptr);
}

TEST(MResourceIDTranslator, TranslatesPerTypeFirstMatchWins)
{
    MResourceIDTranslator translator;
    EXPECT_EQ(translator.GetTranslatedResourceID(kSPRT, 1000), 1000u);
    ASSERT_TRUE(translator.AddNewTranslation(kSPRT, 1000, 2000));
    ASSERT_TRUE(translator.AddNewTranslation(kSPRT, 1000, 3000));
    EXPECT_EQ(translator.GetTranslatedResourceID(kSPRT, 1000), 2000u);
    EXPECT_EQ(translator.GetTranslatedResourceID(kEXPL, 1000), 1000u);
    EXPECT_EQ(translator.GetTranslatedResourceID(kSPRT, 1001), 1001u);
}

TEST(MResourceIDTranslator, GrowsInBlocksAndKeepsTranslations)
{
    MResourceIDTranslator translator;
    ASSERT_TRUE(translator.AddNewTranslation(kSPRT, 0, 100000));
    EXPECT_EQ(translator.Capacity(), 1024u);
    for (uint32_t i = 1; i < 1025; ++i)
        ASSERT_TRUE(translator.AddNewTranslation(kSPRT, i, 100000 + i));
    EXPECT_EQ(translator.Capacity(), 2048u);
    EXPECT_EQ(translator.Count(), 1025u);
    for (uint32_t i = 0; i < 1025; ++i)
        ASSERT_EQ(translator.GetTranslatedResourceID(kSPRT, i), 100000 + i);
}

TEST(MResourceIDTranslator, ClearForgetsButKeepsMemory)
{
    MResourceIDTranslator translator;
    for (uint32_t i = 0; i < 10; ++i)
        ASSERT_TRUE(translator.AddNewTranslation(kSPRT, i, i + 50));
    translator.Clear();
    EXPECT_EQ(translator.Count(), 0u);
    EXPECT_EQ(translator.GetTranslatedResourceID(kSPRT, 3), 3u);
    for (uint32_t i = 0; i < 1024; ++i)
        ASSERT_TRUE(translator.AddNewTranslation(kEXPL, i, i + 7));
    EXPECT_EQ(translator.Capacity(), 1024u);
    EXPECT_EQ(translator.GetTranslatedResourceID(kEXPL, 1023), 1030u);
}

} // namespace
