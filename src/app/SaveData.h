// What survives a restart: the logged-in phone account and the search history.
// The account id and the history live in the settings store; the password
// token only in the credential store (sealed at rest). A token that an older
// version left in the settings store is moved over by loadData().
//
// The account is written as a whole: the token and the account it belongs to
// are committed together in the credential store, and only then the account
// id in the settings store. Should the program stop between the two, the
// next loadData() finds the credential store's account newer than the
// settings' and completes the write, so a restart always finds the old
// account or the new one, never a number with another account's token.
//
// All static, user-interface thread only. Every change is written at once;
// the writes of the account say whether they were stored.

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
    // True when what the type names was stored. PhoneNumber and Password
    // both store the whole account of s_phoneNumber and s_password.
    static bool saveData(SaveType type);

    // Sets the account and stores it; false when it could not be stored (a
    // full disk): the statics hold it for this run, while a restart finds
    // the account stored before, whole.
    static bool saveAccount(const std::string& account, const std::string& password);
    // Back to the device's own (tourist) account, and nothing stored for it;
    // false when that could not be stored.
    static bool clearAccount();
    // Puts the game at the newest place (taking it from an older one if it
    // is there), dropping the oldest beyond kHistoryLimit.
    static void saveSearchHistory(const GameData& entry);
    static void clearSearchHistory();

    // The stores written to; nullptr selects the application's own. For tests
    // and tools that work on other files. Not owned.
    static void useStores(stage::SettingsStore* settings, stage::CredentialStore* credentials);

    // The key names, with the operator id where they carry one.
    static std::string phoneNumberKey();
    static std::string passwordKey();
    // Credential store: the account id the stored token belongs to ("" for
    // none), written in the same transaction as the token.
    static std::string tokenAccountKey();
    static const char* const kHistorySizeKey;
    static std::string gameNameKey(int index);
    static std::string gameIdKey(int index);

private:
    // The history's own part of loadData and saveData.
    static void loadSearchHistory();
    static bool writeSearchHistory();
};
