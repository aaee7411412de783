#include "utils/MyFileUtils.h"

#include "stage/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>

std::string MyFileUtils::getWritablePath()
{
    return stage::FileUtils::getInstance().getWritablePath();
}

bool MyFileUtils::mkDir(const std::string& path)
{
    // 0777 under the process's file-creation mask. The mask is left alone: it
    // is process-wide, so clearing it would race with download threads creating
    // files, and the cache directories need not be writable by other users.
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MyFileUtils::isContainedRelativePath(const std::string& relativePath)
{
    std::string path = relativePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string component = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (component == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

bool MyFileUtils::mkDirM(const std::string& relativePath)
{
    // Names in these paths come from picture URLs of the service: a ".." must
    // not lead the caches out of the writable directory.
    if (!isContainedRelativePath(relativePath))
        return false;
    const std::string base = getWritablePath();
    for (size_t slash = relativePath.find('/'); slash != std::string::npos;
         slash = relativePath.find('/', slash + 1)) {
        if (!mkDir(base + relativePath.substr(0, slash)))
            return false;
    }
    return mkDir(base + relativePath);
}

bool MyFileUtils::openOrCreateFile_(const char* /*absolutePath*/, const std::string& relativePath)
{
    std::string path = relativePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!isContainedRelativePath(path))
        return false;
    size_t lastSlash = path.rfind('/');
    if (lastSlash != std::string::npos && !mkDirM(path.substr(0, lastSlash)))
        return false;
    FILE* file = std::fopen((getWritablePath() + path).c_str(), "w");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

void MyFileUtils::deleteFile(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return;
    std::fclose(file);
    std::remove(path.c_str());
}
