/*
 * Keeps one process-wide list of opened SDL joysticks and presents the axes, buttons and hats of a
 * device as a single run of numbered elements that the game polls. BuildJoystickList opens the
 * devices and fills the list, UpdateJoysticks refreshes SDL's state, and GetJoystickElementValue
 * reads from that state. Building a list, or releasing a built one, moves a generation number on,
 * so an element reference made against an earlier list resolves to null instead of to a different
 * control. ReadKeyMap stands apart from the list and turns SDL's keyboard state into a bit map of
 * key codes.
 */
#include "PlatformJoystick.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "PlatformKeyboard.h"
#include "PlatformLog.h"

namespace platform {

namespace {

enum class Source
{
    Axis,
    Button,
    Hat
};

struct OpenElement
{
    JoystickElement element;
    Source source = Source::Axis;
    int index = 0;
};

// Holds the SDL handle without closing it on destruction, so entries can be moved into the list
// freely; ReleaseJoystickList does the closing.
struct OpenDevice
{
    JoystickDevice device;
    SDL_Joystick* joystick = nullptr;
    std::vector<OpenElement> elements;
};

std::vector<OpenDevice> devices;
bool listBuilt = false;
bool subsystemStarted = false;
uint32_t generation = 1;

constexpr uint32_t kAxisUsages[] = {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38};
constexpr uint32_t kSliderUsage = 0x36;

// Zero is skipped when the counter wraps, so a reference whose generation is 0 never resolves.
void NextGeneration()
{
    ++generation;
    if (generation == 0)
        generation = 1;
}

// 32-bit FNV-1a over the bytes of the text. A result of 0 becomes 1, so a location ID made here is
// never 0.
uint32_t Hash(const char* text)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
        hash = (hash ^ *p) * 16777619u;
    return hash == 0 ? 1 : hash;
}

// Cuts a name to 255 characters plus the terminator; a null name gives an empty field.
void CopyName(char (&field)[256], const char* text)
{
    std::snprintf(field, sizeof field, "%s", text != nullptr ? text : "");
}

// Hat directions as the old devices report them: 0 centred, 1 up, then clockwise.
int32_t HatValue(Uint8 hat)
{
    // SDL's hat state is a bit mask, up being 1 and right 2, so right-up arrives as 3 and leaves
    // as 2. The centre and impossible mixtures such as up with down give 0.
    switch (hat)
    {
    case SDL_HAT_UP: return 1;
    case SDL_HAT_RIGHTUP: return 2;
    case SDL_HAT_RIGHT: return 3;
    case SDL_HAT_RIGHTDOWN: return 4;
    case SDL_HAT_DOWN: return 5;
    case SDL_HAT_LEFTDOWN: return 6;
    case SDL_HAT_LEFT: return 7;
    case SDL_HAT_LEFTUP: return 8;
    default: return 0;
    }
}

// `index` counts within one kind of control, as SDL's getters expect, while the element's place in
// the list counts across all kinds.
void AddElement(OpenDevice& open, Source source, int index)
{
    OpenElement added;
    added.source = source;
    added.index = index;
    JoystickElement& element = added.element;
    char name[64];
    switch (source)
    {
    case Source::Axis:
        element.type = kJoystickElementAxis;
        element.usagePage = kGenericDesktopPage;
        // The first nine axes take 0x30 to 0x38 in order; the tenth and later ones share the
        // slider usage.
        element.usage = index < static_cast<int>(std::size(kAxisUsages)) ? kAxisUsages[index] : kSliderUsage;
        element.minimum = -32768;
        element.maximum = 32767;
        std::snprintf(name, sizeof name, "Axis %d", index + 1);
        break;
    case Source::Button:
        element.type = kJoystickElementButton;
        element.usagePage = kButtonPage;
        element.usage = static_cast<uint32_t>(index) + 1;
        element.minimum = 0;
        element.maximum = 1;
        std::snprintf(name, sizeof name, "Button %d", index + 1);
        break;
    case Source::Hat:
        element.type = kJoystickElementMisc;
        element.usagePage = kGenericDesktopPage;
        element.usage = kHatSwitchUsage;
        element.minimum = 0;
        element.maximum = 8;
        std::snprintf(name, sizeof name, "Hat %d", index + 1);
        break;
    }
    // Calibration starts at the full range, so CalibrateJoystickValue returns in-range values
    // unchanged until a caller narrows these fields through the element's pointer.
    element.scaledMinimum = element.minimum;
    element.scaledMaximum = element.maximum;
    element.calibrationMinimum = element.minimum;
    element.calibrationMaximum = element.maximum;
    element.userMinimum = element.minimum;
    element.userMaximum = element.maximum;
    // The cookie is the list position plus one: with two axes and three buttons, the second button
    // sits at position 3 and gets cookie 4.
    element.cookie = static_cast<uint32_t>(open.elements.size()) + 1;
    CopyName(element.name, name);
    open.elements.push_back(added);
}

OpenElement* Find(uint32_t device, uint32_t element)
{
    if (device >= devices.size() || element >= devices[device].elements.size())
        return nullptr;
    return &devices[device].elements[element];
}

} // namespace

// Can be called again at any time, as the old list is released first. When the subsystem fails to
// start, the list stays empty and unbuilt; when no joystick is attached, it is empty but built.
bool BuildJoystickList()
{
    PLATFORM_TRACE_FUNCTION();
    ReleaseJoystickList();
    // The game polls: values must keep coming while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
    {
        PLATFORM_LOG_FORMAT("The joystick subsystem could not be started: %s", SDL_GetError());
        PLATFORM_TRACE_FAILURE();
        return false;
    }
    subsystemStarted = true;
    const int count = SDL_NumJoysticks();
    devices.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i)
    {
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (joystick == nullptr)
        {
            PLATFORM_LOG_FORMAT("Joystick %d could not be opened.", i);
            // Skipped devices leave no gap, so a device number here can be lower than SDL's index
            // for it.
            continue;
        }
        OpenDevice open;
        open.joystick = joystick;
        JoystickDevice& device = open.device;
        device.vendorID = SDL_JoystickGetVendor(joystick);
        device.productID = SDL_JoystickGetProduct(joystick);
        device.usagePage = kGenericDesktopPage;
        device.usage = SDL_JoystickGetType(joystick) == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? kGamePadUsage
                                                                                          : kJoystickUsage;
        CopyName(device.name, SDL_JoystickName(joystick));
        const char* path = SDL_JoystickPath(joystick);
        if (path != nullptr && path[0] != 0)
            device.locationID = Hash(path);
        else
        {
            // No port to name: the rank among devices of the same model tells them apart.
            int rank = 0;
            // Only devices already in the list are counted, so the third of one model gets rank 2
            // and hashes its name followed by "#2". The result thus depends on SDL's order.
            for (const OpenDevice& other : devices)
                if (other.device.vendorID == device.vendorID && other.device.productID == device.productID)
                    ++rank;
            char key[300];
            std::snprintf(key, sizeof key, "%s#%d", device.name, rank);
            device.locationID = Hash(key);
        }
        const int axes = SDL_JoystickNumAxes(joystick);
        const int buttons = SDL_JoystickNumButtons(joystick);
        const int hats = SDL_JoystickNumHats(joystick);
        // SDL reports a failed count as a negative number; taken as 0 here, it cannot turn into a
        // huge reservation, and the loops below then add nothing.
        open.elements.reserve(static_cast<size_t>((axes > 0 ? axes : 0) + (buttons > 0 ? buttons : 0) +
                                                  (hats > 0 ? hats : 0)));
        for (int a = 0; a < axes; ++a)
            AddElement(open, Source::Axis, a);
        for (int b = 0; b < buttons; ++b)
            AddElement(open, Source::Button, b);
        for (int h = 0; h < hats; ++h)
            AddElement(open, Source::Hat, h);
        devices.push_back(std::move(open));
    }
    listBuilt = true;
    NextGeneration();
    return true;
}

void ReleaseJoystickList()
{
    // The handles must be closed while the subsystem still runs, hence before SDL_QuitSubSystem.
    for (OpenDevice& open : devices)
        if (open.joystick != nullptr)
            SDL_JoystickClose(open.joystick);
    devices.clear();
    devices.shrink_to_fit();
    // SDL counts subsystem starts, so only a start made by BuildJoystickList is undone.
    if (subsystemStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        subsystemStarted = false;
    }
    if (listBuilt)
        NextGeneration();
    listBuilt = false;
}

bool JoystickListBuilt()
{
    return listBuilt;
}

uint32_t CountJoysticks()
{
    return static_cast<uint32_t>(devices.size());
}

uint32_t JoystickListGeneration()
{
    return generation;
}

// The pointer leads into the list itself and is valid only until the next build or release.
JoystickDevice* GetJoystick(uint32_t device)
{
    return device < devices.size() ? &devices[device].device : nullptr;
}

uint32_t CountJoystickElements(uint32_t device)
{
    return device < devices.size() ? static_cast<uint32_t>(devices[device].elements.size()) : 0;
}

JoystickElement* GetJoystickElement(uint32_t device, uint32_t element)
{
    OpenElement* open = Find(device, element);
    return open != nullptr ? &open->element : nullptr;
}

// The indices are not checked here; ResolveJoystickElement answers null for ones out of range.
JoystickElementReference MakeJoystickElementReference(uint32_t device, uint32_t element)
{
    return JoystickElementReference{generation, device, element};
}

// The first build gives generation 2 and a rebuild gives 4, one step for the release and one for
// the build, so a reference from the first list no longer matches.
JoystickElement* ResolveJoystickElement(const JoystickElementReference& reference)
{
    if (!listBuilt || reference.generation != generation)
        return nullptr;
    return GetJoystickElement(reference.device, reference.element);
}

void UpdateJoysticks()
{
    if (listBuilt && !devices.empty())
        SDL_JoystickUpdate();
}

// An unknown device or element gives 0, which is also a valid reading.
int32_t GetJoystickElementValue(uint32_t device, uint32_t element)
{
    const OpenElement* open = Find(device, element);
    if (open == nullptr)
        return 0;
    SDL_Joystick* joystick = devices[device].joystick;
    switch (open->source)
    {
    case Source::Axis: return SDL_JoystickGetAxis(joystick, open->index);
    case Source::Button: return SDL_JoystickGetButton(joystick, open->index);
    case Source::Hat: return HatValue(SDL_JoystickGetHat(joystick, open->index));
    }
    return 0;
}

// First widens the element's calibration range to take in the value, then stretches that range
// onto minimum to maximum. With calibration -100 to 100 on an axis, 50 becomes 150 * 65535 / 200 -
// 32768 = 16383.
int32_t CalibrateJoystickValue(int32_t value, JoystickElement* element)
{
    if (element == nullptr)
        return value;
    if (value < element->calibrationMinimum)
        element->calibrationMinimum = value;
    if (value > element->calibrationMaximum)
        element->calibrationMaximum = value;
    // Worked in 64 bits because the product of two full axis ranges exceeds 32 bits.
    const int64_t seen = static_cast<int64_t>(element->calibrationMaximum) - element->calibrationMinimum;
    const int64_t range = static_cast<int64_t>(element->maximum) - element->minimum;
    // Calibration limits that coincide give no range to divide by, so the value passes unscaled.
    if (seen <= 0)
        return value;
    int64_t scaled = (static_cast<int64_t>(value) - element->calibrationMinimum) * range / seen + element->minimum;
    if (scaled < element->minimum)
        scaled = element->minimum;
    if (scaled > element->maximum)
        scaled = element->maximum;
    return static_cast<int32_t>(scaled);
}

void ReadKeyMap(uint8_t keyMap[kKeyMapBytes])
{
    std::memset(keyMap, 0, kKeyMapBytes);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (state == nullptr)
        return;
    for (int scancode = 0; scancode < count; ++scancode)
    {
        if (state[scancode] == 0)
            continue;
        const uint32_t code = MacKeyCodeFromScancode(scancode);
        // Key code 10 is bit 2 of byte 1. Codes beyond the map are dropped, which keeps the write
        // inside the array.
        if (code < kKeyMapBytes * 8)
            keyMap[code >> 3] |= static_cast<uint8_t>(1u << (code & 7));
    }
}

} // namespace platform
