/*
 * Gathers escaped form fields, sends them as one POST through libcurl and keeps the reply in
 * memory. The address, fields and settings go in first; PerformTransfer then vets the address,
 * builds the handles and drives them until the transfer ends, on whichever thread calls it. While
 * it runs, libcurl passes reply bytes to dataReceived, which adds them through AppendData to the
 * buffer that GetReceivedData hands out afterwards. The reply buffer and its flags are neither
 * locked nor reset here, so an object serves a single transfer and is read once that has ended.
 */
#include "HTTPTransfer.h"

#include "CurlLibrary.h"
#include "TYOutput.h"

#include <arpa/inet.h>

#include <cstring>

namespace tallyhold {

namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The configured address may hold characters that cannot stand in a URL (a
// blank, non-ASCII letters); escape those and keep the URL's own punctuation.
std::string EscapeAddress(const std::string& address)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // Reading the bytes as unsigned keeps those from 0x80 up above the 0x7F test and the table
    // index within 0 to 15: 0xC3 becomes "%C3". A "%" passes unchanged, so an address that is
    // already escaped is not escaped twice.
    for (unsigned char c : address) {
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t length = std::strlen(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

void AppendField(std::string& list, const std::string& field)
{
    if (!list.empty()) {
        list += '&';
    }
    list += field;
}

} // namespace

bool IsLoopbackAddress(const std::string& address)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos) {
        return false;
    }
    const size_t start = scheme + 3;
    const size_t end = address.find_first_of("/?#", start);
    const std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // User information would put the real host after an "@"; a loopback
    // server needs none.
    if (authority.find('@') != std::string::npos) {
        return false;
    }
    std::string host;
    std::string rest;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) {
            return false;
        }
        host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
        in6_addr address6{};
        if (inet_pton(AF_INET6, host.c_str(), &address6) != 1 ||
            std::memcmp(&address6, &in6addr_loopback, sizeof address6) != 0) {
            return false;
        }
    } else {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string::npos ? std::string() : authority.substr(colon);
        in_addr address4{};
        if (strcasecmp(host.c_str(), "localhost") != 0 &&
            (inet_pton(AF_INET, host.c_str(), &address4) != 1 ||
             (ntohl(address4.s_addr) >> 24) != 127)) {
            return false;
        }
    }
    // Nothing but a port may follow the host.
    if (rest.empty()) {
        return true;
    }
    // Six characters are the colon and five digits, as many as the largest port, 65535, needs.
    if (rest[0] != ':' || rest.size() > 6) {
        return false;
    }
    for (size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9') {
            return false;
        }
    }
    return true;
}

// A blank becomes "%20", not "+", and "&" or "=" inside a text is escaped too, so the separators
// AddParameter puts in stay unambiguous.
std::string EscapeFormComponent(const char* text, size_t length)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

HTTPTransfer::HTTPTransfer() = default;

HTTPTransfer::HTTPTransfer(const char* address)
{
    SetURL(address);
}

HTTPTransfer::~HTTPTransfer() = default;

void HTTPTransfer::SetURL(const char* address)
{
    baseURL = address != nullptr ? address : "";
}

void HTTPTransfer::AddParameter(const char* name, const char* value, int32_t valueLength, bool secret)
{
    if (name == nullptr) {
        return;
    }
    if (value == nullptr) {
        value = "";
        valueLength = 0;
    }
    // A positive length is a limit, not a promise: a zero byte before it ends the value, so "ab"
    // with 5 sends two characters.
    size_t length = valueLength > 0 ? strnlen(value, static_cast<size_t>(valueLength)) : std::strlen(value);
    std::string field = EscapeFormComponent(name, std::strlen(name)) + "=" + EscapeFormComponent(value, length);
    if (!secret) {
        AppendField(queryText, field);
    }
    AppendField(bodyText, field);
}

size_t HTTPTransfer::AppendData(const char* bytes, size_t count)
{
    // Once touched, the buffer ends in a zero byte that receivedLength does not count. New bytes
    // go in before it: "ab" then "c" leaves four bytes stored and a length of 3.
    if (receivedData.empty()) {
        receivedData.push_back('\0');
    }
    receivedData.insert(receivedData.end() - 1, bytes, bytes + count);
    receivedLength += count;
    return count;
}

const char* HTTPTransfer::GetReceivedData(int32_t* length) const
{
    if (length != nullptr) {
        *length = static_cast<int32_t>(receivedLength);
    }
    return receivedData.empty() ? nullptr : receivedData.data();
}

size_t HTTPTransfer::dataReceived(char* bytes, size_t size, size_t count, void* object)
{
    auto* transfer = static_cast<HTTPTransfer*>(object);
    size_t total = size * count;
    // Subtracting from the limit avoids an overflowing sum, and this check keeps receivedLength
    // from passing the limit. With 1,048,000 bytes held, 576 are left, so a chunk of 1,000 is
    // refused.
    if (total > kMaximumReplyBytes - transfer->receivedLength) {
        // Returning less than was offered makes the client end the transfer.
        transfer->replyTooBig = true;
        return 0;
    }
    return transfer->AppendData(bytes, total);
}

int32_t HTTPTransfer::httpThreadFunc(void* transfer, void*)
{
    return static_cast<HTTPTransfer*>(transfer)->PerformTransfer();
}

std::string HTTPTransfer::GetFailureReason() const
{
    return failureReason;
}

int32_t HTTPTransfer::Fail(const std::string& reason)
{
    failureReason = reason;
    PrintLine("CFStream error occurred!");
    PrintLine(("Tallyhold transfer failed: " + reason).c_str());
    return kFailed;
}

int32_t HTTPTransfer::PerformTransfer()
{
    const bool plain = StartsWithNoCase(baseURL, "http://");
    if (!StartsWithNoCase(baseURL, "https://") && !plain) {
        return Fail("the server address is not an http or https address");
    }
    // Scores, names and passwords travel encrypted unless the configuration
    // allows plain http, and then only to a server on this machine (a
    // loopback test server), reached directly: nothing in clear leaves the
    // machine or passes a proxy. Through a proxy an https transfer is a tunnel.
    if (plain && !serverSettings.allowPlainHTTP) {
        return Fail("a plain http server address is refused; the configuration does not allow it");
    }
    if (plain && !IsLoopbackAddress(baseURL)) {
        return Fail("plain http is allowed only to a loopback address");
    }
    std::string address = EscapeAddress(baseURL);
    if (!queryText.empty()) {
        address += '?';
        address += queryText;
    }

    const CurlEntryPoints* curl = Curl();
    if (curl == nullptr) {
        return Fail("the HTTP client library is not available");
    }

    CURL* easy = curl->easy_init();
    CURLM* multi = curl->multi_init();
    if (easy == nullptr || multi == nullptr) {
        curl->easy_cleanup(easy);
        curl->multi_cleanup(multi);
        return kFailed;
    }
    std::string header = std::string(kClientHeader) + ": " + kClientIdentification;
    curl_slist* headers = curl->slist_append(nullptr, header.c_str());

    curl->easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
    if (plain) {
        // The "*" switches off proxies for every host, including one named by environment
        // variables.
        curl->easy_setopt(easy, CURLOPT_NOPROXY, "*");
    }
    curl->easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    // libcurl would otherwise use signals for some timeouts, which does not suit a worker thread.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_POST, 1L);
    curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(bodyText.size()));
    // libcurl keeps this pointer without copying the text, so bodyText must stay unchanged until
    // the transfer ends.
    curl->easy_setopt(easy, CURLOPT_POSTFIELDS, bodyText.c_str());
    curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!certificateAuthorityFile.empty()) {
        curl->easy_setopt(easy, CURLOPT_CAINFO, certificateAuthorityFile.c_str());
    }
    // A setting of 5 becomes 5000 ms. libcurl takes 0 as no total limit, and callers that wait for
    // the worker count on the transfer ending.
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(serverSettings.connectTimeoutSeconds * 1000));
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(serverSettings.timeoutSeconds * 1000));
    // This stops a reply by its announced size; dataReceived counts the bytes that arrive, which
    // also covers a reply that announces none.
    curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaximumReplyBytes));
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HTTPTransfer::dataReceived);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl->multi_add_handle(multi, easy);

    CURLcode result = CURLE_OK;
    bool finished = false;
    while (!finished) {
        int running = 0;
        // An error of the multi handle carries no CURLcode, so it is recorded as a receive error
        // and the check of the result below fails the transfer.
        if (curl->multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl->multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        }
        if (!finished) {
            // Sleeps until the socket is ready or a timer of the client
            // (the time limits among them) is due.
            curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    // The status must be read before the handle is freed; it stays 0 when no answer came. The
    // header list goes last because the easy handle refers to it.
    long status = 0;
    curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl->multi_remove_handle(multi, easy);
    curl->easy_cleanup(easy);
    curl->multi_cleanup(multi);
    curl->slist_free_all(headers);

    // Tested first because a refusal by dataReceived reaches here as a general write error, whose
    // text would hide the cause.
    if (replyTooBig || result == CURLE_FILESIZE_EXCEEDED) {
        return Fail("the reply is larger than the library accepts");
    }
    if (result != CURLE_OK) {
        return Fail(curl->easy_strerror(result));
    }
    // Redirects are not followed unless asked for, so a 302 fails here as well.
    if (status < 200 || status > 299) {
        return Fail("the server answered with status " + std::to_string(status));
    }
    return kReadToEnd;
}

} // namespace tallyhold

// Part of the library's exported interface, for programs that expect to set
// up and tear down its HTTP client. There is nothing to do: the client is
// opened by the first transfer and stays for the life of the process
// (CurlLibrary.h), and every transfer makes and frees its own handles.
extern "C" void HTTP_init(void) {}

extern "C" void HTTP_teardown(void) {}
