/*
 * Finds a font file by asking fc-match and, when its answer does not fit, by walking the usual
 * font folders in order. The system's folders come before the user's, and the first file with the
 * wanted name ends the search.
 */
#include "PlatformFonts.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

std::string FindFontFile(const char* pattern, const char* fileName)
{
    if (pattern == nullptr || fileName == nullptr)
        return std::string();
    // fc-match knows where the fonts of this machine are; it answers with a
    // fallback face for unknown names, so the answer must be the file asked for.
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    if (std::FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[4096];
        const size_t length = std::fread(buffer, 1, sizeof buffer - 1, pipe);
        ::pclose(pipe);
        const std::string path(buffer, length);
        std::error_code error;
        // Without fc-match the output is empty, its file name does not match, and the folder
        // search takes over. The error argument keeps exists from throwing.
        if (std::filesystem::path(path).filename() == fileName && std::filesystem::exists(path, error))
            return path;
    }
    std::vector<std::filesystem::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"))
        roots.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    for (const auto& root : roots)
    {
        std::error_code error;
        if (!std::filesystem::is_directory(root, error))
            continue;
        // An error ends the walk of this root and the next one is tried. The file name must match
        // exactly, including case.
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->path().filename() == fileName)
                return it->path().string();
    }
    return std::string();
}

} // namespace platform
