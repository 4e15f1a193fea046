/*
 * Listens on a loopback port and keeps each accepted connection in a list until DropClients or the
 * destructor closes it. TakeClient accepts a connection and leaves it unanswered. AnswerClient
 * builds on it: it reads one whole request from the connection just taken and sends a single
 * reply. Both report failure by returning false, also when the wait runs out.
 */
#include "SilentScoreServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

SilentScoreServer::SilentScoreServer()
{
    // SOCK_CLOEXEC keeps programs started by the test from inheriting the socket.
    socketHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketHandle < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // On a failure here `port` stays 0, which Listening reports; the destructor still closes the
    // socket.
    if (::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socketHandle, 16) != 0 ||
        ::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port = ntohs(address.sin_port);
}

SilentScoreServer::~SilentScoreServer()
{
    DropClients();
    if (socketHandle >= 0)
        ::close(socketHandle);
}

void SilentScoreServer::DropClients()
{
    for (int client : clients)
        ::close(client);
    clients.clear();
}

std::string SilentScoreServer::BaseURL() const
{
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

std::string SilentScoreServer::Configuration(int timeoutSeconds) const
{
    return "<scores><game name=\"Test\" id=\"1\"><server timeout=\"" + std::to_string(timeoutSeconds) +
           "\" connecttimeout=\"10\" plainhttp=\"allow\">" + BaseURL() +
           "</server><scoreboards><b id=\"3\" name=\"Board\"><f type=\"integer\" name=\"Score\"/></b>"
           "</scoreboards></game></scores>";
}

bool SilentScoreServer::TakeClient(int milliseconds)
{
    if (socketHandle < 0)
        return false;
    pollfd waiting{socketHandle, POLLIN, 0};
    if (::poll(&waiting, 1, milliseconds) != 1 || (waiting.revents & POLLIN) == 0)
        return false;
    const int client = ::accept4(socketHandle, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return false;
    clients.push_back(client);
    return true;
}

bool SilentScoreServer::AnswerClient(int milliseconds, const std::string& reply)
{
    if (!TakeClient(milliseconds))
        return false;
    const int client = clients.back();
    // The request's head, then as many body bytes as its length names.
    std::string request;
    // npos until the end of the head has arrived and the full length is known.
    size_t wanted = std::string::npos;
    char buffer[4096];
    while (wanted == std::string::npos || request.size() < wanted)
    {
        // The time limit holds for each wait, not for the whole request, so a slow sender can take
        // longer in all.
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, milliseconds) != 1)
            return false;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        request.append(buffer, static_cast<size_t>(got));
        const size_t headEnd = request.find("\r\n\r\n");
        if (wanted == std::string::npos && headEnd != std::string::npos)
        {
            // The field counts only inside the head, so the same words in a body are ignored. 15
            // is the length of "Content-Length:", and stoul skips the space after it. With the
            // head ending at 100 and a length of 20, 124 bytes are wanted.
            const size_t field = request.find("Content-Length:");
            const size_t bodyLength =
                field != std::string::npos && field < headEnd ? std::stoul(request.substr(field + 15)) : 0;
            wanted = headEnd + 4 + bodyLength;
        }
    }
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                               std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply;
    // MSG_NOSIGNAL turns a connection the client has closed into a failed send instead of a
    // SIGPIPE that would end the test program.
    const bool sent = ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(answer.size());
    ::shutdown(client, SHUT_WR);
    // Only the sending side is shut down, which tells the client the reply is over; the descriptor
    // stays in `clients` for DropClients to close.
    return sent;
}
