// A private temporary directory for one test, removed with everything in it
// when the test ends. Tests run in parallel processes, so each gets its own.
#pragma once

#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

class ScratchDirectory {
public:
    ScratchDirectory()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/nimbarra-test-XXXXXX";
        char* made = ::mkdtemp(&pattern[0]);
        if (made)
            m_path = made;
    }
    ~ScratchDirectory()
    {
        if (!m_path.empty())
            ::nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Without a trailing slash.
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    static int removeEntry(const char* path, const struct stat*, int type, struct FTW*)
    {
        return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
    }
    std::string m_path;
};
