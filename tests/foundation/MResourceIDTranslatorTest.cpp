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
// order would give. The old IDs come close together (each type kept in an
// array), spread far apart (kept in the hash table), and at both ends of the ID
// space.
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
    struct Spread
    {
        const char* name;
        uint32_t (*oldID)(uint32_t drawn, uint32_t i);
    };
    const Spread spreads[] = {
        {"close", [](uint32_t drawn, uint32_t) { return drawn; }},
        {"far apart", [](uint32_t drawn, uint32_t) { return drawn * 104729u; }},
        {"ends of the ID space", [](uint32_t drawn, uint32_t) { return drawn % 2 != 0 ? drawn : 0xFFFFFFFFu - drawn; }},
    };
    const uint32_t typesUsed[] = {kSPRT, kEXPL, 0u, 0xFFFFFFFFu};
    for (const Spread& spread : spreads)
    {
        MResourceIDTranslator translator;
        std::mt19937 random(99);
        std::vector<uint32_t> asked;
        for (int round = 0; round < 2; ++round)
        {
            std::vector<Entry> entries;
            for (uint32_t i = 0; i < 6000; ++i)
            {
                const Entry e{typesUsed[random() % 4], spread.oldID(static_cast<uint32_t>(random() % 3000), i),
                              50000 + i};
                ASSERT_TRUE(translator.AddNewTranslation(e.type, e.oldID, e.newID)) << spread.name;
                entries.push_back(e);
            }
            for (uint32_t type : typesUsed)
                for (uint32_t drawn = 0; drawn < 3100; drawn += 7)
                {
                    const uint32_t oldID = spread.oldID(drawn, drawn % 80);
                    ASSERT_EQ(translator.GetTranslatedResourceID(type, oldID), walk(entries, type, oldID))
                        << spread.name << " " << round << " " << type << " " << oldID;
                }
            translator.Clear();
            EXPECT_EQ(translator.GetTranslatedResourceID(entries[0].type, entries[0].oldID), entries[0].oldID);
        }
        EXPECT_EQ(translator.Capacity(), 6144u);
    }
}

// A run whose two ends come first (kept in the hash table) and whose middle
// fills in later (back in an array): every ID keeps its first translation.
TEST(MResourceIDTranslator, RunFilledInAfterItsEndsKeepsFirstTranslations)
{
    // Wider than the longest array kept whatever the number of translations.
    constexpr uint32_t kEnd = 400000;
    MResourceIDTranslator translator;
    ASSERT_TRUE(translator.AddNewTranslation(kSPRT, 0, 7));
    ASSERT_TRUE(translator.AddNewTranslation(kSPRT, kEnd, kEnd + 7));
    ASSERT_TRUE(translator.AddNewTranslation(kSPRT, 5, 1));
    for (uint32_t id = 1; id < kEnd; ++id)
        ASSERT_TRUE(translator.AddNewTranslation(kSPRT, id, id + 7));
    // Once a third of the run is in, it is dense again; a later translation of an early pair is ignored.
    ASSERT_TRUE(translator.AddNewTranslation(kSPRT, 0, 99));
    ASSERT_TRUE(translator.AddNewTranslation(kSPRT, kEnd + 1, 3));
    for (uint32_t id = 0; id <= kEnd; ++id)
        ASSERT_EQ(translator.GetTranslatedResourceID(kSPRT, id), id == 5 ? 1u : id + 7) << id;
    EXPECT_EQ(translator.GetTranslatedResourceID(kSPRT, kEnd + 1), 3u);
    EXPECT_EQ(translator.GetTranslatedResourceID(kSPRT, kEnd + 2), kEnd + 2);
    EXPECT_EQ(translator.GetTranslatedResourceID(kEXPL, 9), 9u);
}

} // namespace
