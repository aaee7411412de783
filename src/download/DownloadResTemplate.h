// The record of one picture file being fetched for the items that wait for it,
// and the list of those records.
//
// Thread safety: the list and every record's `finished` flag are shared between
// the user-interface thread (requests, the per-frame hand-over, deletion) and
// the download workers (which mark records finished). Every access to the list,
// and every read or write of `finished`, is made under listMutex(). The other
// members are written before the record is published in the list and are
// read-only afterwards; `isUsed` is used on the user-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Download;

class DownloadResTemplate {
public:
    DownloadResTemplate() = default;
    DownloadResTemplate(const DownloadResTemplate&) = delete;
    DownloadResTemplate& operator=(const DownloadResTemplate&) = delete;
    ~DownloadResTemplate();

    bool finished = false;              // guarded by listMutex()
    std::string resKey;                 // cache directory + "/" + file name
    std::shared_ptr<Download> download; // the job; it also lives while its worker runs
    std::string filePath;               // writable directory + resKey
    bool isUsed = false;                // handed to the waiting items
    // The director's frame in which the picture was asked for. Its items get
    // the file in a later frame at the earliest, even when the worker is done
    // within the frame: otherwise which frame a picture arrives in would
    // depend on how fast a thread ran, and runs would not repeat.
    uint64_t requestedFrame = 0;

    using List = std::vector<std::unique_ptr<DownloadResTemplate>>;

    // The one list of the run (Screen::vecDownLoadRes names it too) and its lock.
    static List& list();
    static std::mutex& listMutex();

    // Worker side. Marks finished every record whose filePath is `path`; takes
    // the lock itself. Returns how many records were marked.
    static int markFinished(const std::string& path);
    // True when a record for `key` refers to a job other than `job` (that job
    // already fetches the file). Takes the lock itself.
    static bool isFetchedByOtherJob(const std::string& key, const Download* job);

    // Exit: asks every unfinished job to stop and empties the list.
    static void closeUnfinishedAndClear();
};
