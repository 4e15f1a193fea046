/*
 * Puts a fatal error's text in an SDL message box, or on standard error where nobody could answer
 * a window. ShowModalMessage works through the choices in order: the override, the unattended flag
 * and environment variable, then whether a real video driver is running. Only past these is the
 * text wrapped by WrapText and shown. Both file-level variables are plain globals without locking,
 * so setters and messages belong on one thread.
 */
#include "PlatformMessageBox.h"

#include "PlatformVideo.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

MessageOverride messageOverride = nullptr;
bool unattendedRun = false;

MessageShown ToStandardError(const char* utf8Title, const char* utf8Text)
{
    std::fprintf(stderr, "%s: %s\n", utf8Title, utf8Text);
    std::fflush(stderr);
    return MessageShown::standardError;
}

bool ContinuationByte(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the bytes that fail this test
    // counts characters.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string WrapText(const char* utf8Text, size_t columns)
{
    std::string out;
    if (utf8Text == nullptr)
        return out;
    if (columns == 0)
        columns = 1;
    const std::string text(utf8Text);
    size_t lineStart = 0; // where the line being filled starts in `out`
    size_t lineCharacters = 0;
    size_t at = 0;
    while (at < text.size())
    {
        if (text[at] == '\n')
        {
            while (!out.empty() && out.size() > lineStart && out.back() == ' ')
                out.pop_back();
            out += '\n';
            lineStart = out.size();
            lineCharacters = 0;
            ++at;
            continue;
        }
        if (text[at] == ' ')
        {
            // Blanks are not copied here but counted again once the next word is known, so those
            // at a wrap, at a line's start or at the end of the text disappear.
            ++at;
            continue;
        }
        // The next word and its length in characters.
        size_t end = at;
        size_t characters = 0;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n')
        {
            if (!ContinuationByte(text[end]))
                ++characters;
            ++end;
        }
        // The blanks before it: kept inside a line (sentences end with two).
        size_t blanks = 0;
        for (size_t back = at; back > 0 && text[back - 1] == ' '; --back)
            ++blanks;
        // With 10 columns, "hello", two blanks and "you" make exactly 10 and stay together; "your"
        // would make 11 and starts a new line, without the blanks.
        if (lineCharacters > 0 && lineCharacters + blanks + characters > columns)
        {
            out += '\n';
            lineStart = out.size();
            lineCharacters = 0;
        }
        else if (lineCharacters > 0)
        {
            out.append(blanks, ' ');
            lineCharacters += blanks;
        }
        // A word wider than a whole line is cut at the line's end.
        size_t wordAt = at;
        while (wordAt < end)
        {
            if (lineCharacters == columns)
            {
                out += '\n';
                lineStart = out.size();
                lineCharacters = 0;
            }
            size_t next = wordAt + 1;
            // A cut falls only between characters: the continuation bytes travel with their lead
            // byte. A word of 150 characters in 64 columns becomes pieces of 64, 64 and 22.
            while (next < end && ContinuationByte(text[next]))
                ++next;
            out.append(text, wordAt, next - wordAt);
            ++lineCharacters;
            wordAt = next;
        }
        at = end;
    }
    return out;
}

MessageShown ShowModalMessage(const char* utf8Title, const char* utf8Text)
{
    const char* title = utf8Title != nullptr ? utf8Title : "";
    const char* text = utf8Text != nullptr ? utf8Text : "";
    if (messageOverride != nullptr)
    {
        messageOverride(title, text);
        return MessageShown::window;
    }
    const char* toStandardError = std::getenv("ORVEX_ERROR_TO_STDERR");
    if (unattendedRun || (toStandardError != nullptr && toStandardError[0] != '\0'))
        return ToStandardError(title, text);
    // Without a video device of its own SDL would try any display it can reach;
    // with none initialised there is nobody to show the window to.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && !StartVideo())
        return ToStandardError(title, text);
    const char* driver = SDL_GetCurrentVideoDriver();
    // These two drivers have no screen, so a modal window would wait for a key press that cannot
    // come.
    if (driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)
        return ToStandardError(title, text);

    SDL_MessageBoxButtonData button = {};
    button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    button.buttonid = 1;
    button.text = "OK";
    // SDL is handed only a pointer to this string, so it has to outlive the SDL_ShowMessageBox
    // call.
    const std::string wrapped = WrapText(text, kMessageColumns);
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.window = nullptr;
    data.title = title;
    data.message = wrapped.c_str();
    data.numbuttons = 1;
    data.buttons = &button;
    int pressed = 0;
    SetModalWindowShowing(true);
    const int shown = SDL_ShowMessageBox(&data, &pressed);
    // Cleared before the result is examined, so the flag is down on the failure path too.
    SetModalWindowShowing(false);
    if (shown != 0)
    {
        // An X server without the window's core fonts, for one.
        std::fprintf(stderr, "orvex-saltra: the message window could not be shown: %s\n", SDL_GetError());
        // The fallback writes the unwrapped text, since standard error has no column limit here.
        return ToStandardError(title, text);
    }
    return MessageShown::window;
}

void SetUnattended(bool unattended)
{
    unattendedRun = unattended;
}

void SetMessageOverride(MessageOverride handler)
{
    messageOverride = handler;
}

} // namespace platform
