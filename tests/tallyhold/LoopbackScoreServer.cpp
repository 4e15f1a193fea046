/*
 * Runs a small score server inside the test process, over http or https, on a loopback port the
 * system picks. A request enters through Handle, which records it, checks the client header,
 * applies the chosen misbehaviour and otherwise passes the form to Authenticate, Submit or
 * Retrieve. Accounts come from Authenticate, and Submit needs one because its hash covers the
 * account's token; Retrieve ranks what Submit and AddScore stored. Handlers run on the server's
 * threads while the test calls the accessors, so one mutex guards the shared state. The page
 * functions and their helpers expect Handle to hold it already.
 */
#include "LoopbackScoreServer.h"

#include "TestCertificate.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Undoes form encoding: "a%26b+c" becomes "a&b c". A percent sign with fewer than two characters
// after it is kept as it stands.
std::string Decode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits on the separators before decoding, so an encoded '&' or '=' stays inside its value:
// "a=1&b=x%26y" gives a=1 and b=x&y. A piece without '=' is dropped, and a later '=' belongs to
// the value.
std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string field = text.substr(start, end - start);
        size_t equals = field.find('=');
        if (equals != std::string::npos) {
            fields.emplace_back(Decode(field.substr(0, equals)), Decode(field.substr(equals + 1)));
        }
        // For the last field end is the text's size, so this steps past it and ends the loop.
        start = end + 1;
    }
    return fields;
}

// Gives 40 lower-case hex digits for the 20 digest bytes; Submit compares them as text, so letter
// case matters.
std::string Sha1Hex(const std::string& input)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha1(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// Works in one pass over the input, so the '&' of an entity it has just written is not escaped
// again: "a<b" becomes "a&lt;b".
std::string EscapeXML(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string ErrorElement(int code)
{
    return "<scores><error code=\"" + std::to_string(code) + "\"/></scores>";
}

} // namespace

// Returns once the port is bound and, normally, the accept loop is running, so BaseURL can be used
// at once. Both throws come before the thread starts, since a joinable thread destroyed during
// unwinding would end the process.
LoopbackScoreServer::LoopbackScoreServer(std::vector<Board> boardList, const TestCertificate* certificate)
    : boards(std::move(boardList)), https(certificate != nullptr)
{
    if (certificate != nullptr) {
        server = std::make_unique<httplib::SSLServer>(certificate->Certificate(), certificate->Key());
    } else {
        server = std::make_unique<httplib::Server>();
    }
    if (!server->is_valid()) {
        throw std::runtime_error("loopback server not valid");
    }
    for (const char* page : {"authenticate.php", "submit.php", "retrieve.php"}) {
        // The handler keeps its own copy of the name, because it runs long after this loop
        // variable is gone.
        std::string name = page;
        server->Post("/scores/" + name, [this, name](const httplib::Request& request, httplib::Response& response) {
            Handle(name, request, response);
        });
    }
    // Binding is separate from listening so that the port is known here, before the thread takes
    // over the accept loop.
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        throw std::runtime_error("loopback server has no port");
    }
    serverThread = std::thread([this] { server->listen_after_bind(); });
    // A stop before the accept loop runs would be lost, and the join would
    // then wait for ever: start only once the loop is running.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Lets held replies go before stopping the server; otherwise the join could last as long as a slow
// reply's delay.
LoopbackScoreServer::~LoopbackScoreServer()
{
    {
        // The flag changes under the mutex so that a handler between testing it and going to sleep
        // cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
    }
    stopping.notify_all();
    server->stop();
    serverThread.join();
}

std::string LoopbackScoreServer::BaseURL() const
{
    return std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port) + "/scores/";
}

void LoopbackScoreServer::Misbehave(Misbehaviour value)
{
    std::lock_guard<std::mutex> lock(mutex);
    misbehaviour = value;
}

// Affects waits that begin afterwards; a reply already held keeps the delay it started with.
void LoopbackScoreServer::SetSlowDelayMilliseconds(int milliseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    slowDelayMilliseconds = milliseconds;
}

// The flag stays set after this call, so later slow requests also pass without waiting.
void LoopbackScoreServer::ReleaseSlowReplies()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    stopping.notify_all();
}

// Lets a test see that a request has really arrived and is being held before it goes on.
int LoopbackScoreServer::HeldReplies() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return heldReplies;
}

// Hands out a copy made under the lock, so the test can read it while further requests arrive.
std::vector<LoopbackScoreServer::SeenRequest> LoopbackScoreServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return requests;
}

// An unknown name gives 0, and AccountToken likewise gives an empty string.
int32_t LoopbackScoreServer::AccountID(const std::string& userName) const
{
    std::lock_guard<std::mutex> lock(mutex);
    auto account = accounts.find(userName);
    return account != accounts.end() ? account->second.id : 0;
}

std::string LoopbackScoreServer::AccountToken(const std::string& userName) const
{
    std::lock_guard<std::mutex> lock(mutex);
    auto account = accounts.find(userName);
    return account != accounts.end() ? account->second.token : std::string();
}

int32_t LoopbackScoreServer::RefusedHashes() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return refusedHashes;
}

// Stores a score without the account, field and hash checks of Submit. The values must follow the
// board's layout: on a timestamped board the time comes first, then the fields in order. Retrieve
// still refuses a board that is not in the board list.
void LoopbackScoreServer::AddScore(int32_t board, int32_t userID, const std::string& userName,
                                   std::vector<std::string> values)
{
    std::lock_guard<std::mutex> lock(mutex);
    scores[board].push_back(Score{userID, userName, std::move(values), nextOrder++});
}

const LoopbackScoreServer::Board* LoopbackScoreServer::FindBoard(int32_t id) const
{
    for (const Board& board : boards) {
        if (board.id == id) {
            return &board;
        }
    }
    return nullptr;
}

// Parsing needs no shared state and is done before the lock is taken; from there on requests are
// handled one at a time, except while a slow reply waits.
void LoopbackScoreServer::Handle(const std::string& page, const httplib::Request& request,
                                 httplib::Response& response)
{
    SeenRequest seen;
    seen.page = page;
    seen.target = request.target;
    seen.body = request.body;
    seen.contentType = request.get_header_value("Content-Type");
    size_t question = request.target.find('?');
    if (question != std::string::npos) {
        for (auto& field : ParseForm(request.target.substr(question + 1))) {
            seen.query.insert(field);
        }
    }
    seen.form = ParseForm(request.body);
    std::map<std::string, std::string> form(seen.form.begin(), seen.form.end());

    std::unique_lock<std::mutex> lock(mutex);
    // Recorded before any check, so Requests also shows those that are refused or answered with a
    // misbehaviour.
    requests.push_back(seen);
    if (request.get_header_value("X-Your-Mom") != kClient) {
        response.status = 403;
        response.set_content("unknown client", "text/plain");
        return;
    }
    if (misbehaviour == Misbehaviour::Slow) {
        // Waits for the delay, or ends early when the server stops or the
        // test lets the replies go.
        ++heldReplies;
        // The wait gives up the mutex while it sleeps, which lets other requests, HeldReplies and
        // ReleaseSlowReplies proceed. Afterwards the lock is held again and the request gets its
        // normal answer.
        stopping.wait_for(lock, std::chrono::milliseconds(slowDelayMilliseconds),
                          [this] { return stopped || released; });
        --heldReplies;
    } else if (MisbehavedReply(page, response)) {
        return;
    }
    std::string reply;
    if (page == "authenticate.php") {
        reply = Authenticate(form);
    } else if (page == "submit.php") {
        reply = Submit(form);
    } else {
        reply = Retrieve(form);
    }
    response.set_content(reply, page == "retrieve.php" ? "text/xml" : "text/plain");
}

// Returns true when it has filled the response and false when the normal page should answer. The
// content providers set here run after Handle has returned and released the lock, so they must not
// touch the server's members.
bool LoopbackScoreServer::MisbehavedReply(const std::string& page, httplib::Response& response)
{
    bool identify = page == "authenticate.php";
    bool retrieve = page == "retrieve.php";
    switch (misbehaviour) {
    case Misbehaviour::None:
    case Misbehaviour::Slow:
        return false;
    case Misbehaviour::Malformed:
        // In turn: an id that is not a number, a score list that is never closed, and a submit
        // reply without its leading code.
        response.set_content(identify   ? "0 4x2\rABCDEF"
                             : retrieve ? "<scores><board boardid=\"3\"><scorelist total=\"1\"></board>"
                                        : "accepted",
                             "text/plain");
        return true;
    case Misbehaviour::Short:
        // The token has two characters where Authenticate issues six, the XML stops inside a tag,
        // and a submission gets an empty body.
        response.set_content(identify ? "0 42\rAB" : retrieve ? "<scores><board boardid=\"3\"><scor" : "",
                             "text/plain");
        return true;
    case Misbehaviour::RefusedWithToken:
        // A refusal that still carries a token field after its carriage return.
        if (!identify) {
            return false;
        }
        response.set_content("2 name taken\rQWERTY", "text/plain");
        return true;
    case Misbehaviour::Html:
        response.set_content("<!DOCTYPE html>\n<html><head><title>Busy</title></head>"
                             "<body><h1>Service unavailable</h1></body></html>\n",
                             "text/html");
        return true;
    case Misbehaviour::ServerError:
        // A body that would pass for success, on a failing status.
        response.status = 500;
        response.set_content(identify ? "0 77\rABCDEF" : retrieve ? ErrorElement(5) : "0", "text/plain");
        return true;
    case Misbehaviour::Oversized:
        // Two megabytes, sent in chunks without announcing the length.
        response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            static const std::string block(64 * 1024, '0');
            // The offset counts the bytes already sent, so 32 blocks of 64 KiB go out before the
            // end is signalled.
            if (offset >= 2 * 1024 * 1024) {
                sink.done();
                return true;
            }
            return sink.write(block.data(), block.size());
        });
        return true;
    case Misbehaviour::Cut:
        // Announces a length, sends part of it and closes the connection.
        response.set_content_provider(64, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
            // Five of the 64 announced bytes are written; returning false on the next call
            // abandons the reply.
            if (offset == 0) {
                sink.write("0 42\r", 5);
                return true;
            }
            return false;
        });
        return true;
    }
    return false;
}

// Logs in or creates an account and answers "0 <id>", a carriage return and the token, or a
// refusal code with a text. A known name with the right password succeeds whether or not
// autocreate is set; with a wrong one, autocreate decides between codes 2 and 3. An absent field
// counts as empty.
std::string LoopbackScoreServer::Authenticate(const std::map<std::string, std::string>& form)
{
    auto field = [&form](const char* name) {
        auto found = form.find(name);
        return found != form.end() ? found->second : std::string();
    };
    std::string name = field("username");
    bool autoCreate = field("autocreate") == "1";
    auto account = accounts.find(name);
    if (account == accounts.end()) {
        if (!autoCreate || name.empty()) {
            return "1 no such user";
        }
        static const char* const kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
        std::string token;
        // The token follows from the user id alone, so accounts created in the same order get the
        // same tokens in every run. The arithmetic relies on unsigned wrap-around.
        uint32_t seed = static_cast<uint32_t>(nextUserID) * 2654435761u;
        for (int i = 0; i < 6; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // 57 is the length of kAlphabet; the two must change together.
            token += kAlphabet[(seed >> 16) % 57];
        }
        account = accounts.emplace(name, Account{nextUserID++, field("password"), field("email"), token}).first;
    } else if (account->second.password != field("password")) {
        return autoCreate ? "2 name taken" : "3 wrong password";
    }
    return "0 " + std::to_string(account->second.id) + "\r" + account->second.token;
}

// Checks the board, the user, the score fields and then the hash, and stores a score only when all
// four pass. A refusal leaves the scores as they were.
std::string LoopbackScoreServer::Submit(const std::map<std::string, std::string>& form)
{
    auto field = [&form](const std::string& name, bool& present) {
        auto found = form.find(name);
        // Once a lookup fails, the flag stays false through later successful ones, so one test can
        // cover a whole group of fields.
        present = present && found != form.end();
        return found != form.end() ? found->second : std::string();
    };
    bool present = true;
    std::string gameID = field("gameID", present);
    std::string boardID = field("scoreboardID", present);
    std::string userID = field("userID", present);
    std::string hash = field("hash", present);
    // The board id is converted only if all four leading fields were sent; a form lacking one is
    // answered as an unknown board.
    const Board* board = present ? FindBoard(std::stoi(boardID)) : nullptr;
    if (board == nullptr) {
        return "1 unknown board";
    }
    const Account* account = nullptr;
    for (const auto& entry : accounts) {
        // Ids are compared as text, so "042" does not match account 42.
        if (std::to_string(entry.second.id) == userID) {
            account = &entry.second;
        }
    }
    if (account == nullptr) {
        return "1 unknown user";
    }
    std::string hashInput = gameID + boardID + userID;
    std::vector<std::string> values;
    // The server supplies the time itself: it is stored as the first value but takes no part in
    // the hash. Being fixed, it keeps replies repeatable.
    if (board->timestamped) {
        values.push_back("1700000000");
    }
    for (const std::string& name : board->fields) {
        std::string value = field(name, present);
        hashInput += value;
        values.push_back(value);
    }
    if (!present) {
        return "1 missing field";
    }
    // The fields are joined without separators in the board's order, with the token last. Game 7,
    // board 3, user 42, one field 4200 and token ABCDEF hash the text "73424200ABCDEF".
    if (Sha1Hex(hashInput + account->token) != hash) {
        ++refusedHashes;
        return "4 hash refused";
    }
    std::string userName;
    for (const auto& entry : accounts) {
        if (&entry.second == account) {
            userName = entry.first;
        }
    }
    scores[board->id].push_back(Score{account->id, userName, values, nextOrder++});
    return "0";
}

// Returns pointers into the stored scores, so they hold only while the lock is kept and no score
// is added. A board without scores gives an empty list.
std::vector<const LoopbackScoreServer::Score*> LoopbackScoreServer::Ranked(int32_t boardID) const
{
    std::vector<const Score*> ranked;
    auto list = scores.find(boardID);
    if (list == scores.end()) {
        return ranked;
    }
    const Board* board = FindBoard(boardID);
    // Skips the time on a timestamped board: of the values 1700000000 and 4200, index 1 picks 4200
    // for ranking.
    size_t key = board != nullptr && board->timestamped ? 1 : 0;
    for (const Score& score : list->second) {
        ranked.push_back(&score);
    }
    // Best first by the first carried field; earlier scores win ties.
    std::stable_sort(ranked.begin(), ranked.end(), [key](const Score* a, const Score* b) {
        double av = key < a->values.size() ? std::stod(a->values[key]) : 0.0;
        double bv = key < b->values.size() ? std::stod(b->values[key]) : 0.0;
        return av > bv;
    });
    return ranked;
}

// Answers with a window of the ranking, placed around a user if userID is sent and otherwise
// beginning at start. Refusals carry code 1 for an unknown board, 5 for a board without scores and
// 4 for a user who has none there.
std::string LoopbackScoreServer::Retrieve(const std::map<std::string, std::string>& form)
{
    auto number = [&form](const char* name, int fallback) {
        auto found = form.find(name);
        return found != form.end() ? std::stoi(found->second) : fallback;
    };
    int32_t boardID = number("scoreboardID", -1);
    if (FindBoard(boardID) == nullptr) {
        return ErrorElement(1);
    }
    std::vector<const Score*> ranked = Ranked(boardID);
    if (ranked.empty()) {
        return ErrorElement(5);
    }
    int length = std::max(0, number("length", 20));
    int start = 1;
    if (form.count("userID") != 0) {
        int32_t userID = number("userID", 0);
        // The list is sorted best first, so the first match is the user's best score.
        auto found = std::find_if(ranked.begin(), ranked.end(), [userID](const Score* s) { return s->userID == userID; });
        if (found == ranked.end()) {
            return ErrorElement(4);
        }
        int rank = static_cast<int>(found - ranked.begin()) + 1;
        // Puts the user near the middle: rank 15 with length 4 starts at 13 and shows 13 to 16.
        // Near the top the window begins at 1, so rank 2 with length 20 shows 1 to 20.
        start = std::max(1, rank - length / 2);
    } else {
        start = std::max(1, number("start", 1));
    }
    // The total counts the board's whole ranking, not the rows in this window.
    std::string xml = "<?xml version=\"1.0\"?>\n<scores>\n<board boardid=\"" + std::to_string(boardID) +
                      "\">\n<scorelist total=\"" + std::to_string(ranked.size()) + "\">\n";
    // Ranks count from 1 and the list from 0. A start beyond the last rank, or a length of 0,
    // yields an empty score list rather than an error.
    for (int rank = start; rank < start + length && rank <= static_cast<int>(ranked.size()); ++rank) {
        const Score* score = ranked[static_cast<size_t>(rank - 1)];
        xml += "<score userid=\"" + std::to_string(score->userID) + "\" username=\"" + EscapeXML(score->userName) +
               "\" rank=\"" + std::to_string(rank) + "\">";
        for (const std::string& value : score->values) {
            xml += "<v>" + EscapeXML(value) + "</v>";
        }
        xml += "</score>\n";
    }
    xml += "</scorelist>\n</board>\n</scores>\n";
    return xml;
}
