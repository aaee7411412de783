// What a file on disk is, to the nanosecond: device, inode, size,
// modification and status-change times. Two readings that are equal mean the
// same bytes (a writer that restores the modification time still moves the
// status-change time). Usable on any thread.
#pragma once

#include <string>

namespace stage {

struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = -1;
    long long modifiedSeconds = 0;
    long nanoseconds = 0;
    long long changedSeconds = 0;
    long changedNanoseconds = 0;

    // False when `path` is no regular file (or cannot be read).
    static bool of(const std::string& path, FileIdentity& identity);

    bool operator==(const FileIdentity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedSeconds == o.modifiedSeconds &&
               nanoseconds == o.nanoseconds && changedSeconds == o.changedSeconds &&
               changedNanoseconds == o.changedNanoseconds;
    }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

}  // namespace stage
