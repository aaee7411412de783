// Persistent key-value settings (SQLite in the writable directory) and the
// credential store, whose values are sealed with libsodium and never touch
// the disk in the clear.
#pragma once

#include <memory>
#include <string>

namespace stage {

class SettingsStore {
public:
    // The store used by the application: "settings.db" in the writable directory.
    static SettingsStore& getInstance();
    // A store on a given file (tests, or a second process on the same file).
    explicit SettingsStore(const std::string& databasePath);
    ~SettingsStore();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool hasKey(const std::string& key) const;
    // Each write is committed before the call returns.
    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void deleteValueForKey(const std::string& key);
    // Durability is per write already; kept for callers that expect it.
    void flush() {}

    const std::string& getPath() const;

    // Reopens the application's store (after the writable directory changed).
    static void resetInstance();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class CredentialStore {
public:
    // "credentials.db" and its key file "credentials.key" (mode 0600) in the
    // writable directory.
    static CredentialStore& getInstance();
    CredentialStore(const std::string& databasePath, const std::string& keyPath);
    ~CredentialStore();

    std::string get(const std::string& key, const std::string& defaultValue = "") const;
    bool has(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    static void resetInstance();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace stage
