// A fresh temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <string>

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    // Path of `name` inside the folder.
    std::string Join(const std::string& name) const { return path + "/" + name; }
    // Creates a sub-folder (and its parents); returns its path.
    std::string MakeFolder(const std::string& name) const;
    // Writes `bytes` to the file `name`; returns its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;
    // Whole content of a file; empty when it cannot be read.
    static std::string ReadFile(const std::string& path);

private:
    std::string path;
};

// Sets an environment variable for the life of the object and restores the old value.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name;
    bool hadValue = false;
    std::string oldValue;
};
