/*
 * Splits a picture's file name into the text before and after its frame number, finds the pair
 * indicator in it, and puts any frame's name together again from these parts. Scan fills the
 * fields and FrameName only reads them, so Scan has to run first. Whether a name counts as a
 * series depends on the folder too: the file with the next number must exist there, otherwise the
 * name is split at its last period instead.
 */
#include "SpriteSeriesName.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "Logger.h"
#include "SpriteHandler.h"

namespace {

// The eight transparency indicators, in the order the letters are taken.
constexpr const char* kLetterOrder[8] = {"(b)", "(w)", "(B)", "(W)", "(i)", "(m)", "(I)", "(M)"};
// The same indicators in the order the position is taken.
constexpr const char* kPositionOrder[8] = {"(b)", "(w)", "(B)", "(W)", "(i)", "(I)", "(m)", "(M)"};

// The partner keeps the letter's case, so "(B)" pairs with "(W)" and not with "(w)". A letter
// outside the four pairs gives 0.
char CompanionOf(char letter)
{
    switch (letter)
    {
    case 'b': return 'w';
    case 'w': return 'b';
    case 'B': return 'W';
    case 'W': return 'B';
    case 'i': return 'm';
    case 'm': return 'i';
    case 'I': return 'M';
    case 'M': return 'I';
    default: return 0;
    }
}

// Pads with zeros up to `digits` but never cuts: 7 in two digits is "07", while 100 in two digits
// stays "100". Scan lets no field wider than 9 through, so the buffer has room to spare.
std::string NumberField(uint32_t value, uint32_t digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*u", static_cast<int>(digits), static_cast<unsigned>(value));
    return text;
}

} // namespace

std::string SpriteSeriesName::ItemPath(const std::string& folderLocation, const std::string& name)
{
    // An empty folder must not add the slash, which would turn a relative name into one at the
    // root.
    return folderLocation.empty() ? name : folderLocation + "/" + name;
}

void SpriteSeriesName::Scan(const std::string& name, bool tileLayout, int32_t singleImageOption,
                            const std::string& folderLocation)
{
    alphaMode = 0;
    for (const char* indicator : {"(b)", "(B)", "(w)", "(W)"})
        if (name.find(indicator) != std::string::npos)
            alphaMode = 1;
    // The black and white pair takes precedence: a name with both "(b)" and "(i)" stays in mode 1.
    if (alphaMode == 0)
        for (const char* indicator : {"(i)", "(I)", "(m)", "(M)"})
            if (name.find(indicator) != std::string::npos)
                alphaMode = 2;
    LOG_MESSAGE(alphaMode == 1   ? "Alpha computed from black and white image pairs."
                : alphaMode == 2 ? "Alpha computed from image and mask pairs."
                                 : "Alpha already encoded in image.");

    // Look back from the last character for the digit before the extension.
    singleImage = false;
    // Signed, because the walk ends at -1 when there is no digit. An empty name starts there.
    long position = static_cast<long>(name.size()) - 1;
    bool periodMet = false;
    if (tileLayout)
    {
        while (position >= 0 && !std::isdigit(static_cast<unsigned char>(name[position])))
            --position;
        if (position < 0)
            LOG_MESSAGE("Only a single image was given.");
        singleImage = true;
    }
    else
    {
        // The digit must stand directly before the period once one is met. "ship01.png" stops at
        // the "1", index 5. "ship.png" meets "h" after the period and is a single image, as is
        // "ship01(b).png", where ")" follows.
        while (position >= 0 && !std::isdigit(static_cast<unsigned char>(name[position])))
        {
            if (name[position] == '.')
                periodMet = true;
            --position;
            if (position < 0 || (periodMet && !std::isdigit(static_cast<unsigned char>(name[position]))))
            {
                singleImage = true;
                LOG_MESSAGE("Only a single image was given.");
                break;
            }
        }
        // Catches the empty name, for which the loop above never runs.
        if (position < 0)
            singleImage = true;
        if (singleImageOption == 1)
            singleImage = true;
    }

    digitCount = 0;
    startNumber = 0;
    if (!singleImage)
    {
        // Widens the digit found to its whole run. For "ship01.png" `first` becomes 4, which gives
        // two digits, start number 1, root "ship" and tail ".png"; the probe is then "ship02.png".
        long first = position;
        while (first > 0 && std::isdigit(static_cast<unsigned char>(name[first - 1])))
            --first;
        digitCount = static_cast<uint32_t>(position - first + 1);
        // Long runs of digits are no frame numbers a series could count up from.
        if (digitCount > 9)
            singleImage = true;
        else
        {
            // Nine digits at most reach this point, so the number and the one after it both fit in
            // 32 bits.
            startNumber = static_cast<uint32_t>(std::strtoul(name.substr(first, digitCount).c_str(), nullptr, 10));
            LOG_FORMAT("Starting digit is %d.", static_cast<int>(startNumber));
            rootName = name.substr(0, first);
            tailName = name.substr(position + 1);
            LOG_FORMAT("Root file name is \"%s\".", rootName.c_str());
            LOG_FORMAT("Tail file name is \"%s\".", tailName.c_str());
            const std::string probe = rootName + NumberField(startNumber + 1, digitCount) + tailName;
            LOG_FORMAT("Test file name now <%s>", probe.c_str());
            FSSpec probeSpec;
            probeSpec.folder = folderLocation;
            if (SpriteHandler::FileExists(&probeSpec, probe.c_str()) != 0)
                LOG_MESSAGE("We have more than a single image.");
            else
                singleImage = true;
        }
        // The last digit run may prove to be no series after all. Clearing the field here lets the
        // digits go back into the root name below.
        if (singleImage)
        {
            digitCount = 0;
            startNumber = 0;
        }
    }

    if (singleImage)
    {
        LOG_MESSAGE("We have a single image, so we check the root file name for periods.");
        rootName = name;
        tailName.clear();
        LOG_FORMAT("So far the root file name is <%s>.", rootName.c_str());
        // The last period counts, and the tail keeps it: "a.b.png" gives "a.b" and ".png". Without
        // a period the whole name is the root and the tail stays empty.
        const size_t period = name.rfind('.');
        if (period != std::string::npos)
        {
            LOG_MESSAGE("Found a period in the file name.");
            LOG_FORMAT("Computed root file name length to be %d.", static_cast<int>(period));
            rootName = name.substr(0, period);
            tailName = name.substr(period);
        }
        LOG_FORMAT("Root file name is \"%s\".", rootName.c_str());
        LOG_FORMAT("Tail file name is \"%s\".", tailName.c_str());
    }

    mainLetter = companionLetter = 0;
    indicatorPosition = 0;
    if (alphaMode != 0)
    {
        bool inRoot = false;
        for (const char* indicator : kLetterOrder)
            if (rootName.find(indicator) != std::string::npos)
                inRoot = true;
        LOG_MESSAGE(inRoot ? "The alpha indicator is in the root." : "The alpha indicator is in the tail.");
        // The first indicator in list order wins, not the first one in the name.
        for (const char* indicator : kLetterOrder)
            if (name.find(indicator) != std::string::npos)
            {
                mainLetter = indicator[1];
                companionLetter = CompanionOf(mainLetter);
                break;
            }
        for (const char* indicator : kPositionOrder)
        {
            const size_t at = name.find(indicator);
            if (at != std::string::npos)
            {
                // `at` is the opening parenthesis, so one further is the letter itself: in
                // "ship(b)01.png" it is 4 and the position becomes 5.
                indicatorPosition = static_cast<int32_t>(at + 1);
                break;
            }
        }
        LOG_FORMAT("Alpha indicators are %c and %c.", mainLetter, companionLetter);
        LOG_FORMAT("Alpha indicator %d characters into filename \"%s\".", indicatorPosition, name.c_str());
    }
}

std::string SpriteSeriesName::FrameName(uint32_t k) const
{
    // `k` counts from the start number: with start 1 and two digits, k = 2 gives "03". A single
    // image ignores `k`.
    std::string name = singleImage ? rootName + tailName : rootName + NumberField(startNumber + k, digitCount) + tailName;
    if (alphaMode != 0 && static_cast<size_t>(indicatorPosition) < name.size())
        name[indicatorPosition] = mainLetter;
    if (name.size() > kMaxNameLength)
        return std::string();
    return name;
}
