/*
 * Works out where the program's files live and moves items into the user's trash. The settings and
 * trash paths come from an XDG variable or the home folder, and missing folders are made on the
 * way; the application folder comes from the running executable or an override. An unknown folder
 * comes back as an empty string, which each later step passes on instead of building a path from
 * it. MoveItemToTrash claims a name with an information file before it renames the item, so the
 * two stay a pair.
 */
#include "PlatformFolders.h"

#include "PlatformText.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Held inside a function so that it is built on first use, even when another global's constructor
// asks for it.
std::string& ApplicationFolderOverride()
{
    static std::string folder;
    return folder;
}

// HOME counts when it is an absolute path; otherwise the account's entry is asked under the same
// rule. The result is copied into a string because getpwuid may reuse its storage on the next
// call.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    struct passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else home + fallback.
std::string XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return value;
    std::string home = HomeFolder();
    // Without this test an unknown home would give "/.config", a folder at the root.
    if (home.empty())
        return std::string();
    return home + "/" + fallback;
}

// Creates `folder` and missing parents with `mode`; true when it is a folder afterwards.
bool MakeFolders(const std::string& folder, mode_t mode, std::string* reason)
{
    struct stat info;
    // stat follows links, so a link to a folder counts as a folder.
    if (stat(folder.c_str(), &info) == 0)
    {
        if (S_ISDIR(info.st_mode))
            return true;
        if (reason != nullptr)
            *reason = folder + " is not a folder";
        return false;
    }
    // Parents come first: for "/a/b/c" the calls go down to the nearest folder that exists, then
    // make the rest on the way back. A slash at position 0 ends the descent, as the root needs no
    // making.
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash), mode, reason))
        return false;
    // EEXIST is no failure: another process may have made the folder since the stat above.
    if (mkdir(folder.c_str(), mode) != 0 && errno != EEXIST)
    {
        if (reason != nullptr)
        {
            // The system's words go inside a sentence, so "Permission denied" becomes "permission
            // denied".
            std::string words = std::strerror(errno);
            if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z')
                words[0] = char(words[0] - 'A' + 'a');
            *reason = folder + " cannot be made (" + words + ")";
        }
        return false;
    }
    return true;
}

// Percent-encodes a path for the Path= key of a .trashinfo file.
std::string EncodeTrashPath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: "é" is C3 A9 in UTF-8 and becomes "%C3%A9", while a signed char
    // would give a negative index into kHex. A space, 0x20, becomes "%20".
    for (unsigned char c : path)
    {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (keep)
        {
            out.push_back(static_cast<char>(c));
        }
        else
        {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

bool WriteAll(int descriptor, const std::string& text)
{
    // write may take part of the text, so the loop goes on from what was taken. An interrupted
    // call is repeated; a result of zero counts as failure, which keeps the loop from spinning.
    size_t done = 0;
    while (done < text.size())
    {
        ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// The n-th candidate name in the trash: "name", "name 2.ext", "name 3.ext", ...
std::string CandidateName(const std::string& name, int n)
{
    if (n == 1)
        return name;
    // The number goes before the last dot: "a.tar.gz" with 2 gives "a.tar 2.gz". A leading dot
    // starts no extension, so ".profile" gives ".profile 2".
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return name + " " + std::to_string(n);
    return name.substr(0, dot) + " " + std::to_string(n) + name.substr(dot);
}

} // namespace

std::string ApplicationFolder()
{
    if (!ApplicationFolderOverride().empty())
        return ApplicationFolderOverride();
    char buffer[PATH_MAX];
    // readlink writes no terminating zero; the size passed leaves one byte free for it.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    buffer[length] = '\0';
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    // An executable directly under the root would otherwise give an empty string, which means
    // failure here.
    if (slash == 0)
        return std::string("/");
    return path.substr(0, slash);
}

void SetApplicationFolderOverride(const std::string& folder)
{
    ApplicationFolderOverride() = folder;
}

std::string ResourcesFolder()
{
    std::string application = ApplicationFolder();
    if (application.empty())
        return std::string();
    // The root already ends in a slash, so it is joined without a second one.
    return application == "/" ? std::string("/Resources") : application + "/Resources";
}

std::string PreferencesFolder(std::string* reason)
{
    std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty())
    {
        if (reason != nullptr)
            *reason = "no home folder is known (HOME names none, and neither does the user's account)";
        return std::string();
    }
    std::string folder = config + "/orvex-saltra";
    std::string why;
    // MakeFolders names the folder that stopped it. When that is a parent, the settings folder is
    // put in front; when it is the settings folder itself, the message already starts with its
    // path and a space and is passed on as it is.
    if (!MakeFolders(folder, 0700, &why))
    {
        // Said of the settings folder, and of the folder on its way that is at fault.
        if (reason != nullptr)
            *reason = why.compare(0, folder.size() + 1, folder + " ") == 0 ? why : folder + " cannot be made: " + why;
        return std::string();
    }
    return folder;
}

bool IsPreferencesFolder(const std::string& folder)
{
    // Both paths are resolved before they are compared, so a link or a ".." on the way does not
    // hide a match. Parts that do not exist yet are allowed; an error in resolving gives false.
    std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty() || folder.empty())
        return false;
    std::error_code error;
    std::filesystem::path a = std::filesystem::weakly_canonical(config + "/orvex-saltra", error);
    if (error)
        return false;
    std::filesystem::path b = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    return a == b;
}

bool IsPlainItemName(const std::string& name)
{
    // A zero byte would cut the path short where it is passed on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string FSSpecPath(const FSSpec& fileSpec)
{
    // The first byte is the length and can hold up to 255, but the array has room for 63
    // characters after it: the limit keeps the read inside the array. The name is checked after
    // conversion, in the form that goes into the path.
    std::string name = MacRomanToUtf8(
        std::string_view(reinterpret_cast<const char*>(fileSpec.name + 1), fileSpec.name[0] > 63 ? 63 : fileSpec.name[0]));
    if (!IsPlainItemName(name) || fileSpec.folder.empty())
        return std::string();
    return fileSpec.folder == "/" ? "/" + name : fileSpec.folder + "/" + name;
}

std::string TrashFilesFolder()
{
    std::string data = XdgFolder("XDG_DATA_HOME", ".local/share");
    if (data.empty())
        return std::string();
    // MoveItemToTrash cuts the last six characters, "/files", off this result; a change here must
    // be made there too.
    return data + "/Trash/files";
}

bool MoveItemToTrash(const std::string& path, std::string* trashedName, std::string* reason)
{
    auto fail = [&](const std::string& why) {
        if (reason != nullptr)
            *reason = why;
        return false;
    };
    // lstat looks at the link itself, so a link whose target is gone can still be moved to the
    // trash.
    struct stat itemInfo;
    if (path.empty() || lstat(path.c_str(), &itemInfo) != 0)
        return fail("the item does not exist");
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return fail("the item's absolute path cannot be made");
    std::string filesFolder = TrashFilesFolder();
    if (filesFolder.empty())
        return fail("no home folder is known");
    std::string trashFolder = filesFolder.substr(0, filesFolder.size() - 6);
    std::string infoFolder = trashFolder + "/info";
    std::string why;
    if (!MakeFolders(filesFolder, 0700, &why) || !MakeFolders(infoFolder, 0700, &why))
        return fail("the trash folder cannot be made: " + why);

    const std::string name = absolute.filename().string();
    char date[32];
    std::time_t now = std::time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    std::strftime(date, sizeof(date), "%Y-%m-%dT%H:%M:%S", &local);
    const std::string info = "[Trash Info]\nPath=" + EncodeTrashPath(absolute.string()) +
                             "\nDeletionDate=" + date + "\n";

    // The info file is made exclusively first: it claims the name in the trash.
    for (int n = 1; n <= 1000; ++n)
    {
        std::string candidate = CandidateName(name, n);
        std::string infoPath = infoFolder + "/" + candidate + ".trashinfo";
        std::string target = filesFolder + "/" + candidate;
        struct stat targetInfo;
        // rename would silently replace a file of that name, so a taken name is passed over.
        if (lstat(target.c_str(), &targetInfo) == 0)
            continue;
        // O_EXCL makes creation fail when the file exists, so two processes cannot claim one name.
        // A leftover information file without its item also sends the loop to the next number.
        int descriptor = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0)
        {
            if (errno == EEXIST)
                continue;
            return fail("the trash information file cannot be made: " + std::string(std::strerror(errno)));
        }
        bool written = WriteAll(descriptor, info);
        // Closed even after a failed write; a failed close counts as a failed write, since late
        // errors can show up there.
        bool closed = close(descriptor) == 0;
        if (!written || !closed)
        {
            unlink(infoPath.c_str());
            return fail("the trash information file cannot be written");
        }
        if (std::rename(absolute.c_str(), target.c_str()) != 0)
        {
            // Saved first, because unlink may change errno. A rename across file systems fails
            // here too; the claim is withdrawn and the item stays where it was.
            int renameError = errno;
            unlink(infoPath.c_str());
            return fail("the item cannot be moved into the trash: " + std::string(std::strerror(renameError)));
        }
        if (trashedName != nullptr)
            *trashedName = candidate;
        return true;
    }
    return fail("no free name in the trash");
}

} // namespace platform
