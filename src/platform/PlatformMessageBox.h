// The modal message window of fatal errors.
//
// ShowModalMessage() shows a window with a title, a text and one OK button and
// returns once the user has pressed OK. Where no window can be shown (no
// display, no message box support) the text goes to standard error and the
// call returns at once, as if OK had been pressed; so it does when the
// environment variable ORVEX_ERROR_TO_STDERR is set, which lets tests read the
// text without a display. The result tells which of the two happened.
// Tests in the same process may replace the window with SetMessageOverride.
// Texts are UTF-8. Main thread only.
#pragma once

namespace platform {

enum class MessageShown
{
    window,        // shown in a window and closed with OK
    standardError  // written to standard error
};

MessageShown ShowModalMessage(const char* utf8Title, const char* utf8Text);

using MessageOverride = void (*)(const char* utf8Title, const char* utf8Text);
// Test seam: messages go to `handler` instead (nullptr restores the window).
void SetMessageOverride(MessageOverride handler);

} // namespace platform
