// Search paths, the writable directory and whole-file helpers over POSIX calls.
// The search paths and the writable path are read and changed on the
// user-interface thread only. The queries that take a path (existence, size,
// remove, rename, read, write) touch neither when given a full path, so
// download workers may call them that way; a relative name reads the search
// paths and so belongs to the user-interface thread.
#include "stage/FileUtils.h"

#include "stage/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stage {

namespace {

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Callers append names directly to the result. An empty path stays empty, because a slash alone
// would name the root directory.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return path;
}

bool statPath(const std::string& path, struct stat& info) { return !path.empty() && ::stat(path.c_str(), &info) == 0; }

// The first usable choice wins, and each result ends with a slash. An empty variable counts as
// unset, and a relative XDG_DATA_HOME is passed over. With only HOME=/home/u set, the result is
// /home/u/.local/share/nimbarra/.
std::string defaultWritablePath()
{
    if (const char* dir = std::getenv("NIMBARRA_WRITABLE_DIR"); dir && *dir)
        return withSlash(dir);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && isAbsolute(data))
        return withSlash(data) + "nimbarra/";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* entry = ::getpwuid(::getuid()))
            home = entry->pw_dir;
    }
    if (home && *home)
        return withSlash(home) + ".local/share/nimbarra/";
    // The user id in the name keeps users of the shared /tmp apart.
    return "/tmp/nimbarra-" + std::to_string(::getuid()) + "/";
}

// Callback for nftw, where a nonzero result stops the walk. FTW_DP marks a directory reported
// after its contents, so rmdir finds it already emptied.
int removeEntry(const char* path, const struct stat*, int type, struct FTW*)
{
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

}  // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() = default;

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    // The slash is added before comparing, so "res" and "res/" count as one entry.
    std::string entry = withSlash(path);
    for (const std::string& existing : m_searchPaths) {
        if (existing == entry)
            return;
    }
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), entry);
    else
        m_searchPaths.push_back(entry);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    m_searchPaths.clear();
    // Going through addSearchPath drops repeats: "a", "b", "a/" leaves "a/", "b/".
    for (const std::string& path : paths)
        addSearchPath(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    struct stat info {};
    if (name.empty())
        return "";
    // A full path returns before m_searchPaths is read, which is what lets download workers call
    // this.
    if (isAbsolute(name))
        return statPath(name, info) && S_ISREG(info.st_mode) ? name : "";
    for (const std::string& directory : m_searchPaths) {
        std::string candidate = directory + name;
        // Only regular files match, so a directory of the same name in an earlier search path does
        // not hide a file in a later one.
        if (statPath(candidate, info) && S_ISREG(info.st_mode))
            return candidate;
    }
    return statPath(name, info) && S_ISREG(info.st_mode) ? name : "";
}

std::string FileUtils::getWritablePath() const
{
    // The default is worked out again on each call, and a directory deleted meanwhile is created
    // again. The path is returned even when creation fails; only the log tells.
    std::string path = m_writablePath.empty() ? defaultWritablePath() : m_writablePath;
    if (!isDirectoryExist(path) && !createDirectory(path))
        log("writable directory %s cannot be created: %s", path.c_str(), std::strerror(errno));
    return path;
}

void FileUtils::setWritablePath(const std::string& path)
{
    std::string entry = withSlash(path);
    if (entry == m_writablePath)
        return;
    m_writablePath = entry;
}

bool FileUtils::isFileExist(const std::string& path) const
{
    return !fullPathForFilename(path).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const
{
    struct stat info {};
    if (path.empty())
        return false;
    if (isAbsolute(path))
        return statPath(path, info) && S_ISDIR(info.st_mode);
    for (const std::string& directory : m_searchPaths) {
        if (statPath(directory + path, info) && S_ISDIR(info.st_mode))
            return true;
    }
    return statPath(path, info) && S_ISDIR(info.st_mode);
}

bool FileUtils::createDirectory(const std::string& path) const
{
    if (path.empty())
        return false;
    // Walk the path and create each missing level; a level that exists as
    // something other than a directory ends the walk with failure.
    std::string partial;
    size_t position = 0;
    // Each round cuts the path at the next slash: "/a/b/" gives "", "/a", "/a/b" and "/a/b/", of
    // which the first and last are skipped. Position ends one past the size, which stops the loop.
    while (position <= path.size()) {
        size_t slash = path.find('/', position);
        if (slash == std::string::npos)
            slash = path.size();
        partial = path.substr(0, slash);
        position = slash + 1;
        if (partial.empty() || partial.back() == '/')
            continue;
        // EEXIST is accepted because upper levels usually exist already, or another thread may
        // have just made one. It does not tell a file from a directory, hence the final check of
        // the whole path.
        if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    return statPath(path, info) && S_ISDIR(info.st_mode);
}

bool FileUtils::removeFile(const std::string& path) const
{
    // The path is used as given, without the search paths. unlink removes a symbolic link itself
    // and leaves its target.
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool FileUtils::removeDirectory(const std::string& path) const
{
    struct stat info {};
    // lstat, unlike stat, does not follow a link, so a symbolic link to a directory is refused and
    // the directory behind it stays.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // FTW_PHYS: a symbolic link inside is removed as a link, never followed.
    return ::nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const
{
    // An existing file at `to` is replaced in one step. Moving between file systems fails, as
    // rename does not copy.
    return !from.empty() && !to.empty() && std::rename(from.c_str(), to.c_str()) == 0;
}

long FileUtils::getFileSize(const std::string& path) const
{
    std::string full = fullPathForFilename(path);
    struct stat info {};
    // The file may vanish between the lookup and this call, so the second stat is checked too.
    if (full.empty() || !statPath(full, info))
        return -1;
    return static_cast<long>(info.st_size);
}

std::string FileUtils::getStringFromFile(const std::string& path) const
{
    std::string full = fullPathForFilename(path);
    if (full.empty())
        return "";
    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file)
        return "";
    std::string data;
    char block[16384];
    size_t count;
    // Appending by count keeps zero bytes, so binary files come through whole.
    while ((count = std::fread(block, 1, sizeof block, file)) > 0)
        data.append(block, count);
    std::fclose(file);
    return data;
}

bool FileUtils::readFileUpTo(const std::string& path, size_t maxBytes, std::string& data, std::string& error) const
{
    data.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Opening a directory for reading succeeds, so it has to be caught here to give the promised
    // reason.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = "is a directory";
        return false;
    }
    char block[16384];
    for (;;) {
        ssize_t count = ::read(fd, block, sizeof block);
        // A signal interrupted the call before any data arrived, so the read is simply repeated.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = std::strerror(errno);
            break;
        }
        if (count == 0) {
            ::close(fd);
            return true;
        }
        // data.size() never exceeds maxBytes, so the subtraction cannot wrap, while a sum might.
        // With a limit of 20000, a first block of 16384 leaves room for 3616; a file of exactly
        // 20000 bytes still passes.
        if (static_cast<size_t>(count) > maxBytes - data.size()) {
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        data.append(block, static_cast<size_t>(count));
    }
    ::close(fd);
    // Read errors and oversized files both end here, and neither leaves partial content with the
    // caller.
    data.clear();
    return false;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) const
{
    if (path.empty())
        return false;
    // Written beside the target and renamed over it, so that a reader (or a
    // crash) never sees half a file. The mode follows the umask as fopen's would.
    static std::atomic<unsigned> counter{0};
    // The process id and the atomic counter keep simultaneous writers, even of the same target, on
    // separate temporary files. O_EXCL makes the open fail if the name is taken.
    std::string temporary = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const char* cursor = data.data();
    size_t left = data.size();
    bool ok = true;
    // write may accept fewer bytes than asked: of 10000, a first call taking 4096 leaves 5904 for
    // the next. Empty data skips the loop and still produces an empty file.
    while (left > 0) {
        ssize_t written = ::write(fd, cursor, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ok = false;
            break;
        }
        cursor += written;
        left -= static_cast<size_t>(written);
    }
    // close can report a delayed write error, so it must come before the rename; otherwise
    // incomplete data could replace the old file.
    if (::close(fd) != 0)
        ok = false;
    // Any failure falls through to removing the temporary file, and the previous target keeps its
    // content.
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace stage
