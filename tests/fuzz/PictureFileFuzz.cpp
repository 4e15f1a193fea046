// PNG reading: arbitrary bytes as a picture file (a pilot photo, a screenshot
// read back), through the size probe and the whole read. A file read must give
// exactly width x height RGBA pixels within the side limit; nothing may crash,
// leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "FuzzSetUp.h"
#include "PlatformPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("orvex-picture-fuzz-" + std::to_string(::getpid()) + ".png"))
            .string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    FUZZ_REQUIRE(out != nullptr);
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    std::fclose(out);
    if (!written)
        return 0;
    uint32_t width = 0, height = 0;
    const bool sized = platform::ReadPictureSize(path, width, height);
    platform::Picture picture;
    if (platform::ReadPicture(path, picture))
    {
        if (!sized || picture.width != width || picture.height != height ||
            picture.pixels.size() != size_t(width) * height * 4)
            __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
