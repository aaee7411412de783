// What survives a restart: the logged-in phone account and the search history.
// The account id and the history live in the settings store; the password
// token only in the credential store (sealed at rest). A token that an older
// version left in the settings store is moved over by loadData().
//
// All static, user-interface thread only. Every change is written at once.
#pragma once

#include "app/GameData.h"

#include <string>
#include <vector>

namespace stage {
class SettingsStore;
class CredentialStore;
}  // namespace stage

class SaveData {
public:
    enum class SaveType { PhoneNumber = 0, Password = 1, SearchHistory = 2 };

    // The history keeps the newest entries, oldest first.
    static constexpr size_t kHistoryLimit = 8;

    static std::string s_phoneNumber;
    static std::string s_password;
    static std::vector<GameData> s_searchHistoryVec;

    // Reads everything. Runs once at start-up, after NetHander::getInfo, since
    // the account keys carry the operator id NetHander::bossId.
    static void loadData();
    static void saveData(SaveType type);

    static void saveAccount(const std::string& account, const std::string& password);
    // Back to the device's own (tourist) account, and nothing stored for it.
    static void clearAccount();
    // Appends (duplicates included), dropping the oldest beyond kHistoryLimit.
    static void saveSearchHistory(const GameData& entry);
    static void clearSearchHistory();

    // The stores written to; nullptr selects the application's own. For tests
    // and tools that work on other files. Not owned.
    static void useStores(stage::SettingsStore* settings, stage::CredentialStore* credentials);

    // The key names, with the operator id where they carry one.
    static std::string phoneNumberKey();
    static std::string passwordKey();
    static const char* const kHistorySizeKey;
    static std::string gameNameKey(int index);
    static std::string gameIdKey(int index);
};
