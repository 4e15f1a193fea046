#include "ErrorDisplay.h"

#include "GameGlobals.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "PlatformEventLoop.h"
#include "PlatformFolders.h"
#include "PlatformMenus.h"
#include "PlatformMessageBox.h"
#include "PlatformText.h"

#include <string>

namespace {

constexpr uint32_t kOKCommand = platform::FourCharCode("ok  ");

} // namespace

bool DisplayError(const char* message)
{
    TRACE_FUNCTION();
    if (platform::ApplicationFolder().empty())
    {
        LOG_MESSAGE("Could not get a reference to the main bundle.");
        TRACE_FAILURE();
        return false;
    }
    platform::InterfaceFile* interfaceFile = platform::OpenInterfaceFile("Interface");
    if (interfaceFile == nullptr)
    {
        LOG_FORMAT("Got error %d trying to get the reference to the main NIB file.", -1);
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("Created NIB reference for main bundle.");
    LOG_MESSAGE("Created window for error window.");
    platform::CloseInterfaceFile(interfaceFile);

    // Texts that name systems or keys are worded for this platform in the strings
    // table. The message is Mac Roman text; the window shows UTF-8.
    const char* text = message != nullptr ? message : "";
    if (MStringLocalizer::stringLocalizer != nullptr)
        text = MStringLocalizer::stringLocalizer->GetLocalizedString(text);
    const std::string utf8 = platform::MacRomanToUtf8(text);
    platform::ShowModalMessage("Orvex Saltra", utf8.c_str());

    // The window has been closed with OK.
    platform::InputEvent okCommand;
    okCommand.eventClass = platform::kEventClassCommand;
    okCommand.eventKind = platform::kEventCommandProcess;
    okCommand.commandID = kOKCommand;
    ErrorEventHandler(nullptr, okCommand, nullptr);
    return true;
}

int32_t ErrorEventHandler(void* call, const platform::InputEvent& event, void* userData)
{
    TRACE_FUNCTION();
    (void)call;
    (void)userData;
    if (event.eventClass != platform::kEventClassCommand || event.eventKind != platform::kEventCommandProcess ||
        event.commandID != kOKCommand)
        return platform::kEventNotHandled;
    // The modal state has ended and the window is gone; a window shown while
    // the event loop runs ends the loop too.
    if (programInitialized == 1)
        platform::QuitApplicationEventLoop();
    return platform::kNoError;
}
