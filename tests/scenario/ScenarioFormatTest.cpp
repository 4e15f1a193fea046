// The scenario identity's formatted texts: dates, the creation period, the
// edit count, the starting money and the distance scale, and where the file is.
#include <gtest/gtest.h>

#include <string>

#include "MPath.h"
#include "Scenario.h"
#include "TempFolder.h"

namespace {

using Date = Scenario::ScenarioDate;

// The fixture gives each test its own identity to fill field by field. TearDown points the global
// at the shared scenario object again while identity is still alive, so that later tests cannot
// meet a pointer to a destroyed member.
class ScenarioFormatTest : public ::testing::Test
{
protected:
    void TearDown() override { Scenario::scenario = &scenario; }
    Scenario identity;
};

TEST_F(ScenarioFormatTest, DatesHaveFourDigitYearsAndTwoDigitFields)
{
    identity.creationDate = Date{2006, 3, 4, 5, 6, 7};
    identity.modificationDate = Date{2024, 12, 31, 23, 59, 58};
    EXPECT_STREQ(identity.GetCreationDate().Data(), "2006/03/04 05:06:07");
    EXPECT_STREQ(identity.GetModificationDate().Data(), "2024/12/31 23:59:58");
    // A short year is padded with a blank to four places, while the other fields are padded with a
    // zero: 987 gives " 987/01/02".
    const Date early{987, 1, 2, 0, 0, 0};
    EXPECT_STREQ(identity.FormatDateString(&early).Data(), " 987/01/02 00:00:00");
    // A null date gives an empty text.
    EXPECT_STREQ(identity.FormatDateString(nullptr).Data(), "");
}

TEST_F(ScenarioFormatTest, EachTextStaysValidAfterTheNextCall)
{
    identity.creationDate = Date{2006, 3, 4, 5, 6, 7};
    identity.numberEdits = 12;
    // Both texts are kept across the second call, which overwrites formatBuffer with "12". A
    // result that only pointed into that buffer would now show "12" for the date as well.
    const MString date = identity.GetCreationDate();
    const MString edits = identity.GetNumberEditsString();
    EXPECT_STREQ(date.Data(), "2006/03/04 05:06:07");
    EXPECT_STREQ(edits.Data(), "12");
    EXPECT_STREQ(identity.formatBuffer.Data(), "12");
}

TEST_F(ScenarioFormatTest, CreationPeriodInDays)
{
    // The period is the time between the two dates in days with one decimal: a day and twelve
    // hours make 1.5. The hundred years from 1904 hold 25 leap days, 2000 included, so 100 * 365 +
    // 25 = 36525.
    const struct
    {
        Date created, modified;
        const char* text;
    } cases[] = {
        {{2020, 1, 1, 0, 0, 0}, {2020, 1, 2, 12, 0, 0}, "1.5 days"},
        {{2020, 1, 1, 0, 0, 0}, {2020, 1, 1, 0, 0, 0}, "0.0 days"},
        {{2020, 2, 28, 0, 0, 0}, {2020, 3, 1, 0, 0, 0}, "2.0 days"},   // a leap year
        {{2021, 2, 28, 0, 0, 0}, {2021, 3, 1, 0, 0, 0}, "1.0 days"},   // and a common one
        {{2023, 12, 31, 18, 0, 0}, {2024, 1, 1, 6, 0, 0}, "0.5 days"}, // over the year's end
        {{1904, 1, 1, 0, 0, 0}, {2004, 1, 1, 0, 0, 0}, "36525.0 days"},
        {{2020, 1, 2, 0, 0, 0}, {2020, 1, 1, 0, 0, 0}, "-1.0 days"},  // modified before created
        {{2020, 13, 1, 0, 0, 0}, {2021, 1, 2, 0, 0, 0}, "1.0 days"},  // month 13 is next January
    };
    for (const auto& c : cases)
    {
        identity.creationDate = c.created;
        identity.modificationDate = c.modified;
        EXPECT_STREQ(identity.GetCreationPeriod().Data(), c.text) << c.text;
    }
}

TEST_F(ScenarioFormatTest, NumbersAndUnits)
{
    // The count lies above 2147483647, so formatting it as a signed 32-bit number would show a
    // negative one.
    identity.numberEdits = 4000000000u;
    identity.startingMoney = 0;
    identity.distanceUnitScale = 256.0;
    EXPECT_STREQ(identity.GetNumberEditsString().Data(), "4000000000");
    EXPECT_STREQ(identity.GetScenarioStartingMoneyString().Data(), "0");
    EXPECT_STREQ(identity.GetScenarioDistanceUnitScaleString().Data(), "256.00");
    // 0.125 is exact in binary and lies halfway between two results; the tie goes to the even
    // digit, 0.12.
    identity.distanceUnitScale = 0.125;
    EXPECT_STREQ(identity.GetScenarioDistanceUnitScaleString().Data(), "0.12");
    // 1e300 has 301 digits before the point; with the point and two decimals that makes 304
    // characters, which must not be cut.
    identity.distanceUnitScale = 1e300;
    EXPECT_EQ(std::string(identity.GetScenarioDistanceUnitScaleString().Data()).size(), 304u);
}

TEST_F(ScenarioFormatTest, PathAndFileNameAndModificationDate)
{
    TempFolder temporary;
    MPath folder;
    FSRef reference{temporary.Path()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
    // An empty file name is replaced by the default name, while the folder is taken over as given.
    identity.SetScenarioPathAndFileName(folder, MString());
    EXPECT_STREQ(identity.fileName.Data(), "Untitled.orvx");
    EXPECT_TRUE(identity.path.IsInitialized());
    EXPECT_EQ(identity.path.Location(), folder.Location());
    identity.SetScenarioPathAndFileName(folder, MString("Campaign.orvx"));
    EXPECT_STREQ(identity.fileName.Data(), "Campaign.orvx");

    identity.creationDate = Date{2001, 1, 1, 0, 0, 0};
    identity.numberEdits = 3;
    // The modification date comes from the clock, so only a lower bound on its year can be
    // checked. The creation date and the edit count must stay as they were set.
    identity.SetModificationDate();
    EXPECT_GE(identity.modificationDate.year, 2024);
    EXPECT_EQ(identity.creationDate.year, 2001);
    EXPECT_EQ(identity.numberEdits, 3u);
}

} // namespace
