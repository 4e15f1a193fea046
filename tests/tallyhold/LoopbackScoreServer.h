// A score server on 127.0.0.1 for the score library's tests, plain or https.
// It keeps accounts (ids and six-character tokens), checks the client header
// and every submission's hash, ranks the scores of each board and answers
// score lists and error elements. On demand it misbehaves: malformed, short,
// HTML, failing, oversized, cut or slow replies, or refusals with a token.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}
class TestCertificate;

class LoopbackScoreServer {
public:
    // The client identification the server expects in its header.
    static constexpr const char* kClient = "Tallyhold/1";

    // A board and the fields a score on it carries, by the wire names a
    // submission uses, in wire order; `timestamped` boards add the time of the
    // submission as the first value of each listed score.
    struct Board {
        int32_t id;
        bool timestamped;
        std::vector<std::string> fields;
    };

    // RefusedWithToken refuses identifications with a reply that carries a
    // token field; the other pages answer as usual.
    enum class Misbehaviour { None, Malformed, Short, Html, ServerError, Oversized, Cut, Slow, RefusedWithToken };

    struct SeenRequest {
        std::string page;
        std::string target;  // path and query as sent
        std::string body;
        std::string contentType;
        std::multimap<std::string, std::string> query;
        std::vector<std::pair<std::string, std::string>> form;  // the body's fields, in order
    };

    // Without a certificate the server speaks plain HTTP.
    LoopbackScoreServer(std::vector<Board> boards, const TestCertificate* certificate = nullptr);
    ~LoopbackScoreServer();

    // "http://127.0.0.1:port/scores/" or the https form.
    std::string BaseURL() const;
    void Misbehave(Misbehaviour misbehaviour);
    // How long a slow reply keeps the client waiting.
    void SetSlowDelayMilliseconds(int milliseconds);
    // Sends every slow reply held now at once, and the later ones without delay.
    void ReleaseSlowReplies();
    // How many slow replies the server is holding back now.
    int HeldReplies() const;

    std::vector<SeenRequest> Requests() const;
    int32_t AccountID(const std::string& userName) const;
    std::string AccountToken(const std::string& userName) const;
    int32_t RefusedHashes() const;
    // Adds a score as if its user had submitted it.
    void AddScore(int32_t board, int32_t userID, const std::string& userName, std::vector<std::string> values);

private:
    struct Account {
        int32_t id;
        std::string password;
        std::string email;
        std::string token;
    };
    struct Score {
        int32_t userID;
        std::string userName;
        std::vector<std::string> values;  // in the board's field order, with the time first when timestamped
        int64_t order;
    };

    void Handle(const std::string& page, const httplib::Request& request, httplib::Response& response);
    std::string Authenticate(const std::map<std::string, std::string>& form);
    std::string Submit(const std::map<std::string, std::string>& form);
    std::string Retrieve(const std::map<std::string, std::string>& form);
    bool MisbehavedReply(const std::string& page, httplib::Response& response);
    const Board* FindBoard(int32_t id) const;
    std::vector<const Score*> Ranked(int32_t board) const;

    std::vector<Board> boards;
    std::unique_ptr<httplib::Server> server;
    std::thread serverThread;
    int port = 0;
    bool https = false;

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    bool released = false;
    int heldReplies = 0;
    Misbehaviour misbehaviour = Misbehaviour::None;
    int slowDelayMilliseconds = 5000;
    std::vector<SeenRequest> requests;
    std::map<std::string, Account> accounts;
    std::map<int32_t, std::vector<Score>> scores;
    int32_t nextUserID = 101;
    int32_t refusedHashes = 0;
    int64_t nextOrder = 0;
};
