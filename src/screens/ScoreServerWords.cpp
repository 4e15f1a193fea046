/*
 * Turns an outcome of the score library into a sentence for the player. The host is cut out of the
 * configuration by plain text search and reduced to a bare name. The failure text picks a pattern
 * by outcome and by whether a reason is known, then has the pattern localized and its placeholders
 * filled in order. Nothing is kept between calls.
 */
#include "ScoreServerWords.h"

#include <cctype>
#include <cstring>

#include "AlertOverlay.h"
#include "ScreenProtocol.h"
#include "Tallyhold.h"

std::string ScoreServerHost(const char* configuration)
{
    if (configuration == nullptr)
        return "";
    // Each search starts where the one before it matched, and a miss passes a null pointer on, so
    // one test of `end` covers a missing opening tag, bracket or closing tag.
    const char* open = std::strstr(configuration, "<server");
    const char* start = open != nullptr ? std::strchr(open, '>') : nullptr;
    const char* end = start != nullptr ? std::strstr(start, "</server>") : nullptr;
    if (end == nullptr)
        return "";
    std::string address(start + 1, end);
    // The scheme has to go first: its colon would otherwise be taken for the one before the port
    // and end the host there.
    const size_t scheme = address.find("://");
    if (scheme != std::string::npos)
        address.erase(0, scheme + 3);
    // Port, path, query and trailing white space all end the host, so "name:80/list" becomes
    // "name".
    const size_t stop = address.find_first_of(":/?# \t\r\n");
    if (stop != std::string::npos)
        address.erase(stop);
    // A host is letters, digits, dots and dashes; anything else is not shown.
    for (char c : address)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'))
            return "";
    return address;
}

std::string FillLocalizedText(const char* key, std::initializer_list<std::string> values)
{
    char format[kOverlayMessageLength + 1];
    LocalizeScreenText(key, format, sizeof format);
    std::string text;
    const std::string* value = values.begin();
    for (const char* c = format; *c != '\0'; ++c)
    {
        // At the last character `c[1]` is the terminator, which does not match, so the look ahead
        // stays within the text.
        if (c[0] == '%' && c[1] == 's')
        {
            if (value != values.end())
                text += *value++;
            ++c;
        }
        else
            text += *c;
    }
    return text;
}

std::string ScoreServerFailureText(int32_t outcome, const std::string& host, const std::string& reason)
{
    // An unknown host is shown as a question mark, so the sentence has no gap.
    const std::string shown = host.empty() ? "?" : host;
    switch (outcome)
    {
    case TY_TRANSFER_FAILED:
        if (!reason.empty())
            return FillLocalizedText("The score server %s could not be reached: %s.", {shown, reason});
        return FillLocalizedText(
            "The score server %s could not be reached: there is no connection to it, or it did not answer in time.",
            {shown});
    case TY_NO_CONFIGURATION:
        return FillLocalizedText("The score settings (orvexsaltra.xml) are missing or name no score server.", {});
    case TY_XML_PARSE_FAILED:
        return FillLocalizedText(
            "The score settings (orvexsaltra.xml), or the answer of the score server %s, could not be read.",
            {shown});
    case TY_REFUSED:
    case TY_OTHER_FAILURE:
        if (!reason.empty())
            return FillLocalizedText("The score server %s refused the request, saying \"%s\".", {shown, reason});
        return FillLocalizedText("The score server %s refused the request.", {shown});
    default:
        return FillLocalizedText("The score server %s could not be used.", {shown});
    }
}
