#include "app/SaveData.h"

#include "app/Globe.h"
#include "net/NetHander.h"
#include "stage/Log.h"
#include "stage/Settings.h"

#include <algorithm>

std::string SaveData::s_phoneNumber;
std::string SaveData::s_password;
std::vector<GameData> SaveData::s_searchHistoryVec;
const char* const SaveData::kHistorySizeKey = "historySize";

namespace {

stage::SettingsStore* g_settings = nullptr;
stage::CredentialStore* g_credentials = nullptr;

stage::SettingsStore& settings()
{
    return g_settings ? *g_settings : stage::SettingsStore::getInstance();
}

stage::CredentialStore& credentials()
{
    return g_credentials ? *g_credentials : stage::CredentialStore::getInstance();
}

}  // namespace

void SaveData::useStores(stage::SettingsStore* settingsStore, stage::CredentialStore* credentialStore)
{
    g_settings = settingsStore;
    g_credentials = credentialStore;
}

std::string SaveData::phoneNumberKey()
{
    return "phoneNumber" + NetHander::bossId;
}

std::string SaveData::passwordKey()
{
    return "password" + NetHander::bossId;
}

std::string SaveData::tokenAccountKey()
{
    return "passwordAccount" + NetHander::bossId;
}

std::string SaveData::gameNameKey(int index)
{
    return "gameName" + Globe::intToString(index);
}

std::string SaveData::gameIdKey(int index)
{
    return "gameId" + Globe::intToString(index);
}

namespace {

// The account as the credential store commits it: the token and the account
// it belongs to, in one transaction.
bool storeSealedAccount(const std::string& account, const std::string& password)
{
    std::optional<std::string> token;
    if (!password.empty())
        token = password;
    return credentials().write({{SaveData::passwordKey(), token}, {SaveData::tokenAccountKey(), account}});
}

}  // namespace

void SaveData::loadData()
{
    stage::SettingsStore& plain = settings();
    stage::CredentialStore& sealed = credentials();
    s_phoneNumber = plain.getStringForKey(phoneNumberKey(), s_phoneNumber);

    const std::string tokenKey = passwordKey();
    if (plain.hasKey(tokenKey)) {
        // Written by a version that kept the token in the clear. Sealed first
        // and removed second, so an interruption never loses it; and removed
        // only once the sealed copy reads back, since a credential store that
        // cannot be used would leave the clear copy the last one.
        s_password = plain.getStringForKey(tokenKey, s_password);
        storeSealedAccount(s_phoneNumber, s_password);
        if (sealed.get(tokenKey) == s_password)
            plain.deleteValueForKey(tokenKey);
    } else {
        s_password = sealed.get(tokenKey, s_password);
    }

    // A token written by this version names its account. When the settings
    // name another, the last account write stopped between its two steps:
    // the credential store holds the newer account whole, so it is completed.
    // (A store from before this rule has no such entry and is read as it is.)
    const std::string accountKey = tokenAccountKey();
    if (sealed.has(accountKey)) {
        const std::string account = sealed.get(accountKey);
        if (account != s_phoneNumber) {
            stage::log("SaveData: the last account write was interrupted; it is completed now");
            s_phoneNumber = account;
            plain.setStringForKey(phoneNumberKey(), account);
        }
    }

    loadSearchHistory();
}

bool SaveData::saveData(SaveType type)
{
    switch (type) {
    case SaveType::PhoneNumber:
    case SaveType::Password: {
        // The credential store's transaction is what makes the account
        // stored; the settings' copy of the id follows it (and a restart
        // completes it, should the program stop in between).
        if (!storeSealedAccount(s_phoneNumber, s_password)) {
            stage::log("SaveData: the account could not be stored; the one stored before stays");
            return false;
        }
        stage::SettingsStore& plain = settings();
        plain.setStringForKey(phoneNumberKey(), s_phoneNumber);
        const std::string tokenKey = passwordKey();
        if (plain.hasKey(tokenKey))
            plain.deleteValueForKey(tokenKey);
        return true;
    }
    case SaveType::SearchHistory:
        return writeSearchHistory();
    }
    return false;
}

bool SaveData::saveAccount(const std::string& account, const std::string& password)
{
    s_phoneNumber = account;
    s_password = password;
    return saveData(SaveType::PhoneNumber);
}

bool SaveData::clearAccount()
{
    NetHander::userId = NetHander::factUserId;
    s_phoneNumber.clear();
    s_password.clear();
    return saveData(SaveType::PhoneNumber);
}

void SaveData::saveSearchHistory(const GameData& entry)
{
    // An entry without a game leads nowhere.
    if (entry.gameId.empty())
        return;
    // A game opened again moves to the newest place instead of taking a
    // second one, which would push an older game out for nothing.
    s_searchHistoryVec.erase(std::remove_if(s_searchHistoryVec.begin(), s_searchHistoryVec.end(),
                                            [&](const GameData& kept) { return kept.gameId == entry.gameId; }),
                             s_searchHistoryVec.end());
    while (s_searchHistoryVec.size() >= kHistoryLimit)
        s_searchHistoryVec.erase(s_searchHistoryVec.begin());
    s_searchHistoryVec.push_back(entry);
    saveData(SaveType::SearchHistory);
}

void SaveData::clearSearchHistory()
{
    s_searchHistoryVec.clear();
    saveData(SaveType::SearchHistory);
}

void SaveData::loadSearchHistory()
{
    stage::SettingsStore& plain = settings();
    // This program never stores more than kHistoryLimit entries; a larger size
    // means a damaged store and must not make the start-up read without end.
    int size = plain.getIntegerForKey(kHistorySizeKey, 0);
    size = std::clamp(size, 0, static_cast<int>(kHistoryLimit));
    std::vector<GameData> stored;
    for (int i = 0; i < size; ++i)
        stored.push_back({plain.getStringForKey(gameNameKey(i), ""), plain.getStringForKey(gameIdKey(i), "")});
    // Older versions stored a game once per opening, and wrote key by key,
    // so a write cut short could leave a size past the entries written: each
    // game is kept once, at its newest place, and an entry without a game is
    // dropped.
    s_searchHistoryVec.clear();
    for (auto entry = stored.rbegin(); entry != stored.rend(); ++entry) {
        if (entry->gameId.empty())
            continue;
        const bool newer = std::any_of(s_searchHistoryVec.begin(), s_searchHistoryVec.end(),
                                       [&](const GameData& kept) { return kept.gameId == entry->gameId; });
        if (!newer)
            s_searchHistoryVec.insert(s_searchHistoryVec.begin(), *entry);
    }
}

bool SaveData::writeSearchHistory()
{
    // One transaction: a write cut short (the program killed, a full disk)
    // leaves the history stored before, never a mixture of the two, which
    // could pair one game's name with another's id. Entries past the new size
    // stay behind unread: loading stops at the size.
    std::vector<stage::SettingsStore::Entry> entries;
    for (size_t i = 0; i < s_searchHistoryVec.size(); ++i) {
        entries.push_back({gameNameKey(static_cast<int>(i)), s_searchHistoryVec[i].gameName});
        entries.push_back({gameIdKey(static_cast<int>(i)), s_searchHistoryVec[i].gameId});
    }
    entries.push_back({kHistorySizeKey, static_cast<int>(s_searchHistoryVec.size())});
    return settings().write(entries);
}
