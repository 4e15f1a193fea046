// Makes every file write beyond `limit` bytes fail, as a full disk would, for
// the life of the object (the process's file size limit, with the signal it
// raises ignored so that the write call itself reports the failure).
#pragma once

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit reduced = oldLimit;
        reduced.rlim_cur = limit;
        applied = setrlimit(RLIMIT_FSIZE, &reduced) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied = false;

private:
    rlimit oldLimit{};
    void (*oldHandler)(int) = nullptr;
};
