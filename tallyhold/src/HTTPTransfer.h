// One request to the score server: an address, form fields and the reply. The
// context fills it on the caller's thread, the worker performs it, and the
// caller reads the reply once the worker has finished; the hand-over through
// the thread handler orders these, so nothing of it is shared while it runs.
//
// The request is an HTTP/1.1 POST. Every field name and value is
// percent-escaped on its own; the fields travel in the query and in the
// form-encoded body, except secret ones (the password), which travel in the
// body only. Plain http is refused unless the configuration allows it, and
// then only to a loopback address, never through a proxy. Certificates are
// always verified; there are connect and total timeouts, a status other than
// 2xx fails, and a reply bigger than kMaximumReplyBytes fails. The HTTP client library is opened by the first
// transfer (CurlLibrary.h); when it is missing, every transfer fails.
#pragma once

#include "TYXMLConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tallyhold {

class HTTPTransfer {
public:
    static constexpr int32_t kReadToEnd = -49;
    static constexpr int32_t kFailed = -50;
    static constexpr size_t kMaximumReplyBytes = 1 << 20;
    // The header that identifies this library to the score server, and the
    // fixed text of 11 characters the server expects in it.
    static constexpr const char* kClientHeader = "X-Your-Mom";
    static constexpr const char* kClientIdentification = "Tallyhold/1";

    HTTPTransfer();
    explicit HTTPTransfer(const char* address);
    ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    void SetURL(const char* address);
    // A value length of 0 means the length of the value text. A secret field
    // is sent in the body only.
    void AddParameter(const char* name, const char* value, int32_t valueLength, bool secret = false);
    void SetServerSettings(const ServerSettings& settings) { serverSettings = settings; }
    void SetCertificateAuthorityFile(const std::string& file) { certificateAuthorityFile = file; }

    // The escaped fields of the query ("name=value" joined by "&"), and of the body.
    const std::string& GetParameters() const { return queryText; }
    const std::string& GetBody() const { return bodyText; }
    int32_t GetParametersLength() const { return static_cast<int32_t>(queryText.size()); }

    // Appends reply bytes, keeping a zero byte after them; returns count.
    size_t AppendData(const char* bytes, size_t count);
    // The reply so far (none when nothing was received) and its length.
    const char* GetReceivedData(int32_t* length) const;

    // Performs the request on the calling thread: kReadToEnd or kFailed. The
    // connect and total time limits bound how long it takes.
    int32_t PerformTransfer();

    // Why the last transfer failed, for tests and the log (never the address).
    std::string GetFailureReason() const;

    // The work function of the worker thread: PerformTransfer of the transfer.
    static int32_t httpThreadFunc(void* transfer, void* unused);
    // The HTTP client's receive callback.
    static size_t dataReceived(char* bytes, size_t size, size_t count, void* transfer);

private:
    int32_t Fail(const std::string& reason);

    std::string baseURL;
    std::string queryText;
    std::string bodyText;
    std::vector<char> receivedData;
    size_t receivedLength = 0;
    bool replyTooBig = false;
    ServerSettings serverSettings;
    std::string certificateAuthorityFile;
    std::string failureReason;
};

// True when the address's host is a loopback address: 127.0.0.0/8, [::1] or
// "localhost", with at most a port after it and no user information.
bool IsLoopbackAddress(const std::string& address);

// Percent-escapes every byte but the unreserved characters of a URL.
std::string EscapeFormComponent(const char* text, size_t length);

} // namespace tallyhold
