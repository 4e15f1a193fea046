#include "SilentScoreServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

SilentScoreServer::SilentScoreServer()
{
    socketHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketHandle < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socketHandle, 16) != 0 ||
        ::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port = ntohs(address.sin_port);
}

SilentScoreServer::~SilentScoreServer()
{
    for (int client : clients)
        ::close(client);
    if (socketHandle >= 0)
        ::close(socketHandle);
}

std::string SilentScoreServer::BaseURL() const
{
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

std::string SilentScoreServer::Configuration() const
{
    return "<scores><game name=\"Test\" id=\"1\"><server timeout=\"30\" connecttimeout=\"10\" plainhttp=\"allow\">" +
           BaseURL() +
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
