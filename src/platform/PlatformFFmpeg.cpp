#include "PlatformFFmpeg.h"

#include "PlatformLog.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace platform {

namespace {

constexpr int kLibraryCount = static_cast<int>(FFmpegLibrary::count);

struct Loader
{
    std::once_flag once;
    FFmpegEntryPoints table;
    std::atomic<bool> loaded{false};
    std::string failure;
    std::atomic<bool> failureLogged{false};
    std::atomic<bool> availableForTesting{true};
    std::mutex workerMutex;
    std::thread worker;

    void Load()
    {
        std::call_once(once, [this] {
            std::string sonames[kLibraryCount];
            for (int i = 0; i < kLibraryCount; ++i)
                sonames[i] = FFmpegSoname(static_cast<FFmpegLibrary>(i));
            if (LoadFFmpegEntryPoints(sonames, &table, &failure))
            {
                table.av_log_set_level(AV_LOG_QUIET);
                loaded.store(true, std::memory_order_release);
            }
        });
    }
};

// Never destroyed: objects of the program's globals release what FFmpeg
// made for them after the end of main.
Loader& TheLoader()
{
    static auto* loader = new Loader();
    return *loader;
}

// A worker still loading when the program ends without EndLoadingFFmpeg()
// (an exit() from elsewhere) is waited for all the same.
struct WorkerJoin
{
    ~WorkerJoin() { EndLoadingFFmpeg(); }
};

} // namespace

std::string FFmpegSoname(FFmpegLibrary library)
{
    switch (library)
    {
    case FFmpegLibrary::avutil:
        return "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR);
    case FFmpegLibrary::swresample:
        return "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR);
    case FFmpegLibrary::swscale:
        return "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR);
    case FFmpegLibrary::avcodec:
        return "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR);
    case FFmpegLibrary::avformat:
        return "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);
    case FFmpegLibrary::count:
        break;
    }
    return std::string();
}

bool LoadFFmpegEntryPoints(const std::string (&sonames)[kLibraryCount], FFmpegEntryPoints* table,
                           std::string* reason)
{
    void* handles[kLibraryCount] = {};
    for (int i = 0; i < kLibraryCount; ++i)
    {
        // Lazy binding: of the thousands of functions its dependencies
        // import, the few the program reaches are bound when first called.
        handles[i] = dlopen(sonames[i].c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (handles[i] == nullptr)
        {
            const char* why = dlerror();
            *reason = why != nullptr ? why : sonames[i] + ": cannot be opened";
            return false;
        }
    }
    FFmpegEntryPoints found;
#define ORVEX_FFMPEG_LOOK_UP(library, name)                                                                            \
    found.name = reinterpret_cast<decltype(&::name)>(                                                                  \
        dlsym(handles[static_cast<int>(FFmpegLibrary::library)], #name));                                              \
    if (found.name == nullptr)                                                                                         \
    {                                                                                                                  \
        *reason = sonames[static_cast<int>(FFmpegLibrary::library)] + " has no " #name;                                \
        return false;                                                                                                  \
    }
    ORVEX_FFMPEG_ENTRY_POINTS(ORVEX_FFMPEG_LOOK_UP)
#undef ORVEX_FFMPEG_LOOK_UP
    *table = found;
    return true;
}

void BeginLoadingFFmpeg()
{
    static WorkerJoin join;
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.workerMutex);
    if (loader.worker.joinable() || loader.loaded.load(std::memory_order_acquire))
        return;
    loader.worker = std::thread([&loader] { loader.Load(); });
}

void EndLoadingFFmpeg()
{
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.workerMutex);
    if (loader.worker.joinable())
        loader.worker.join();
}

const FFmpegEntryPoints* WaitForFFmpeg()
{
    Loader& loader = TheLoader();
    // Waits for the worker's load when one runs (the once flag blocks until it ends).
    loader.Load();
    if (!loader.loaded.load(std::memory_order_acquire))
    {
        if (!loader.failureLogged.exchange(true))
            PLATFORM_LOG_FORMAT("FFmpeg's libraries could not be loaded (%s); movies and songs will not play.",
                                loader.failure.c_str());
        return nullptr;
    }
    if (!loader.availableForTesting.load())
        return nullptr;
    return &loader.table;
}

const FFmpegEntryPoints& FFmpeg()
{
    return TheLoader().table;
}

bool FFmpegLoaded()
{
    return TheLoader().loaded.load(std::memory_order_acquire);
}

void SetFFmpegAvailableForTesting(bool available)
{
    TheLoader().availableForTesting.store(available);
}

} // namespace platform

#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEX_LEAK_CHECKED 1
#endif
#endif

#ifdef ORVEX_LEAK_CHECKED
// The leak checker's list of what it does not report. Opening FFmpeg runs the
// constructors of the libraries its formats depend on, and now and again
// (a race inside the library) SRT's leaves a block no pointer of its own
// reaches: the program neither made nor can free it. It sits beside the
// loader so that every program that opens FFmpeg carries it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libsrt-gnutls.so\n"
           "leak:libsrt-openssl.so\n";
}
#endif
