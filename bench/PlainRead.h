// The baseline of the loading benchmarks: the least any load of a file must
// do. Opens the file, takes its size, reads all its bytes with one read into
// a buffer that is not zero-filled first (no load pays such a fill) and closes
// the file. The buffer goes to the caller, who frees it after the clock
// stops, as a load's records live on after it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

namespace bench {

inline bool PlainRead(const std::string& path, std::unique_ptr<uint8_t[]>* kept)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status{};
    if (fstat(descriptor, &status) != 0)
    {
        close(descriptor);
        return false;
    }
    const auto size = static_cast<size_t>(status.st_size);
    kept->reset(new uint8_t[size]);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t got = read(descriptor, kept->get() + done, size - done);
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    close(descriptor);
    return done == size;
}

} // namespace bench
