/*
 * Takes a regular file's identity from a single stat call, so that its fields belong to one
 * reading.
 */
#include "stage/FileIdentity.h"

#include <sys/stat.h>

namespace stage {

bool FileIdentity::of(const std::string& path, FileIdentity& identity)
{
    struct stat info {};
    // stat follows symbolic links, so a link yields its target's identity. On failure `identity`
    // keeps its former values.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    identity.device = static_cast<unsigned long long>(info.st_dev);
    identity.inode = static_cast<unsigned long long>(info.st_ino);
    identity.size = static_cast<long long>(info.st_size);
    identity.modifiedSeconds = static_cast<long long>(info.st_mtim.tv_sec);
    identity.nanoseconds = info.st_mtim.tv_nsec;
    identity.changedSeconds = static_cast<long long>(info.st_ctim.tv_sec);
    identity.changedNanoseconds = info.st_ctim.tv_nsec;
    return true;
}

}  // namespace stage
