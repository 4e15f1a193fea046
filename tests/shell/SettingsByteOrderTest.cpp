// The settings records as a big-endian machine stores them, written by hand
// from their documented layouts: the pilots and their control sets and the
// general user preferences come out of the pilots' reader in host order,
// field by field; the settings records, which the program keeps in its own
// order and never converts, come out of the record reader with conversion
// asked for, so their field tables must name every number.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "General.h"
#include "StoredRecordCheck.h"
#include "MFile.h"
#include "MResource.h"
#include "ThumbnailManager.h"
#include "UserInfoFixture.h"

namespace {

using K = stored_record::Kind;
using Stored = stored_record::StoredRecord;

constexpr bool kForeignHost = ResourceLayout::HostByteOrder() != ResourceLayout::kBigEndian;

constexpr uint32_t kPilotSize = 97536;
constexpr uint32_t kKeyboardSets = 396, kKeyboardSetSize = 5060, kKeyDefinitionSize = 400;
constexpr uint32_t kDeviceSets = 40884, kDeviceSetSize = 5828, kDeviceDefinitionSize = 464;

constexpr uint32_t kPhoto = 10007;

// A pilot with seven sets of each kind in use, with a photo the picture
// store holds (one it does not hold would be dropped). The counts and the
// indexes lie below what the reader cuts them to, so that one left
// unconverted comes out cut. The reader clears the runtime words of the
// device definitions.
Stored PilotRecord()
{
    std::vector<stored_record::Field> layout = {{0, 1, K::Flag, "active"}, {4, 256, K::Text, "name"},
                                                {260, 1, K::Word, "character"}, {264, 23, K::Word, "counters 1 to 23"},
                                                {356, 7, K::Word, "creationDate"}, {384, 1, K::Word, "reserved"},
                                                {388, 2, K::Word, "currentKeyboardSet, numberKeyboardSets"}};
    for (uint32_t s = 0; s < 8; ++s)
    {
        const uint32_t set = kKeyboardSets + s * kKeyboardSetSize;
        layout.insert(layout.end(),
                      {{set, 1, K::Flag, "keyboard set active"}, {set + 4, 256, K::Text, "keyboard set name"}});
        for (uint32_t k = 0; k < 12; ++k)
        {
            const uint32_t at = set + 260 + k * kKeyDefinitionSize;
            layout.insert(layout.end(), {{at, 1, K::Flag, "key defined"},
                                         {at + 4, 3, K::Word, "key command, keyCode, characterCode"},
                                         {at + 16, 256, K::Text, "keyName"}, {at + 272, 128, K::Text, "key reserved"}});
        }
    }
    layout.push_back({40876, 2, K::Word, "currentDeviceSet, numberDeviceSets"});
    for (uint32_t s = 0; s < 8; ++s)
    {
        const uint32_t set = kDeviceSets + s * kDeviceSetSize;
        layout.insert(layout.end(),
                      {{set, 1, K::Flag, "device set active"}, {set + 4, 256, K::Text, "device set name"}});
        for (uint32_t k = 0; k < 12; ++k)
        {
            const uint32_t at = set + 260 + k * kDeviceDefinitionSize;
            layout.insert(layout.end(),
                          {{at, 1, K::Flag, "assigned"},
                           {at + 4, 11, K::Word,
                            "reserved, analog, direction, vendorID, productID, locationID, deviceUsage, "
                            "deviceUsagePage, elementUsage, elementUsagePage, elementCookie"},
                           {at + 48, 256, K::Text, "elementName"}, {at + 304, 3, K::Word, "resolved, device, element"},
                           {at + 316, 5, K::Word, "threshold, offValue, onValue, calibrationMin, calibrationMax"},
                           {at + 336, 128, K::Text, "device definition reserved"}});
        }
    }
    layout.insert(layout.end(), {{87508, 5, K::Word, "counters 24 to 28"}, {87528, 1, K::Word, "thumbnailID"},
                                 {87532, 1, K::Word, "identitySize"}, {87536, 10000, K::Text, "identity"}});
    Stored r(kPilotSize, layout);
    // Inside what the reader keeps: a character of 0-7, sets of each kind
    // with an index inside them, an identity within its field, names of up
    // to 32 characters and terminated texts.
    r.Text(4, "Ada").Word(260, 5).Word(388, 3).Word(392, 7).Word(40876, 2).Word(40880, 7);
    r.Word(87528, kPhoto).Word(87532, 5);
    for (uint32_t s = 0; s < 8; ++s)
    {
        r.Text(kKeyboardSets + s * kKeyboardSetSize + 4, "Keys " + std::to_string(s));
        r.Text(kDeviceSets + s * kDeviceSetSize + 4, "Pad " + std::to_string(s));
        for (uint32_t k = 0; k < 12; ++k)
        {
            r.Text(kKeyboardSets + s * kKeyboardSetSize + 260 + k * kKeyDefinitionSize + 16, "Key");
            const uint32_t at = kDeviceSets + s * kDeviceSetSize + 260 + k * kDeviceDefinitionSize;
            r.Text(at + 48, "Button");
            for (uint32_t runtime = 304; runtime <= 312; runtime += 4)
                r.ExpectWord(at + runtime, 0);
        }
    }
    return r;
}

Stored GeneralUserPreferencesRecord()
{
    Stored r(348, {{0, 1, K::Word, "currentUser"}, {4, 28, K::Word, "totals of counters 1 to 28"},
                   {116, 58, K::Word, "reserved"}});
    r.Word(0, 1);  // the second of the three pilots: a pilot past the last is cut to the last
    return r;
}

class SettingsByteOrderTest : public UserInfoFixture
{
protected:
    void SetUp() override
    {
        UserInfoFixture::SetUp();
        saved.Save(ThumbnailManager::thumbnailManager);
        photos = std::make_unique<ThumbnailManager>();
        ASSERT_TRUE(photos->Initialize());
        auto* photo = new MResource();
        const uint8_t pixels[4] = {1, 2, 3, 4};
        ASSERT_TRUE(photo->CreateResource(ThumbnailManager::kThumbnailType, kPhoto, "photo", sizeof(pixels), pixels));
        ASSERT_TRUE(photos->AddResource(photo));
    }
    void TearDown() override
    {
        MFile::currentEndianness = MFile::hostEndianness;
        UserInfoFixture::TearDown();
        photos.reset();
    }

    std::unique_ptr<ThumbnailManager> photos;
};

TEST_F(SettingsByteOrderTest, PilotsControlSetsAndTheirTotalsComeOutInHostOrder)
{
    const Stored pilot = PilotRecord(), general = GeneralUserPreferencesRecord();
    std::vector<uint8_t> pilots;
    for (int p = 0; p < 3; ++p)
    {
        const std::vector<uint8_t> one = pilot.Bytes();
        pilots.insert(pilots.end(), one.begin(), one.end());
    }
    ContainerBuilder container(ResourceLayout::kBigEndian);
    container.Add(MPreferences::kPreferenceType, UserInfo::kUserInformationID, pilots, "User Information")
        .Add(MPreferences::kPreferenceType, UserInfo::kGeneralUserPreferencesID, general.Bytes(),
             "General User Preferences");
    ASSERT_TRUE(container.WriteTo(folder.File(kFileName)));
    ASSERT_TRUE(store->ReadPreferencesFile());
    this->pilots->SetUserInformationFromPreferences();
    ASSERT_EQ(this->pilots->numberUsers, 3u);
    for (uint32_t p = 0; p < 3; ++p)
    {
        SCOPED_TRACE("pilot " + std::to_string(p));
        pilot.ExpectRead(&this->pilots->users[p], sizeof(UserInformation));
    }
    SCOPED_TRACE("general user preferences");
    general.ExpectRead(&this->pilots->general, sizeof(GeneralUserPreferences));
}

// The settings are read and written in the program's own order; their
// tables still name their numbers (a record of the other order is told by
// them), so reading big-endian bytes with conversion gives the values.
TEST(SettingsRecordByteOrder, AudioAndOtherSettingsTablesNameEveryNumber)
{
    Stored audio(52, {{0, 4, K::Word,
                       "soundEffectsVolumeSetting, vocalEffectsVolumeSetting, droneEffectsVolumeSetting, "
                       "musicEffectsVolumeSetting"}, {16, 36, K::Text, "reserved"}});
    Stored other(132, {{0, 5, K::Word,
                        "difficulty, graphicalComplexity, backgroundComplexity, textureDetail, "
                        "distortionsOff"}, {20, 112, K::Text, "reserved"}});
    {
        SCOPED_TRACE("audio settings");
        const std::vector<uint8_t> bytes = audio.Bytes();
        AudioSettingsRecord read{};
        ASSERT_TRUE(RecordLayout::Read(bytes.data(), bytes.size(), AudioSettingsLayout::kFields, kForeignHost,
                                       read));
        audio.ExpectRead(&read, sizeof(read));
    }
    {
        SCOPED_TRACE("other settings");
        const std::vector<uint8_t> bytes = other.Bytes();
        OtherSettingsRecord read{};
        ASSERT_TRUE(RecordLayout::Read(bytes.data(), bytes.size(), OtherSettingsLayout::kFields, kForeignHost,
                                       read));
        other.ExpectRead(&read, sizeof(read));
    }
}

} // namespace
