#include "MResourceIDTranslator.h"
#include "ResourceContainerLayout.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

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

// Thousands of translations with repeated pairs, through several growths of
// the table and a Clear: every answer is the one a walk over the entries in
// order would give.
TEST(MResourceIDTranslator, AnswersMatchAWalkOverTheEntries)
{
    struct Entry
    {
        uint32_t type, oldID, newID;
    };
    const auto walk = [](const std::vector<Entry>& entries, uint32_t type, uint32_t oldID) {
        for (const Entry& e : entries)
            if (e.type == type && e.oldID == oldID)
                return e.newID;
        return oldID;
    };
    const uint32_t typesUsed[] = {kSPRT, kEXPL, 0u, 0xFFFFFFFFu};
    MResourceIDTranslator translator;
    std::mt19937 random(99);
    for (int round = 0; round < 2; ++round)
    {
        std::vector<Entry> entries;
        for (uint32_t i = 0; i < 6000; ++i)
        {
            const Entry e{typesUsed[random() % 4], static_cast<uint32_t>(random() % 3000), 50000 + i};
            ASSERT_TRUE(translator.AddNewTranslation(e.type, e.oldID, e.newID));
            entries.push_back(e);
        }
        for (uint32_t type : typesUsed)
            for (uint32_t oldID = 0; oldID < 3100; oldID += 7)
                ASSERT_EQ(translator.GetTranslatedResourceID(type, oldID), walk(entries, type, oldID))
                    << round << " " << type << " " << oldID;
        translator.Clear();
        EXPECT_EQ(translator.GetTranslatedResourceID(entries[0].type, entries[0].oldID), entries[0].oldID);
    }
    EXPECT_EQ(translator.Capacity(), 6144u);
}

} // namespace
