/*
 * Keeps the pilots with their statistics, control sets and portraits, and moves them between
 * memory and two stored preferences. The tables `users` and `deviceBindings` run in parallel: a
 * stored device definition has its run-time binding at the same pilot, set and command, so code
 * that moves one has to move the other. Initialize comes first, because it builds the default sets
 * and the template for new pilots and fetches the preferences and sprite managers. Loading then
 * repairs each record and looks for its devices among those connected, while saving first copies
 * the calibration back into the records. The control set methods work on the current pilot, whose
 * index is brought into range on each access.
 */
#include "UserInfo.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "Logger.h"
#include "MFile.h"
#include "MPreferences.h"
#include "ProgramRandom.h"
#include "SpriteManager.h"
#include "ThumbnailManager.h"

// Set to null as a constant, before the constructors of global objects run, so the address stored
// by the constructor of `userInfo` below is not overwritten afterwards.
UserInfo* UserInfo::userInfo = nullptr;
UserInfo userInfo;

namespace {

// One row of the default key table. The position of a row is its command number, so rows must stay
// in the order of the commands.
struct DefaultKey
{
    uint32_t keyCode;
    uint32_t characterCode;
    const char* keyName;
};

// The tertiary weapon fires with the left Control key: the Super keys (the
// old keyboards' Command keys) belong to the Linux desktops, which keep them
// from the program.
constexpr DefaultKey kDefaultKeys[kNumberControlCommands] = {
    {53, 20, "Escape"},     {50, 96, "`"},          {123, 22, "Left Arrow"}, {124, 23, "Right Arrow"},
    {126, 24, "Up Arrow"},  {49, 32, "Space"},      {58, 251, "Option"},     {59, 252, "Control"},
    {6, 122, "z"},          {7, 120, "x"},          {8, 99, "c"},            {125, 25, "Down Arrow"},
};

// The name of a slot that holds no set; the first set of a new pilot gets the name below instead.
constexpr char kUndefinedName[] = "undefined";
constexpr char kDefaultSetName[] = "Default control set";

// 0.75 * 255 is 191.25, cut to 191: a button, or the axis of a plain command, has to pass three
// quarters of the 0 to 255 scale.
constexpr int32_t kButtonThreshold = static_cast<int32_t>(0.75 * 255);
// 0.33 * 255 is 84.15, cut to 84, so a thrust axis answers much earlier than a plain command's.
constexpr int32_t kThrustAxisThreshold = static_cast<int32_t>(0.33 * 255);
// Belongs to the turn axes' scale of -127 to 127, where 41 is about a third of the way from the
// centre.
constexpr int32_t kTurnThreshold = 41;

// Copies text into a stored text field, cut to fit with its terminator, and
// clears the rest of the field so nothing of an earlier text is stored.
template <size_t N>
void CopyText(char (&field)[N], const char* text)
{
    // In a field of 4 bytes the text "pilot" becomes "pil" and a terminator. A null text leaves
    // the field empty.
    std::memset(field, 0, N);
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, N - 1));
}

// Unlike CopyText this keeps the stored text and only forces the last byte to zero, so a text that
// already ends earlier is not altered.
template <size_t N>
void Terminate(char (&field)[N])
{
    field[N - 1] = '\0';
}

// The words of a pilot that are numbers, by the tables of the pilot, its
// control sets and their definitions; text, reserved and identity bytes stay
// as stored.
void FlipUserInformation(UserInformation& user)
{
    using ResourceLayout::SwapFields;
    using ResourceLayout::kSwapAlways;
    // Swapping a word twice would bring back the stored order, so each word must be reached once:
    // the pilot's table covers its own words, and the sets and definitions are swapped by their
    // own tables in the loops.
    SwapFields(&user, UserInformationLayout::kFields, kSwapAlways);
    for (UserKeyboardControlSet& set : user.keyboardSets)
    {
        SwapFields(&set, KeyboardSetLayout::kFields, kSwapAlways);
        for (UserKeyboardControlDefinition& definition : set.definitions)
            SwapFields(&definition, KeyboardDefinitionLayout::kFields, kSwapAlways);
    }
    for (UserDeviceControlSet& set : user.deviceSets)
    {
        SwapFields(&set, DeviceSetLayout::kFields, kSwapAlways);
        for (UserDeviceControlDefinition& definition : set.definitions)
            SwapFields(&definition, DeviceDefinitionLayout::kFields, kSwapAlways);
    }
}

uint32_t ClampedCount(uint32_t count)
{
    return count > kMaxControlSets ? kMaxControlSets : count;
}

// With 3 sets, index 7 becomes 2 and index 1 stays 1. With no sets the result is 0, since count -
// 1 would wrap around.
uint32_t ClampedIndex(uint32_t index, uint32_t count)
{
    return index < count ? index : (count == 0 ? 0 : count - 1);
}

// What a stored pilot may not carry into memory: unterminated texts, counts and
// indexes outside their arrays, an identity larger than its field, and bindings
// to devices of an earlier run.
void MakeStoredPilotSafe(UserInformation& user)
{
    user.name[kStoredNameLength] = '\0';
    // Each count is cut before its index, because the index is then limited by the count. In the
    // other order an index could pass against a count that is itself too large.
    user.numberKeyboardSets = ClampedCount(user.numberKeyboardSets);
    user.currentKeyboardSet = ClampedIndex(user.currentKeyboardSet, user.numberKeyboardSets);
    user.numberDeviceSets = ClampedCount(user.numberDeviceSets);
    user.currentDeviceSet = ClampedIndex(user.currentDeviceSet, user.numberDeviceSets);
    for (UserKeyboardControlSet& set : user.keyboardSets)
    {
        Terminate(set.name);
        for (UserKeyboardControlDefinition& definition : set.definitions)
            Terminate(definition.keyName);
    }
    for (UserDeviceControlSet& set : user.deviceSets)
    {
        Terminate(set.name);
        for (UserDeviceControlDefinition& definition : set.definitions)
            Terminate(definition.elementName);
    }
    if (user.identitySize > kMaxIdentitySize)
    {
        LOG_FORMAT("The stored online identity size of %u bytes is cut to %u.", user.identitySize, kMaxIdentitySize);
        user.identitySize = kMaxIdentitySize;
    }
}

// The bindings in use live in `deviceBindings`; these words of the record are only zeroed, so a
// loaded pilot brings along no device numbers. Zero is the same in both byte orders, so this may
// run before the record is swapped.
void ClearRuntimeWords(UserInformation& user)
{
    for (UserDeviceControlSet& set : user.deviceSets)
        for (UserDeviceControlDefinition& definition : set.definitions)
        {
            definition.resolved = 0;
            definition.device = 0;
            definition.element = 0;
        }
}

// Takes a word as swapped only when it is out of range as it stands and in range once flipped.
// With a limit of 7, a stored 3 in the other order reads as 0x03000000, which is far above 7, and
// flips back to 3. A word that is out of range both ways is left alone.
bool IsForeignOrder(uint32_t word, uint32_t limit)
{
    return word > limit && MFile::FlipLong(word) <= limit;
}

// Moves the sets down over every inactive slot, as the sets screens expect;
// `moved` runs beside each move so parallel tables follow their sets.
template <typename Set, typename Moved>
void Consolidate(Set (&sets)[kMaxControlSets], const Set& defaultSet, uint32_t& number, uint32_t& current,
                 Moved moved)
{
    // The count is built anew from the active marks, so it agrees with the slots whatever it was
    // before.
    number = 0;
    for (uint32_t s = 0; s < kMaxControlSets; ++s)
    {
        if (sets[s].active != 1)
        {
            for (uint32_t t = s; t + 1 < kMaxControlSets; ++t)
            {
                // The set is copied before `moved` is told, and t rises, so each slot is read
                // before it is overwritten.
                sets[t] = sets[t + 1];
                moved(t, t + 1);
            }
            sets[kMaxControlSets - 1] = defaultSet;
            // A source of kMaxControlSets lies past the last slot and means that there is none:
            // the freed slot gets an empty companion entry, to match the default set just put
            // there.
            moved(kMaxControlSets - 1, kMaxControlSets);
        }
        if (sets[s].active == 1)
            ++number;
    }
    // With no set left the index stays 0 rather than wrapping past the array.
    if (current >= number)
        current = number == 0 ? 0 : number - 1;
}

// The off value belongs to the low end of the element's range and the on value to the high end, as
// they become its user minimum and maximum. The off value may be the larger one: a thrust axis
// pulled downwards runs from 255 to 0.
struct Scaling
{
    uint32_t analog;
    int32_t offValue;
    int32_t onValue;
    int32_t threshold;
};

// How an element bound to a command maps its range; `rising` tells whether the
// player's move raised the value.
Scaling ScalingFor(uint32_t command, bool button, bool rising)
{
    // A control that falls when used is mapped the other way round, so the player's move ends at
    // 255 in both cases.
    const int32_t low = rising ? 0 : 255;
    const int32_t high = rising ? 255 : 0;
    switch (command)
    {
    case kCommandThrust:
        return button ? Scaling{0, low, high, kButtonThreshold} : Scaling{1, low, high, kThrustAxisThreshold};
    // Left is the negative side. If the move raised the value, the low end maps to 127 and the
    // high end to -127; if it lowered it, the ends change places, so the player's move gives -127
    // either way.
    case kCommandTurnLeft:
        return button ? Scaling{0, low, high, kButtonThreshold}
                      : Scaling{1, rising ? 127 : -127, rising ? -127 : 127, kTurnThreshold};
    // The mirror image of turning left: the player's move ends at 127, whether it raised or
    // lowered the value.
    case kCommandTurnRight:
        return button ? Scaling{0, low, high, kButtonThreshold}
                      : Scaling{1, rising ? -127 : 127, rising ? 127 : -127, kTurnThreshold};
    default:
        // A plain command's button ignores the direction and runs from 0 to 255; only its axis
        // follows `rising`.
        return button ? Scaling{0, 0, 255, kButtonThreshold} : Scaling{1, low, high, kButtonThreshold};
    }
}

} // namespace

UserInfo::UserInfo()
{
    userInfo = this;
}

UserInfo::~UserInfo()
{
    // Clears the pointer only if it still names this object, so destroying one instance does not
    // take away another that has since registered itself.
    if (userInfo == this)
        userInfo = nullptr;
}

// The default sets and the template are built before the managers are looked up, so they exist
// even when this returns false. Both managers have to exist by then, because their pointers are
// fetched only here.
bool UserInfo::Initialize()
{
    TRACE_FUNCTION();
    std::memset(&defaultKeyboardSet, 0, sizeof defaultKeyboardSet);
    CopyText(defaultKeyboardSet.name, kUndefinedName);
    for (uint32_t k = 0; k < kNumberControlCommands; ++k)
    {
        UserKeyboardControlDefinition& definition = defaultKeyboardSet.definitions[k];
        // Each command gets its key from the row of the same number, so a fresh keyboard set is
        // complete and playable at once.
        definition.defined = 1;
        definition.command = k;
        definition.keyCode = kDefaultKeys[k].keyCode;
        definition.characterCode = kDefaultKeys[k].characterCode;
        CopyText(definition.keyName, kDefaultKeys[k].keyName);
    }
    // The default device set binds nothing: with all words zero no definition is marked as
    // assigned, and the player has to assign the controls.
    std::memset(&defaultDeviceSet, 0, sizeof defaultDeviceSet);
    CopyText(defaultDeviceSet.name, kUndefinedName);

    std::memset(&templateUser, 0, sizeof templateUser);
    templateUser.active = 1;
    for (uint32_t s = 0; s < kMaxControlSets; ++s)
    {
        // Unused slots hold full default sets with `active` at 0, which is why creating a set
        // later needs only a mark and a name.
        templateUser.keyboardSets[s] = defaultKeyboardSet;
        templateUser.deviceSets[s] = defaultDeviceSet;
    }
    templateUser.keyboardSets[0].active = 1;
    CopyText(templateUser.keyboardSets[0].name, kDefaultSetName);
    templateUser.deviceSets[0].active = 1;
    CopyText(templateUser.deviceSets[0].name, kDefaultSetName);
    templateUser.numberKeyboardSets = 1;
    templateUser.numberDeviceSets = 1;
    templateUser.thumbnailID = kNoThumbnail;

    // The two calls below work on the current pilot, so the index must already be valid; with 0
    // they use slot 0, although it holds no pilot yet.
    currentUser = 0;
    ConsolidateKeyboardControlSets();
    ConsolidateDeviceControlSets();
    currentUser = 0;
    numberUsers = 0;
    preferences = MPreferences::preferences;
    spriteManager = SpriteManager::spriteManager;
    if (preferences == nullptr)
    {
        LOG_MESSAGE("The MPreferences singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    if (spriteManager == nullptr)
    {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}

void UserInfo::CurrentUserInRange()
{
    // With no pilots the index becomes 0, which is still a valid slot of the array.
    if (currentUser >= numberUsers)
        currentUser = 0;
}

bool UserInfo::UserInformationExists(uint32_t index) const
{
    return index < numberUsers;
}

// Does not return null: without pilots it gives slot 0, whose contents belong to nobody. Callers
// that need a real pilot check `numberUsers` first.
UserInformation* UserInfo::GetUserInformation()
{
    CurrentUserInRange();
    return &users[currentUser];
}

void UserInfo::CountStatistic(uint32_t counter)
{
    // The limits come from the array sizes, so they follow the record's layout. The shell's reader
    // splits the numbers at 23, which makes counter 24 the first entry of `moreCounters`.
    constexpr uint32_t kFirstCounters = sizeof(UserInformation::counters) / sizeof(uint32_t);
    constexpr uint32_t kAllCounters = kFirstCounters + sizeof(UserInformation::moreCounters) / sizeof(uint32_t);
    // Numbers outside the two arrays are ignored. Counter 0 has to be caught here, since counter -
    // 1 would wrap around.
    if (counter < 1 || counter > kAllCounters)
        return;
    UserInformation* pilot = GetUserInformation();
    if (counter <= kFirstCounters)
        pilot->counters[counter - 1]++;
    else
        pilot->moreCounters[counter - 1 - kFirstCounters]++;
    // The games begun and the tertiary shots have no total.
    if (counter != 1 && counter != 5)
        general.totals[counter - 1]++;
}

// Here null does mean that there is no such pilot, unlike in GetUserInformation.
UserInformation* UserInfo::GetSpecificUserInformation(uint32_t index)
{
    return index < numberUsers ? &users[index] : nullptr;
}

const char* UserInfo::GetUserName()
{
    return GetUserInformation()->name;
}

uint32_t UserInfo::GetTotalNumberGames()
{
    return GetUserInformation()->counters[0];
}

bool UserInfo::AddUserInformation(const char* name, int32_t character, uint32_t* outIndex)
{
    TRACE_FUNCTION();
    if (numberUsers >= kMaxUsers)
    {
        LOG_FORMAT("Cannot add user information are there are already %d users.", static_cast<int>(kMaxUsers));
        TRACE_FAILURE();
        return false;
    }
    const uint32_t n = numberUsers;
    UserInformation& user = users[n];
    // The slot may still hold a deleted pilot, so the whole record is replaced by the template
    // before anything is filled in.
    user = templateUser;
    user.active = 1;
    CopyText(user.name, name);
    // -1 asks for a random character: shifting a 32-bit word right by 29 leaves its top three
    // bits, a number from 0 to 7.
    if (character != -1 && character <= 8)
        user.character = static_cast<uint32_t>(character);
    else
        user.character = programRandom.Crank() >> 29;
    if (outIndex != nullptr)
        *outIndex = n;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The library counts years from 1900 and months and weekdays from 0. For March 2021 it gives
    // 121 and 2, stored as 2021 and 3; Sunday is stored as 1.
    user.creationDate[0] = static_cast<uint32_t>(local.tm_year + 1900);
    user.creationDate[1] = static_cast<uint32_t>(local.tm_mon + 1);
    user.creationDate[2] = static_cast<uint32_t>(local.tm_mday);
    user.creationDate[3] = static_cast<uint32_t>(local.tm_hour);
    user.creationDate[4] = static_cast<uint32_t>(local.tm_min);
    user.creationDate[5] = static_cast<uint32_t>(local.tm_sec);
    user.creationDate[6] = static_cast<uint32_t>(local.tm_wday + 1);
    user.reserved = 0;
    user.identitySize = 0;
    std::memset(user.identity, 0, sizeof user.identity);
    // Deleting a pilot leaves the bindings of the last slot behind, so they are emptied before the
    // slot is used again.
    ClearBindings(n);
    // The count is raised before the portraits are looked up, because SetSpriteImagePointers goes
    // only as far as `numberUsers` and would otherwise skip the new pilot.
    numberUsers = n + 1;
    ConsolidateKeyboardControlSets();
    ConsolidateDeviceControlSets();
    SetSpriteImagePointers();
    return true;
}

bool UserInfo::DeleteUserInformation(uint32_t index)
{
    TRACE_FUNCTION();
    if (index >= numberUsers)
    {
        LOG_FORMAT("Cannot delete user %d as it does not exist.", static_cast<int>(index));
        TRACE_FAILURE();
        return false;
    }
    // The later pilots close the gap, each with its bindings. Moving the records alone would leave
    // pilots with the joystick elements of their former neighbours.
    for (uint32_t j = index; j + 1 < numberUsers; ++j)
    {
        users[j] = users[j + 1];
        std::memcpy(deviceBindings[j], deviceBindings[j + 1], sizeof deviceBindings[j]);
    }
    --numberUsers;
    // If the current index now lies past the end it falls back to the last pilot: with three
    // pilots and index 2 current, a deletion leaves two pilots and index 1.
    if (numberUsers <= currentUser && currentUser != 0)
        currentUser = numberUsers == 0 ? 0 : numberUsers - 1;
    // The portraits are kept by pilot index, so they are looked up again after the records have
    // moved.
    SetSpriteImagePointers();
    return true;
}

void UserInfo::SetSpecificUserName(uint32_t index, const char* name)
{
    TRACE_FUNCTION();
    if (index >= numberUsers)
    {
        LOG_FORMAT("User %d does not exist.", static_cast<int>(index));
        return;
    }
    CopyText(users[index].name, name);
    users[index].name[kStoredNameLength] = '\0';
}

bool UserInfo::SetCurrentUserIndex(uint32_t index)
{
    TRACE_FUNCTION();
    // The limit is the number of slots, not of pilots. An index that names no pilot is accepted
    // here and becomes 0 the next time GetUserInformation runs.
    if (index >= kMaxUsers)
    {
        LOG_FORMAT("New user index of %d is too large.", static_cast<int>(index));
        LOG_FORMAT("Normal number of users is %d.", static_cast<int>(kMaxUsers));
        TRACE_FAILURE();
        return false;
    }
    currentUser = index;
    // The copy in the general block is the one that is stored, so both are kept the same.
    general.currentUser = index;
    return true;
}

bool UserInfo::SetUserCharacter(uint32_t index, uint32_t character)
{
    TRACE_FUNCTION();
    // Characters run from 0 to 7. The portraits belong to the character, so they are looked up
    // again after the change.
    if (index >= numberUsers || character > 7)
    {
        TRACE_FAILURE();
        return false;
    }
    users[index].character = character;
    SetSpriteImagePointers();
    return true;
}

// Fills the portrait table for all pilots. Run it after each change to the pilots, their
// characters or the loaded sprites. False means that portraits are missing, which before the
// sprites are loaded is expected and not logged.
bool UserInfo::SetSpriteImagePointers()
{
    TRACE_FUNCTION();
    if (numberUsers == 0)
        return true;
    // The character selects the sprite numbers below, so a larger value is cut to 7 first and
    // cannot lead to sprites outside the portraits.
    for (uint32_t p = 0; p < numberUsers; ++p)
        if (users[p].character > 7)
            users[p].character = 7;
    // Start-up reads the pilots before it loads any sprite, and looks the
    // portraits up again once the sheets are loaded: until then there is
    // nothing to find and nothing to report.
    if (spriteManager == nullptr || spriteManager->Count() == 0)
    {
        // All slots are cleared, also those without a pilot, so that no pointer to a sprite from
        // before remains.
        for (auto& images : characterImages)
            for (SpriteImage*& image : images)
                image = nullptr;
        return false;
    }
    bool found = true;
    for (uint32_t p = 0; p < numberUsers; ++p)
    {
        // A character's portraits have consecutive resource numbers. With five kinds, as the
        // getters below use, character 2 starts at the base plus 10.
        const uint32_t first = characterSpriteBase + kPortraitKinds * users[p].character;
        for (uint32_t kind = 0; kind < kPortraitKinds; ++kind)
        {
            characterImages[p][kind] =
                spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(first + kind) : nullptr;
            // A missing portrait is noted and the search goes on, so the other portraits can still
            // be shown.
            if (characterImages[p][kind] == nullptr)
                found = false;
        }
    }
    if (!found)
    {
        LOG_MESSAGE("Some character portraits could not be found.");
        TRACE_FAILURE();
    }
    return found;
}

// A const method cannot correct the current index as GetUserInformation does, so an index that
// names no pilot gives null here.
SpriteImage* UserInfo::Portrait(uint32_t kind) const
{
    return currentUser < numberUsers ? characterImages[currentUser][kind] : nullptr;
}

// The numbers in these five getters are the order of a character's sprites in the resources:
// normal, win, lose, side, rear.
SpriteImage* UserInfo::GetCharacterNormalImage() const { return Portrait(0); }
SpriteImage* UserInfo::GetCharacterWinImage() const { return Portrait(1); }
SpriteImage* UserInfo::GetCharacterLoseImage() const { return Portrait(2); }
SpriteImage* UserInfo::GetCharacterSideImage() const { return Portrait(3); }
SpriteImage* UserInfo::GetCharacterRearImage() const { return Portrait(4); }

// Loads the pilots first and the general block second, because the block's byte order and its
// current pilot can only be judged once the pilots are known.
bool UserInfo::SetUserInformationFromPreferences()
{
    TRACE_FUNCTION();
    if (preferences == nullptr)
    {
        LOG_MESSAGE("The preferences object has not been initialized.");
        TRACE_FAILURE();
        return false;
    }
    // `foreign` notes that a pilot's record had to be swapped, `orderKnown` that at least one
    // record was there to judge by. Both are needed for the general block below.
    bool foreign = false;
    bool orderKnown = false;
    uint32_t length = 0;
    const uint8_t* stored = preferences->ResourceExists(kUserInformationID)
                                ? preferences->GetPreferenceResource(kUserInformationID, &length)
                                : nullptr;
    // The number of pilots is not stored; it follows from the length of the resource. Only whole
    // records count, and those beyond kMaxUsers are left out.
    uint32_t n = stored != nullptr ? length / sizeof(UserInformation) : 0;
    if (n > kMaxUsers)
        n = kMaxUsers;
    if (stored == nullptr || n == 0)
    {
        // A resource too short for even one pilot is deleted first; then an empty list of pilots
        // is set up and stored.
        if (preferences->ResourceExists(kUserInformationID))
            preferences->DeleteResource(kUserInformationID, true);
        InitializeUserInformation();
    }
    else
    {
        if (length % sizeof(UserInformation) != 0)
            LOG_FORMAT("The stored user information of %u bytes loses its incomplete tail.", length);
        for (uint32_t p = 0; p < n; ++p)
        {
            UserInformation& user = users[p];
            std::memcpy(&user, stored + static_cast<size_t>(p) * sizeof(UserInformation), sizeof user);
            ClearRuntimeWords(user);
            // The character serves as the test word because its valid range, 0 to 7, is small. The
            // swap has to come before MakeStoredPilotSafe, which would take a swapped count for a
            // huge one and cut it to the maximum.
            if (IsForeignOrder(user.character, 7))
            {
                LOG_FORMAT("The stored user %u was written in the other byte order.", p);
                FlipUserInformation(user);
                foreign = true;
            }
            orderKnown = true;
            MakeStoredPilotSafe(user);
            ClearBindings(p);
            // A thumbnail that can no longer be found, or cannot be checked without the manager,
            // is replaced by the mark for none.
            if (ThumbnailManager::thumbnailManager == nullptr ||
                !ThumbnailManager::thumbnailManager->ResourceExists(user.thumbnailID))
                user.thumbnailID = kNoThumbnail;
        }
        numberUsers = n;
        currentUser = 0;
    }
    // The bindings were just emptied, so the devices named in the records are now looked for among
    // those connected.
    ReconfigureAllDeviceControls();

    uint32_t generalLength = 0;
    const uint8_t* storedGeneral = preferences->ResourceExists(kGeneralUserPreferencesID)
                                       ? preferences->GetPreferenceResource(kGeneralUserPreferencesID, &generalLength)
                                       : nullptr;
    // The block is taken only at its exact size, since a shorter or longer one would not match the
    // struct it is copied over.
    if (storedGeneral != nullptr && generalLength == sizeof(GeneralUserPreferences))
    {
        std::memcpy(&general, storedGeneral, sizeof general);
        // The block carries no mark of its own byte order: it follows the
        // pilots' records, or its first word when there are none.
        if (foreign || (!orderKnown && IsForeignOrder(general.currentUser, kMaxUsers - 1)))
        {
            ResourceLayout::SwapFields(&general, GeneralUserPreferencesLayout::kFields, ResourceLayout::kSwapAlways);
        }
    }
    else if (preferences->ResourceExists(kGeneralUserPreferencesID))
    {
        LOG_FORMAT("The stored general user preferences of %u bytes are not %u bytes long and are dropped.",
                   generalLength, static_cast<uint32_t>(sizeof(GeneralUserPreferences)));
        preferences->DeleteResource(kGeneralUserPreferencesID, true);
    }
    currentUser = general.currentUser;
    // A stored index past the pilots would name a slot that holds none.
    CurrentUserInRange();
    // The corrected index goes back into the block, so the two copies agree again.
    general.currentUser = currentUser;
    SetSpriteImagePointers();
    return false;
}

void UserInfo::SaveDeviceCalibration()
{
    TRACE_FUNCTION();
    for (uint32_t p = 0; p < kMaxUsers; ++p)
        for (UserDeviceControlSet& set : users[p].deviceSets)
            for (UserDeviceControlDefinition& definition : set.definitions)
            {
                if (definition.assigned != 1)
                    continue;
                // The element is null when the definition has no binding in this run, for instance
                // because the joystick is not connected. The calibration stored earlier is then
                // kept.
                const platform::JoystickElement* element = GetBoundElement(&definition);
                if (element == nullptr)
                    continue;
                const double calMin = element->calibrationMinimum;
                const double calMax = element->calibrationMaximum;
                // The range is narrowed by a twentieth at each end, so the full value is reached
                // slightly before the stop: 0 to 1000 is stored as 50 to 950. The element's own
                // range is not changed, so saving twice in a row stores the same values.
                definition.calibrationMin = static_cast<int32_t>(calMin * 0.95 + calMax * 0.05);
                definition.calibrationMax = static_cast<int32_t>(calMin * 0.05 + calMax * 0.95);
            }
}

bool UserInfo::SetPreferencesFromUserInformation()
{
    TRACE_FUNCTION();
    // The calibration is written into the records, so it has to come before they are handed to the
    // preferences below.
    SaveDeviceCalibration();
    general.currentUser = currentUser;
    if (preferences == nullptr)
    {
        LOG_MESSAGE("The preferences object has not been initialized.");
        TRACE_FAILURE();
        return false;
    }
    for (uint32_t p = 0; p < numberUsers; ++p)
        if (users[p].identitySize > kMaxIdentitySize)
            users[p].identitySize = kMaxIdentitySize;
    // Only the slots in use are stored, in the byte order of this machine. The length carries the
    // number of pilots, which the loader gets back by dividing.
    preferences->AddPreferenceResource(kUserInformationID, "User Information",
                                       static_cast<uint32_t>(numberUsers * sizeof(UserInformation)), users);
    preferences->AddPreferenceResource(kGeneralUserPreferencesID, "General User Preferences",
                                       static_cast<uint32_t>(sizeof general), &general);
    return true;
}

// Sets the number of pilots to 0 and stores that at once. The old records stay in the array, but
// without a count nothing treats them as pilots.
bool UserInfo::InitializeUserInformation()
{
    TRACE_FUNCTION();
    general.currentUser = 0;
    numberUsers = 0;
    currentUser = 0;
    SetPreferencesFromUserInformation();
    return true;
}

uint32_t UserInfo::GetCurrentKeyboardControlSetIndex()
{
    return GetUserInformation()->currentKeyboardSet;
}

uint32_t UserInfo::GetCurrentDeviceControlSetIndex()
{
    return GetUserInformation()->currentDeviceSet;
}

void UserInfo::SetCurrentKeyboardControlSetIndex(uint32_t index)
{
    UserInformation* user = GetUserInformation();
    // An index that names no set of the pilot is ignored, and the current set stays.
    if (index < kMaxControlSets && index < user->numberKeyboardSets)
        user->currentKeyboardSet = index;
}

void UserInfo::SetCurrentDeviceControlSetIndex(uint32_t index)
{
    UserInformation* user = GetUserInformation();
    if (index < kMaxControlSets && index < user->numberDeviceSets)
        user->currentDeviceSet = index;
}

uint32_t UserInfo::GetNumberKeyboardControlSets()
{
    return GetUserInformation()->numberKeyboardSets;
}

uint32_t UserInfo::GetNumberDeviceControlSets()
{
    return GetUserInformation()->numberDeviceSets;
}

// The limit is the number of slots, so unused slots can be reached as well;
// IsKeyboardControlSetActive tells whether a slot holds a set.
UserKeyboardControlSet* UserInfo::GetSpecificKeyboardControlSet(uint32_t index)
{
    return index < kMaxControlSets ? &GetUserInformation()->keyboardSets[index] : nullptr;
}

UserDeviceControlSet* UserInfo::GetSpecificDeviceControlSet(uint32_t index)
{
    return index < kMaxControlSets ? &GetUserInformation()->deviceSets[index] : nullptr;
}

UserKeyboardControlSet* UserInfo::GetCurrentKeyboardControlSet()
{
    UserInformation* user = GetUserInformation();
    // The index is limited by the array, not by the number of sets, so the result is a valid slot
    // even for a pilot without sets.
    return &user->keyboardSets[ClampedIndex(user->currentKeyboardSet, kMaxControlSets)];
}

UserDeviceControlSet* UserInfo::GetCurrentDeviceControlSet()
{
    UserInformation* user = GetUserInformation();
    return &user->deviceSets[ClampedIndex(user->currentDeviceSet, kMaxControlSets)];
}

// Compares addresses, not contents: the set must lie in the pilots' own table, and a copy of it
// gives null.
DeviceControlSetBindings* UserInfo::GetDeviceControlSetBindings(const UserDeviceControlSet* set)
{
    for (uint32_t p = 0; p < kMaxUsers; ++p)
        for (uint32_t s = 0; s < kMaxControlSets; ++s)
            if (&users[p].deviceSets[s] == set)
                return &deviceBindings[p][s];
    return nullptr;
}

bool UserInfo::IsKeyboardControlSetActive(uint32_t index)
{
    return index < kMaxControlSets && GetUserInformation()->keyboardSets[index].active == 1;
}

bool UserInfo::IsDeviceControlSetActive(uint32_t index)
{
    return index < kMaxControlSets && GetUserInformation()->deviceSets[index].active == 1;
}

// An unused slot answers with its default name, "undefined"; only an index past the slots gives
// null.
const char* UserInfo::GetKeyboardControlSetName(uint32_t index)
{
    return index < kMaxControlSets ? GetUserInformation()->keyboardSets[index].name : nullptr;
}

const char* UserInfo::GetDeviceControlSetName(uint32_t index)
{
    return index < kMaxControlSets ? GetUserInformation()->deviceSets[index].name : nullptr;
}

void UserInfo::ConsolidateKeyboardControlSets()
{
    UserInformation* user = GetUserInformation();
    Consolidate(user->keyboardSets, defaultKeyboardSet, user->numberKeyboardSets, user->currentKeyboardSet,
                [](uint32_t, uint32_t) {});
}

void UserInfo::ConsolidateDeviceControlSets()
{
    UserInformation* user = GetUserInformation();
    // GetUserInformation above may have corrected `currentUser`, so the row of bindings must be
    // chosen after that call to belong to the same pilot.
    DeviceControlSetBindings* bindings = deviceBindings[currentUser];
    Consolidate(user->deviceSets, defaultDeviceSet, user->numberDeviceSets, user->currentDeviceSet,
                [bindings](uint32_t to, uint32_t from) {
                    // A source past the last slot stands for no set, so the freed slot gets an
                    // empty binding instead of a read beyond the row.
                    bindings[to] = from < kMaxControlSets ? bindings[from] : DeviceControlSetBindings{};
                });
}

bool UserInfo::CreateKeyboardControlSet(const char* name)
{
    TRACE_FUNCTION();
    // Closes gaps first, so that the number of sets is also the index of the first free slot.
    ConsolidateKeyboardControlSets();
    UserInformation* user = GetUserInformation();
    const uint32_t n = user->numberKeyboardSets;
    if (n >= kMaxControlSets)
    {
        LOG_FORMAT("There are already %d keybaord control sets.", static_cast<int>(n));
        TRACE_FAILURE();
        return false;
    }
    // The free slot already holds the default keys, so only the mark and the name are set. The
    // mark must be there before the second consolidation, which would otherwise remove the new
    // set.
    user->keyboardSets[n].active = 1;
    user->currentKeyboardSet = n;
    CopyText(user->keyboardSets[n].name, name);
    user->numberKeyboardSets = n + 1;
    ConsolidateKeyboardControlSets();
    return true;
}

bool UserInfo::CreateDeviceControlSet(const char* name)
{
    TRACE_FUNCTION();
    ConsolidateDeviceControlSets();
    UserInformation* user = GetUserInformation();
    const uint32_t n = user->numberDeviceSets;
    if (n >= kMaxControlSets)
    {
        LOG_FORMAT("There are already %d keybaord control sets.", static_cast<int>(n));
        TRACE_FAILURE();
        return false;
    }
    // A free device slot holds the default set without any assigned control, so the new set starts
    // unbound.
    user->deviceSets[n].active = 1;
    user->currentDeviceSet = n;
    CopyText(user->deviceSets[n].name, name);
    user->numberDeviceSets = n + 1;
    ConsolidateDeviceControlSets();
    return true;
}

bool UserInfo::DeleteKeyboardControlSet(uint32_t index)
{
    TRACE_FUNCTION();
    if (index >= kMaxControlSets)
    {
        LOG_FORMAT("The index %d given is out of range.", static_cast<int>(index));
        TRACE_FAILURE();
        return false;
    }
    // The default set is not marked active, so overwriting the slot with it is what makes the
    // consolidation below close the gap and correct the count and the current index.
    GetUserInformation()->keyboardSets[index] = defaultKeyboardSet;
    ConsolidateKeyboardControlSets();
    return true;
}

bool UserInfo::DeleteDeviceControlSet(uint32_t index)
{
    TRACE_FUNCTION();
    if (index >= kMaxControlSets)
    {
        LOG_FORMAT("The index %d given is out of range.", static_cast<int>(index));
        TRACE_FAILURE();
        return false;
    }
    GetUserInformation()->deviceSets[index] = defaultDeviceSet;
    // The bindings of the slot are emptied together with the set and before the consolidation,
    // which moves the two tables in step.
    deviceBindings[currentUser][index] = DeviceControlSetBindings{};
    ConsolidateDeviceControlSets();
    return true;
}

void UserInfo::ClearBindings(uint32_t user)
{
    for (DeviceControlSetBindings& set : deviceBindings[user])
        set = DeviceControlSetBindings{};
}

bool UserInfo::LocateDefinition(const UserDeviceControlDefinition* definition, uint32_t* user, uint32_t* set,
                                uint32_t* command) const
{
    const uint8_t* start = reinterpret_cast<const uint8_t*>(users);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(definition);
    // Turns away null and addresses outside the table quickly. One inside it may still point at
    // another part of a pilot, so the search below has to confirm the exact definition.
    if (at < start || at >= start + sizeof users)
        return false;
    for (uint32_t p = 0; p < kMaxUsers; ++p)
        for (uint32_t s = 0; s < kMaxControlSets; ++s)
        {
            const UserDeviceControlDefinition* first = users[p].deviceSets[s].definitions;
            if (definition >= first && definition < first + kNumberControlCommands)
            {
                *user = p;
                *set = s;
                *command = static_cast<uint32_t>(definition - first);
                return true;
            }
        }
    return false;
}

DeviceControlBinding* UserInfo::BindingOf(const UserDeviceControlDefinition* definition)
{
    uint32_t p = 0, s = 0, k = 0;
    if (!LocateDefinition(definition, &p, &s, &k))
        return nullptr;
    return &deviceBindings[p][s].definitions[k];
}

// Resolves the stored reference at each call instead of keeping a pointer to the element. Null if
// the definition is not one of the pilots' or has no binding.
platform::JoystickElement* UserInfo::GetBoundElement(const UserDeviceControlDefinition* definition)
{
    const DeviceControlBinding* binding = BindingOf(definition);
    if (binding == nullptr || binding->resolved == 0)
        return nullptr;
    return platform::ResolveJoystickElement(binding->reference);
}

// For a set in the pilots' table. For a copy no bindings are found, and the assignment fails; the
// form below takes them from the caller.
bool UserInfo::AssignDeviceToControl(UserDeviceControlSet* set, uint32_t command, uint32_t device, uint32_t element,
                                     bool rising)
{
    return AssignDeviceToControl(set, GetDeviceControlSetBindings(set), command, device, element, rising);
}

bool UserInfo::AssignDeviceToControl(UserDeviceControlSet* set, DeviceControlSetBindings* bindings, uint32_t command,
                                     uint32_t device, uint32_t element, bool rising)
{
    TRACE_FUNCTION();
    const platform::JoystickDevice* record = platform::GetJoystick(device);
    platform::JoystickElement* part = platform::GetJoystickElement(device, element);
    // All the checks come before the first change, so a failed assignment leaves the set and its
    // bindings as they were.
    if (set == nullptr || bindings == nullptr || command >= kNumberControlCommands || record == nullptr ||
        part == nullptr)
    {
        LOG_MESSAGE("The device control set, command or element to bind does not exist.");
        TRACE_FAILURE();
        return false;
    }
    platform::GetJoystickElementValue(device, element);

    UserDeviceControlDefinition& d = set->definitions[command];
    d.assigned = 1;
    // The device's numbers, its usage and the element's cookie and usage are what
    // ReconfigureDeviceControl searches by in a later run, when the device index may be different.
    d.vendorID = record->vendorID;
    d.productID = record->productID;
    d.locationID = record->locationID;
    d.deviceUsage = record->usage;
    d.deviceUsagePage = record->usagePage;
    d.elementUsage = part->usage;
    d.elementUsagePage = part->usagePage;
    d.elementCookie = part->cookie;
    CopyText(d.elementName, part->name);
    // The calibration starts at the full range the element reports, in the definition and in the
    // element alike.
    d.calibrationMin = part->minimum;
    d.calibrationMax = part->maximum;
    part->calibrationMinimum = part->minimum;
    part->calibrationMaximum = part->maximum;
    const DeviceControlBinding bound{1, platform::MakeJoystickElementReference(device, element)};
    bindings->definitions[command] = bound;

    // A button is an element whose two ranges both span at most one step: 0 to 1 counts, 0 to 255
    // is an axis. The 64-bit subtraction cannot overflow even for the extreme 32-bit limits.
    const bool button = static_cast<int64_t>(part->maximum) - part->minimum < 2 &&
                        static_cast<int64_t>(part->scaledMaximum) - part->scaledMinimum < 2;
    const Scaling scaling = ScalingFor(command, button, rising);
    d.analog = scaling.analog;
    // A button of a plain command keeps its direction word: it is always mapped 0 to 255.
    const bool plainCommand = command != kCommandTurnLeft && command != kCommandTurnRight && command != kCommandThrust;
    if (!(button && plainCommand))
        d.direction = rising ? 1 : 0;
    d.offValue = scaling.offValue;
    d.onValue = scaling.onValue;
    d.threshold = scaling.threshold;
    // The running element gets the new scale at once, so the assignment works without a
    // reconfiguration.
    part->userMinimum = d.offValue;
    part->userMaximum = d.onValue;

    if (command == kCommandTurnLeft || command == kCommandTurnRight)
    {
        const uint32_t partner = command == kCommandTurnLeft ? kCommandTurnRight : kCommandTurnLeft;
        UserDeviceControlDefinition& other = set->definitions[partner];
        if (button)
        {
            // If the opposite turn was on an axis, that axis was shared with this command, so it
            // is released too. An opposite turn on a button of its own is kept.
            if (other.assigned != 0 && other.analog != 0)
            {
                std::memset(&other, 0, sizeof other);
                bindings->definitions[partner] = DeviceControlBinding{};
            }
        }
        else
        {
            // One axis turns both ways: the pair shares it, mirrored.
            const UserDeviceControlDefinition copy = d;
            // The copy keeps the off and on values, as the opposite move on the same axis needs
            // the same scale. Left bound to a falling move gives -127 to 127, and ScalingFor gives
            // the same for right with a rising one. Only the direction word is turned round.
            other = copy;
            other.analog = 1;
            other.direction = rising ? 0 : 1;
            other.threshold = kTurnThreshold;
            bindings->definitions[partner] = bound;
            part->userMinimum = other.offValue;
            part->userMaximum = other.onValue;
        }
    }
    return true;
}

// Finds the device and element of a stored definition among those now connected and binds them.
// The search goes from the most exact description to the loosest.
bool UserInfo::ReconfigureDeviceControl(UserDeviceControlDefinition* definition)
{
    TRACE_FUNCTION();
    // BindingOf gives null for a null pointer as well, so it may be called before the test.
    DeviceControlBinding* binding = BindingOf(definition);
    if (definition == nullptr || binding == nullptr)
    {
        LOG_MESSAGE("The device control definition is not one of the pilots'.");
        TRACE_FAILURE();
        return false;
    }
    const UserDeviceControlDefinition& d = *definition;
    const uint32_t count = platform::CountJoysticks();
    // The searches return 64-bit numbers so that -1 for not found differs from all 32-bit indexes.
    auto findDevice = [count](auto matches) -> int64_t {
        for (uint32_t i = 0; i < count; ++i)
            if (matches(*platform::GetJoystick(i)))
                return i;
        return -1;
    };
    auto findElement = [](uint32_t device, auto matches) -> int64_t {
        const uint32_t elements = platform::CountJoystickElements(device);
        for (uint32_t j = 0; j < elements; ++j)
            if (matches(*platform::GetJoystickElement(device, j)))
                return j;
        return -1;
    };
    auto byCookie = [&d](const platform::JoystickElement& e) { return e.cookie == d.elementCookie; };
    auto byUsage = [&d](const platform::JoystickElement& e) {
        return e.usage == d.elementUsage && e.usagePage == d.elementUsagePage;
    };

    int64_t device = -1;
    int64_t element = -1;
    // The location tells two joysticks of the same model apart, so it is tried first. Words that
    // are 0 carry no information and are not compared.
    if (d.locationID != 0 && d.vendorID != 0 && d.productID != 0)
        device = findDevice([&d](const platform::JoystickDevice& v) {
            return v.locationID == d.locationID && v.vendorID == d.vendorID && v.productID == d.productID;
        });
    // The same model at another place, as when the player has used a different port.
    if (device < 0 && d.vendorID != 0 && d.productID != 0)
        device = findDevice([&d](const platform::JoystickDevice& v) {
            return v.vendorID == d.vendorID && v.productID == d.productID;
        });
    if (device >= 0)
    {
        // On a device of the same make the cookie names the exact element; the usage is the
        // fallback if no cookie matches.
        element = findElement(static_cast<uint32_t>(device), byCookie);
        if (element < 0)
            element = findElement(static_cast<uint32_t>(device), byUsage);
    }
    else if (d.deviceUsage != 0 && d.deviceUsagePage != 0)
    {
        // With no device matching by its numbers, one of the same kind will do. Its cookies have
        // nothing to do with the stored one, so only the usage is compared.
        device = findDevice([&d](const platform::JoystickDevice& v) {
            return v.usage == d.deviceUsage && v.usagePage == d.deviceUsagePage;
        });
        if (device >= 0)
            element = findElement(static_cast<uint32_t>(device), byUsage);
    }
    // Only the binding is emptied. The definition stays as stored, so the control works again when
    // its device is found in a later run.
    if (device < 0 || element < 0)
    {
        *binding = DeviceControlBinding{};
        TRACE_FAILURE();
        return false;
    }
    platform::JoystickElement* part =
        platform::GetJoystickElement(static_cast<uint32_t>(device), static_cast<uint32_t>(element));
    // The element takes its scale and calibration from the record; without this the device would
    // answer with a range other than the one the player set up.
    part->userMinimum = d.offValue;
    part->userMaximum = d.onValue;
    part->calibrationMinimum = d.calibrationMin;
    part->calibrationMaximum = d.calibrationMax;
    *binding = DeviceControlBinding{
        1, platform::MakeJoystickElementReference(static_cast<uint32_t>(device), static_cast<uint32_t>(element))};
    return true;
}

bool UserInfo::ReconfigureAllDeviceControls()
{
    TRACE_FUNCTION();
    bool result = true;
    // Goes through all the slots and sets, not just the current pilot's, so that switching pilot
    // or set needs no new search. A control that cannot be bound does not stop the others.
    for (uint32_t p = 0; p < kMaxUsers; ++p)
        for (UserDeviceControlSet& set : users[p].deviceSets)
            for (UserDeviceControlDefinition& definition : set.definitions)
                if (definition.assigned == 1)
                    result = ReconfigureDeviceControl(&definition);
    return result;
}
