/*
 * Answers a checksum request from a static map while the file's size and write time still match
 * the stored entry, and hashes the file otherwise. fileMd5 takes the identity before and after
 * hashing and stores the digest only if the two agree. The public functions share the one map in
 * entries(), without a lock.
 */
#include "ui/PictureChecksum.h"

#include "utils/Md5.h"

#include <filesystem>
#include <unordered_map>

namespace {

struct Identity {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    bool operator==(const Identity& other) const { return size == other.size && modified == other.modified; }
};

struct Entry {
    Identity identity;
    std::string md5;
};

// Far more than a run shows; past it the memory is simply started afresh.
constexpr size_t kMaxEntries = 4096;

std::unordered_map<std::string, Entry>& entries()
{
    static std::unordered_map<std::string, Entry> map;
    return map;
}

// On false, identity may be partly filled and must not be used. Directories count as failures too.
bool identify(const std::string& path, Identity& identity)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    identity.size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    identity.modified = std::filesystem::last_write_time(path, error);
    return !error;
}

}  // namespace

std::string PictureChecksum::fileMd5(const std::string& path)
{
    Identity identity;
    if (!identify(path, identity)) {
        entries().erase(path);
        return "";
    }
    auto found = entries().find(path);
    if (found != entries().end() && found->second.identity == identity)
        return found->second.md5;

    std::string md5 = Md5::fileHex(path);
    // Only a reading whose file did not change meanwhile is worth keeping.
    Identity after;
    // If the file grows from 10 to 12 bytes during hashing, the digest is still returned but not
    // stored, so the next call hashes again.
    if (md5.empty() || !identify(path, after) || !(after == identity)) {
        entries().erase(path);
        return md5;
    }
    if (entries().size() >= kMaxEntries)
        entries().clear();
    entries()[path] = Entry{identity, md5};
    return md5;
}

void PictureChecksum::forget(const std::string& path) { entries().erase(path); }

void PictureChecksum::clear() { entries().clear(); }

size_t PictureChecksum::size() { return entries().size(); }
