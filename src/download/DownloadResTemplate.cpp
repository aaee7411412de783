#include "download/DownloadResTemplate.h"

#include "download/Download.h"

DownloadResTemplate::~DownloadResTemplate() = default;

// Both are created on first use and never destroyed: detached download
// workers may still finish while the process exits.
DownloadResTemplate::List& DownloadResTemplate::list()
{
    static List* records = new List;
    return *records;
}

std::mutex& DownloadResTemplate::listMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

int DownloadResTemplate::markFinished(const std::string& path)
{
    std::lock_guard<std::mutex> lock(listMutex());
    int marked = 0;
    for (auto& record : list()) {
        if (record->filePath == path) {
            record->finished = true;
            ++marked;
        }
    }
    return marked;
}

bool DownloadResTemplate::isFetchedByOtherJob(const std::string& key, const Download* job)
{
    std::lock_guard<std::mutex> lock(listMutex());
    for (auto& record : list()) {
        if (record->resKey == key && record->download.get() != job)
            return true;
    }
    return false;
}

void DownloadResTemplate::closeUnfinishedAndClear()
{
    // The records die outside the lock: the last reference to a job may go
    // with them.
    List records;
    {
        std::lock_guard<std::mutex> lock(listMutex());
        records.swap(list());
        for (auto& record : records) {
            if (!record->finished && record->download)
                record->download->close();
        }
    }
}
