/*
 * Checks a web address and hands an accepted one to xdg-open through a replaceable spawn function.
 * OpenWebAddress runs the check itself, so callers need not do so first. The spawn function is one
 * process-wide value, written by SetSpawnFunction and read at each opening.
 */
#include "PlatformWeb.h"

#include "PlatformLog.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

namespace {

int SpawnDetached(const char* const* arguments)
{
    pid_t child = 0;
    // The error number is the return value, not errno.
    int error = posix_spawnp(&child, arguments[0], nullptr, nullptr, const_cast<char* const*>(arguments), environ);
    if (error != 0)
        return error;
    // The browser may run for long; only its exit status needs collecting.
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait; giving up then would leave the child a zombie.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
    return 0;
}

SpawnFunction& CurrentSpawn()
{
    static SpawnFunction spawn = SpawnDetached;
    return spawn;
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    // A text shorter than the prefix fails at its terminator, so nothing past it is read. Only the
    // text is folded: the prefix must be lower case.
    for (; *prefix != '\0'; ++text, ++prefix)
    {
        char c = *text;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != *prefix)
            return false;
    }
    return true;
}

} // namespace

bool IsOpenableWebAddress(const char* address)
{
    if (address == nullptr)
        return false;
    // The bound stops the scan at 2049 characters, enough to know the address is too long.
    size_t length = strnlen(address, kMaxWebAddressLength + 1);
    if (length == 0 || length > static_cast<size_t>(kMaxWebAddressLength))
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        unsigned char c = static_cast<unsigned char>(address[i]);
        if (c <= 0x20 || c >= 0x7F)
            return false;
    }
    size_t hostStart;
    if (StartsWithNoCase(address, "http://"))
        hostStart = 7;
    else if (StartsWithNoCase(address, "https://"))
        hostStart = 8;
    else
        return false;
    return hostStart < length && address[hostStart] != '/';
}

int OpenWebAddress(const char* address)
{
    if (!IsOpenableWebAddress(address))
    {
        PLATFORM_LOG_MESSAGE("Refused to open a web address that is not a plain http or https address.");
        return kWebAddressRefused;
    }
    const char* arguments[] = {"xdg-open", address, nullptr};
    int error = CurrentSpawn()(arguments);
    if (error != 0)
        PLATFORM_LOG_FORMAT("Got error %d trying to start xdg-open.", error);
    return error;
}

void SetSpawnFunction(SpawnFunction spawn)
{
    CurrentSpawn() = spawn != nullptr ? spawn : SpawnDetached;
}

} // namespace platform
