/*
 * Ties on-disk folders and environment variables to object lifetime: constructors make the change,
 * destructors undo it, so a test that leaves early by an exception still cleans up.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so `pattern` holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempFolder::~TempFolder()
{
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // would end the program from a destructor.
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

std::string TempFolder::MakeFolder(const std::string& name) const
{
    std::string folder = Join(name);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string TempFolder::WriteFile(const std::string& name, const std::string& bytes) const
{
    std::string file = Join(name);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string TempFolder::ReadFile(const std::string& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::string();
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

ScopedEnvironment::ScopedEnvironment(const char* variable, const std::string& value) : name(variable)
{
    const char* old = std::getenv(variable);
    if (old != nullptr)
    {
        hadValue = true;
        // Copied before setenv, which may invalidate getenv's pointer.
        oldValue = old;
    }
    setenv(variable, value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    // `hadValue` tells a variable set to empty from an unset one.
    if (hadValue)
        setenv(name.c_str(), oldValue.c_str(), 1);
    else
        unsetenv(name.c_str());
}
