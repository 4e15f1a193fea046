// A score server that never answers: a TCP socket listening on 127.0.0.1 at
// a free port. The system completes each connection on its own, so a client
// connects, sends its request and then waits for a reply that never comes,
// until its own timeout or until it gives up. A test can also have it answer
// one request with a reply of its choosing.
#pragma once

#include <string>
#include <vector>

class SilentScoreServer
{
public:
    SilentScoreServer();
    ~SilentScoreServer();
    SilentScoreServer(const SilentScoreServer&) = delete;
    SilentScoreServer& operator=(const SilentScoreServer&) = delete;

    // False when no socket could be made to listen.
    bool Listening() const { return port != 0; }
    // "http://127.0.0.1:port/".
    std::string BaseURL() const;
    // A score configuration naming this server (plain http allowed, as the
    // loopback needs), a transfer timeout of `timeoutSeconds` and board 3.
    std::string Configuration(int timeoutSeconds = 30) const;
    // Takes the next client that connects within `milliseconds` (false when
    // none does) and holds its connection open, unanswered, until the end.
    bool TakeClient(int milliseconds);
    // Takes the next client as TakeClient does, reads its request and
    // answers it once, with status 200 and `reply` as the body, then closes
    // the connection: a server that speaks once and says what it is told.
    bool AnswerClient(int milliseconds, const std::string& reply);
    // Closes every connection taken, unanswered: the clients' requests fail.
    void DropClients();

private:
    int socketHandle = -1;
    int port = 0;
    std::vector<int> clients;
};
