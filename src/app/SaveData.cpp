#include "app/SaveData.h"

#include "app/Globe.h"
#include "net/NetHander.h"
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

std::string SaveData::gameNameKey(int index)
{
    return "gameName" + Globe::intToString(index);
}

std::string SaveData::gameIdKey(int index)
{
    return "gameId" + Globe::intToString(index);
}

void SaveData::loadData()
{
    stage::SettingsStore& plain = settings();
    s_phoneNumber = plain.getStringForKey(phoneNumberKey(), s_phoneNumber);

    const std::string tokenKey = passwordKey();
    if (plain.hasKey(tokenKey)) {
        // Written by a version that kept the token in the clear. Sealed first
        // and removed second, so an interruption never loses it; and removed
        // only once the sealed copy reads back, since a credential store that
        // cannot be used refuses writes silently and the clear copy would be
        // the last one.
        s_password = plain.getStringForKey(tokenKey, s_password);
        stage::CredentialStore& sealed = credentials();
        sealed.set(tokenKey, s_password);
        if (sealed.get(tokenKey) == s_password)
            plain.deleteValueForKey(tokenKey);
    } else {
        s_password = credentials().get(tokenKey, s_password);
    }

    // This program never stores more than kHistoryLimit entries; a larger size
    // means a damaged store and must not make the start-up read without end.
    int size = plain.getIntegerForKey(kHistorySizeKey, 0);
    size = std::clamp(size, 0, static_cast<int>(kHistoryLimit));
    s_searchHistoryVec.clear();
    for (int i = 0; i < size; ++i)
        s_searchHistoryVec.push_back({plain.getStringForKey(gameNameKey(i), ""), plain.getStringForKey(gameIdKey(i), "")});
}

void SaveData::saveData(SaveType type)
{
    switch (type) {
    case SaveType::PhoneNumber:
        settings().setStringForKey(phoneNumberKey(), s_phoneNumber);
        break;
    case SaveType::Password: {
        const std::string tokenKey = passwordKey();
        if (s_password.empty())
            credentials().remove(tokenKey);
        else
            credentials().set(tokenKey, s_password);
        if (settings().hasKey(tokenKey))
            settings().deleteValueForKey(tokenKey);
        break;
    }
    case SaveType::SearchHistory: {
        stage::SettingsStore& plain = settings();
        plain.setIntegerForKey(kHistorySizeKey, static_cast<int>(s_searchHistoryVec.size()));
        // Entries past the new size stay behind unread: loading stops at the size.
        for (size_t i = 0; i < s_searchHistoryVec.size(); ++i) {
            plain.setStringForKey(gameNameKey(static_cast<int>(i)), s_searchHistoryVec[i].gameName);
            plain.setStringForKey(gameIdKey(static_cast<int>(i)), s_searchHistoryVec[i].gameId);
        }
        break;
    }
    }
}

void SaveData::saveAccount(const std::string& account, const std::string& password)
{
    s_phoneNumber = account;
    s_password = password;
    saveData(SaveType::PhoneNumber);
    saveData(SaveType::Password);
}

void SaveData::clearAccount()
{
    NetHander::userId = NetHander::factUserId;
    s_phoneNumber.clear();
    s_password.clear();
    saveData(SaveType::PhoneNumber);
    saveData(SaveType::Password);
}

void SaveData::saveSearchHistory(const GameData& entry)
{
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
