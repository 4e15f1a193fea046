// The modal message window of fatal errors.
//
// ShowModalMessage() shows a window with a title, a text and one OK button and
// returns once the user has pressed OK. Where no window can be shown (no
// display, no message box support) the text goes to standard error and the
// call returns at once, as if OK had been pressed; so it does when the
// environment variable ORVEX_ERROR_TO_STDERR is set, which lets tests read the
// text without a display, and in a run nobody attends (SetUnattended: a smoke
// test, which must never wait for input). The result tells which of the two
// happened.
// Tests in the same process may replace the window with SetMessageOverride.
// Texts are UTF-8. Main thread only.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class MessageShown
{
    window,        // shown in a window and closed with OK
    standardError  // written to standard error
};

// The window draws each line of its text as one line, as wide as it is: long
// texts are broken into lines of at most kMessageColumns characters first.
MessageShown ShowModalMessage(const char* utf8Title, const char* utf8Text);

constexpr size_t kMessageColumns = 64;
// `utf8Text` with its blank runs turned into line breaks so that no line holds
// more than `columns` characters (UTF-8 sequences count as one); a word longer
// than a line is broken inside. Line breaks already there are kept.
std::string WrapText(const char* utf8Text, size_t columns);

// Nobody is there to press OK: every message goes to standard error.
void SetUnattended(bool unattended);

using MessageOverride = void (*)(const char* utf8Title, const char* utf8Text);
// Test seam: messages go to `handler` instead (nullptr restores the window).
void SetMessageOverride(MessageOverride handler);

} // namespace platform
