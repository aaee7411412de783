// Persistent key-value settings (SQLite in the writable directory) and the
// credential store, whose values are sealed with libsodium and never touch
// the disk in the clear.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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
    // Each write is committed before the call returns; false (with a log
    // line) when it was not, for example on a full disk.
    bool setStringForKey(const std::string& key, const std::string& value);
    bool setIntegerForKey(const std::string& key, int value);
    bool deleteValueForKey(const std::string& key);
    // Several values written in one transaction: after an interruption
    // either all of them or none are stored (values that belong together,
    // such as a list under numbered keys). False, with nothing changed, when
    // it could not be committed.
    struct Entry {
        std::string key;
        std::variant<std::string, int> value;
    };
    bool write(const std::vector<Entry>& entries);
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
    // Committed before the call returns; false (with a log line) when not:
    // a full disk, or a store that cannot be used.
    bool set(const std::string& key, const std::string& value);
    bool remove(const std::string& key);

    // Several entries written in one transaction: after an interruption
    // either all of them or none are stored. An entry without a value is
    // removed. False, with nothing changed, when it could not be committed.
    struct Entry {
        std::string key;
        std::optional<std::string> value;
    };
    bool write(const std::vector<Entry>& entries);

    static void resetInstance();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace stage
