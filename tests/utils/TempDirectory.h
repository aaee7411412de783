// A fresh directory below the system's temporary directory, removed with
// everything in it when the object goes. For tests that need real files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TempDirectory {
public:
    TempDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nimbarra-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        m_path = made ? std::string(made) + "/" : std::string();
    }
    ~TempDirectory()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // Ends with "/"; empty when the directory could not be made.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
