// While one lives, SaveData writes the account into a credential store that
// refuses every write, as on a full disk: its key file cannot be created.
// SaveData goes back to the application's own stores when it ends.
#pragma once

#include "app/SaveData.h"
#include "stage/Settings.h"

#include <string>

class UnusableCredentials {
public:
    // `directory` ends with "/"; nothing is created in it.
    UnusableCredentials(stage::SettingsStore& settings, const std::string& directory)
        : m_store(directory + "unusable-credentials.db", directory + "missing/dir/credentials.key")
    {
        SaveData::useStores(&settings, &m_store);
    }
    ~UnusableCredentials() { SaveData::useStores(nullptr, nullptr); }
    UnusableCredentials(const UnusableCredentials&) = delete;
    UnusableCredentials& operator=(const UnusableCredentials&) = delete;

private:
    stage::CredentialStore m_store;
};
