#include "app/SaveData.h"

#include "app/UnusableCredentials.h"

#include "net/NetHander.h"
#include "stage/Settings.h"
#include "utils/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// SaveData on real store files in a temporary directory. restart() closes the
// stores and opens new ones on the same files, as a new process would, and
// forgets everything SaveData held in memory.
class SaveDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        m_savedBossId = NetHander::bossId;
        m_savedUserId = NetHander::userId;
        m_savedFactUserId = NetHander::factUserId;
        NetHander::bossId = "vo300";
        NetHander::factUserId = "99999999111";
        open();
        forget();
    }

    void TearDown() override
    {
        SaveData::useStores(nullptr, nullptr);
        forget();
        NetHander::bossId = m_savedBossId;
        NetHander::userId = m_savedUserId;
        NetHander::factUserId = m_savedFactUserId;
    }

    void open()
    {
        m_settings = std::make_unique<stage::SettingsStore>(settingsPath());
        m_credentials = std::make_unique<stage::CredentialStore>(m_dir.path() + "credentials.db",
                                                                 m_dir.path() + "credentials.key");
        SaveData::useStores(m_settings.get(), m_credentials.get());
    }

    void close()
    {
        SaveData::useStores(nullptr, nullptr);
        m_credentials.reset();
        m_settings.reset();
    }

    static void forget()
    {
        SaveData::s_phoneNumber.clear();
        SaveData::s_password.clear();
        SaveData::s_searchHistoryVec.clear();
    }

    void restart()
    {
        close();
        forget();
        open();
        SaveData::loadData();
    }

    // Runs `prepare` and then `write`, which writes without end, in a process
    // of its own on the test's files, kills it with SIGKILL a random time
    // after `prepare` has returned, somewhere in the middle of its writes,
    // and loads what it left, as the next start would.
    void killWriterAtRandom(std::mt19937& random, const std::function<void()>& prepare,
                            const std::function<void()>& write)
    {
        std::uniform_int_distribution<int> delayMicroseconds(0, 12000);
        close();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(ready[0]);
            open();
            prepare();
            const char go = 'g';
            if (::write(ready[1], &go, 1) != 1)
                ::_exit(2);
            write();
            ::_exit(3);
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
        forget();
        open();
        SaveData::loadData();
    }

    std::string settingsPath() const { return m_dir.path() + "settings.db"; }
    std::string scratchPath(const std::string& name) const { return m_dir.path() + "scratch-" + name; }

    // Every byte the settings store left on disk, journal files included.
    std::string settingsBytesOnDisk() const
    {
        std::string bytes;
        for (const char* suffix : {"", "-wal", "-journal", "-shm"}) {
            std::ifstream in(settingsPath() + suffix, std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return bytes;
    }

    stage::SettingsStore& settings() { return *m_settings; }
    stage::CredentialStore& credentials() { return *m_credentials; }

    static std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (const GameData& entry : SaveData::s_searchHistoryVec)
            out.push_back(entry.gameName);
        return out;
    }

private:
    TempDirectory m_dir;
    std::unique_ptr<stage::SettingsStore> m_settings;
    std::unique_ptr<stage::CredentialStore> m_credentials;
    std::string m_savedBossId;
    std::string m_savedUserId;
    std::string m_savedFactUserId;
};

TEST_F(SaveDataTest, FreshInstallationLoadsNothing)
{
    SaveData::loadData();
    EXPECT_EQ(SaveData::s_phoneNumber, "");
    EXPECT_EQ(SaveData::s_password, "");
    EXPECT_TRUE(SaveData::s_searchHistoryVec.empty());
}

TEST_F(SaveDataTest, AccountSurvivesARestart)
{
    SaveData::saveAccount("13800138000", "token-5f2e");
    restart();
    EXPECT_EQ(SaveData::s_phoneNumber, "13800138000");
    EXPECT_EQ(SaveData::s_password, "token-5f2e");
}

TEST_F(SaveDataTest, AccountKeysCarryTheOperatorId)
{
    SaveData::saveAccount("13800138000", "token-5f2e");
    EXPECT_EQ(settings().getStringForKey("phoneNumbervo300"), "13800138000");
    EXPECT_EQ(credentials().get("passwordvo300"), "token-5f2e");
    EXPECT_FALSE(settings().hasKey("phoneNumber"));

    // Another operator sees an account of its own.
    NetHander::bossId = "vo301";
    restart();
    EXPECT_EQ(SaveData::s_phoneNumber, "");
    EXPECT_EQ(SaveData::s_password, "");
}

TEST_F(SaveDataTest, PasswordTokenNeverReachesThePlainStore)
{
    SaveData::saveAccount("13800138000", "token-secret-71c9a4");
    EXPECT_FALSE(settings().hasKey("passwordvo300"));
    close();
    EXPECT_EQ(settingsBytesOnDisk().find("token-secret-71c9a4"), std::string::npos);
}

TEST_F(SaveDataTest, TokenLeftInThePlainStoreMovesToTheCredentialStore)
{
    // As an older version left it: the token in the clear beside the account.
    settings().setStringForKey("phoneNumbervo300", "13800138000");
    settings().setStringForKey("passwordvo300", "legacy-token-0a9f33");
    close();
    ASSERT_NE(settingsBytesOnDisk().find("legacy-token-0a9f33"), std::string::npos) << "the scan sees the clear text";
    restart();

    EXPECT_EQ(SaveData::s_phoneNumber, "13800138000");
    EXPECT_EQ(SaveData::s_password, "legacy-token-0a9f33");
    EXPECT_FALSE(settings().hasKey("passwordvo300"));
    EXPECT_EQ(credentials().get("passwordvo300"), "legacy-token-0a9f33");

    // Once moved, it keeps working from the credential store alone.
    restart();
    EXPECT_EQ(SaveData::s_password, "legacy-token-0a9f33");
    close();
    EXPECT_EQ(settingsBytesOnDisk().find("legacy-token-0a9f33"), std::string::npos)
        << "the removed token must not linger in the database file";
}

TEST_F(SaveDataTest, TokenStaysInThePlainStoreWhileTheCredentialStoreCannotTakeIt)
{
    settings().setStringForKey("phoneNumbervo300", "13800138000");
    settings().setStringForKey("passwordvo300", "legacy-token-0a9f33");
    // A key file that cannot be created leaves the credential store unusable:
    // it refuses every write without a word.
    stage::CredentialStore broken(scratchPath("credentials.db"), scratchPath("missing/dir/credentials.key"));
    SaveData::useStores(&settings(), &broken);
    forget();
    SaveData::loadData();
    EXPECT_EQ(SaveData::s_password, "legacy-token-0a9f33");
    EXPECT_EQ(settings().getStringForKey("passwordvo300"), "legacy-token-0a9f33")
        << "the clear copy is the only one left; removing it would log the user out at the next start";

    // With a working store the move completes at the next start.
    restart();
    EXPECT_EQ(SaveData::s_password, "legacy-token-0a9f33");
    EXPECT_FALSE(settings().hasKey("passwordvo300"));
    EXPECT_EQ(credentials().get("passwordvo300"), "legacy-token-0a9f33");
}

TEST_F(SaveDataTest, ClearAccountReturnsToTheDeviceAccount)
{
    SaveData::saveAccount("13800138000", "token-5f2e");
    NetHander::userId = "13800138000";
    SaveData::clearAccount();
    EXPECT_EQ(NetHander::userId, "99999999111");
    EXPECT_EQ(SaveData::s_phoneNumber, "");
    EXPECT_EQ(SaveData::s_password, "");
    EXPECT_FALSE(credentials().has("passwordvo300"));

    restart();
    EXPECT_EQ(SaveData::s_phoneNumber, "") << "the next start logs in as the device";
    EXPECT_EQ(SaveData::s_password, "");
}

TEST_F(SaveDataTest, HistoryKeepsTheLastEightOldestFirst)
{
    for (int i = 1; i <= 9; ++i)
        SaveData::saveSearchHistory({"game" + std::to_string(i), std::to_string(100 + i)});
    EXPECT_EQ(settings().getIntegerForKey("historySize"), 8);
    EXPECT_EQ(settings().getStringForKey("gameName0"), "game2");
    EXPECT_EQ(settings().getStringForKey("gameId7"), "109");

    restart();
    ASSERT_EQ(SaveData::s_searchHistoryVec.size(), 8u);
    EXPECT_EQ(names(), (std::vector<std::string>{"game2", "game3", "game4", "game5", "game6", "game7", "game8",
                                                 "game9"}));
    EXPECT_EQ(SaveData::s_searchHistoryVec.front().gameId, "102");
    EXPECT_EQ(SaveData::s_searchHistoryVec.back().gameId, "109");
}

TEST_F(SaveDataTest, GameOpenedAgainMovesToTheNewestPlace)
{
    for (int i = 1; i <= 8; ++i)
        SaveData::saveSearchHistory({"game" + std::to_string(i), std::to_string(100 + i)});
    // The third game again, under the name it has now: nothing drops out.
    SaveData::saveSearchHistory({"game3 renamed", "103"});
    EXPECT_EQ(names(), (std::vector<std::string>{"game1", "game2", "game4", "game5", "game6", "game7", "game8",
                                                 "game3 renamed"}));
    restart();
    EXPECT_EQ(names(), (std::vector<std::string>{"game1", "game2", "game4", "game5", "game6", "game7", "game8",
                                                 "game3 renamed"}));
    EXPECT_EQ(settings().getIntegerForKey("historySize"), 8);

    // The newest again changes nothing.
    SaveData::saveSearchHistory({"game3 renamed", "103"});
    EXPECT_EQ(SaveData::s_searchHistoryVec.size(), 8u);
    EXPECT_EQ(SaveData::s_searchHistoryVec.back().gameId, "103");
}

TEST_F(SaveDataTest, EntryWithoutAGameIsNotStored)
{
    SaveData::saveSearchHistory({"Tetra", "7"});
    SaveData::saveSearchHistory({"nothing", ""});
    EXPECT_EQ(names(), std::vector<std::string>{"Tetra"});
    EXPECT_EQ(settings().getIntegerForKey("historySize"), 1);
}

// Histories as older versions stored them: a game once per opening.
TEST_F(SaveDataTest, OldHistoryWithRepeatsReadsEachGameOnceAtItsNewestPlace)
{
    const std::vector<GameData> old = {{"Tetra", "7"}, {"Orbit", "8"}, {"Tetra", "7"}, {"Comet", "9"}, {"Orbit", "8"}};
    settings().setIntegerForKey("historySize", int(old.size()));
    for (size_t i = 0; i < old.size(); ++i) {
        settings().setStringForKey("gameName" + std::to_string(i), old[i].gameName);
        settings().setStringForKey("gameId" + std::to_string(i), old[i].gameId);
    }
    restart();
    EXPECT_EQ(names(), (std::vector<std::string>{"Tetra", "Comet", "Orbit"}));

    // The next opening writes it back in the new form.
    SaveData::saveSearchHistory({"Nova", "10"});
    restart();
    EXPECT_EQ(names(), (std::vector<std::string>{"Tetra", "Comet", "Orbit", "Nova"}));
    EXPECT_EQ(settings().getIntegerForKey("historySize"), 4);
}

TEST_F(SaveDataTest, HistoryKeysCarryNoOperatorId)
{
    SaveData::saveSearchHistory({"Tetra", "7"});
    EXPECT_EQ(settings().getIntegerForKey("historySize"), 1);
    EXPECT_EQ(settings().getStringForKey("gameName0"), "Tetra");
    EXPECT_EQ(settings().getStringForKey("gameId0"), "7");

    NetHander::bossId = "vo301";
    restart();
    EXPECT_EQ(names(), std::vector<std::string>{"Tetra"});
}

TEST_F(SaveDataTest, ClearedHistoryLeavesOldKeysUnread)
{
    SaveData::saveSearchHistory({"Tetra", "7"});
    SaveData::clearSearchHistory();
    EXPECT_EQ(settings().getIntegerForKey("historySize", -1), 0);
    EXPECT_EQ(settings().getStringForKey("gameName0"), "Tetra");
    restart();
    EXPECT_TRUE(SaveData::s_searchHistoryVec.empty());
}

// A size past the entries written (a damaged store, a write cut short)
// brings no entries without a game: they would open nothing.
TEST_F(SaveDataTest, SizeBeyondTheStoredEntriesReadsOnlyTheStoredOnes)
{
    settings().setIntegerForKey("historySize", 3);
    settings().setStringForKey("gameName0", "Tetra");
    settings().setStringForKey("gameId0", "7");
    restart();
    EXPECT_EQ(names(), std::vector<std::string>{"Tetra"});
}

TEST_F(SaveDataTest, DamagedHistorySizeIsBounded)
{
    for (int i = 0; i < 10; ++i) {
        settings().setStringForKey("gameName" + std::to_string(i), "game" + std::to_string(i));
        settings().setStringForKey("gameId" + std::to_string(i), std::to_string(100 + i));
    }
    settings().setIntegerForKey("historySize", 2000000000);
    restart();
    ASSERT_EQ(SaveData::s_searchHistoryVec.size(), SaveData::kHistoryLimit);
    EXPECT_EQ(SaveData::s_searchHistoryVec.back().gameName, "game7") << "entries past the limit are not read";

    settings().setIntegerForKey("historySize", -4);
    restart();
    EXPECT_TRUE(SaveData::s_searchHistoryVec.empty());
}

TEST_F(SaveDataTest, SaveDataWritesOnlyThePartItNames)
{
    SaveData::s_phoneNumber = "13800138000";
    SaveData::s_password = "token";
    SaveData::s_searchHistoryVec = {{"Tetra", "7"}};
    // The number and its token are one account and are written together.
    EXPECT_TRUE(SaveData::saveData(SaveData::SaveType::PhoneNumber));
    EXPECT_EQ(settings().getStringForKey("phoneNumbervo300"), "13800138000");
    EXPECT_EQ(credentials().get("passwordvo300"), "token");
    EXPECT_FALSE(settings().hasKey("historySize"));

    SaveData::s_password = "other";
    EXPECT_FALSE(SaveData::saveData(static_cast<SaveData::SaveType>(7)));
    EXPECT_EQ(credentials().get("passwordvo300"), "token");
    EXPECT_FALSE(settings().hasKey("historySize"));
}

TEST_F(SaveDataTest, AnAccountThatCannotBeStoredIsReportedAndTheOneStoredBeforeStaysWhole)
{
    ASSERT_TRUE(SaveData::saveAccount("13800138000", "token-old"));
    {
        UnusableCredentials full(settings(), scratchPath(""));
        EXPECT_FALSE(SaveData::saveAccount("13900139000", "token-new"));
        // The session goes on with the new account.
        EXPECT_EQ(SaveData::s_phoneNumber, "13900139000");
        EXPECT_EQ(SaveData::s_password, "token-new");
        EXPECT_FALSE(SaveData::clearAccount());
    }

    restart();
    EXPECT_EQ(SaveData::s_phoneNumber, "13800138000");
    EXPECT_EQ(SaveData::s_password, "token-old");
}

TEST_F(SaveDataTest, AnAccountWriteInterruptedBetweenItsStepsIsCompletedAtTheNextStart)
{
    ASSERT_TRUE(SaveData::saveAccount("13800138000", "token-old"));
    // The credential store committed the new account; the settings' copy of
    // the number was not written yet.
    ASSERT_TRUE(credentials().write({{"passwordvo300", std::string("token-new")},
                                     {SaveData::tokenAccountKey(), std::string("13900139000")}}));
    restart();
    EXPECT_EQ(SaveData::s_phoneNumber, "13900139000");
    EXPECT_EQ(SaveData::s_password, "token-new");
    EXPECT_EQ(settings().getStringForKey("phoneNumbervo300"), "13900139000");

    // A log-out stopped at the same place: no account is left.
    ASSERT_TRUE(credentials().write({{"passwordvo300", std::nullopt}, {SaveData::tokenAccountKey(), std::string()}}));
    restart();
    EXPECT_EQ(SaveData::s_phoneNumber, "");
    EXPECT_EQ(SaveData::s_password, "");
}

// The token each account of the kill test is stored with.
std::string tokenOf(const std::string& account) { return "token-of-" + account; }

TEST_F(SaveDataTest, AWriterKilledAtRandomPointsAlwaysLeavesAWholeAccount)
{
    std::mt19937 random(20260101);
    int newAccountsSeen = 0;
    for (int round = 0; round < 120; ++round) {
        // Logs in, changes account and logs out without end.
        killWriterAtRandom(random, [] {}, [round] {
            for (int i = 0;; ++i) {
                const std::string account = "139" + std::to_string(10000000 + round * 1000 + i % 1000);
                if (i % 3 == 2)
                    SaveData::clearAccount();
                else
                    SaveData::saveAccount(account, tokenOf(account));
            }
        });
        ASSERT_FALSE(HasFatalFailure());
        const std::string phone = SaveData::s_phoneNumber;
        if (phone.empty()) {
            EXPECT_EQ(SaveData::s_password, "") << "round " << round;
        } else {
            EXPECT_EQ(SaveData::s_password, tokenOf(phone)) << "round " << round;
            ++newAccountsSeen;
        }
        EXPECT_EQ(settings().getStringForKey("phoneNumbervo300"), phone) << "round " << round;
    }
    // The kills landed among the writes, not all before the first.
    EXPECT_GT(newAccountsSeen, 10);
}

// The game the kill test's writer opens at step `n`.
GameData gameOfStep(int n) { return {"game " + std::to_string(n), std::to_string(n)}; }

TEST_F(SaveDataTest, AWriterKilledAtRandomPointsAlwaysLeavesAWholeHistory)
{
    std::mt19937 random(20260102);
    int movedOn = 0;
    for (int round = 0; round < 120; ++round) {
        // A full history of this round's first eight games, then a new game
        // opened without end, so every write moves every entry one place on.
        const int base = round * 100000;
        killWriterAtRandom(
            random,
            [base] {
                SaveData::loadData();
                for (int step = 0; step < int(SaveData::kHistoryLimit); ++step)
                    SaveData::saveSearchHistory(gameOfStep(base + step));
            },
            [base] {
                for (int step = int(SaveData::kHistoryLimit);; ++step)
                    SaveData::saveSearchHistory(gameOfStep(base + step));
            });
        ASSERT_FALSE(HasFatalFailure());
        // What one of the writer's steps left: the last eight games opened,
        // each under its own name.
        const std::vector<GameData>& history = SaveData::s_searchHistoryVec;
        ASSERT_EQ(history.size(), SaveData::kHistoryLimit) << "round " << round;
        const int first = std::stoi(history.front().gameId);
        for (size_t i = 0; i < history.size(); ++i) {
            EXPECT_EQ(history[i].gameId, std::to_string(first + int(i))) << "round " << round;
            EXPECT_EQ(history[i].gameName, "game " + history[i].gameId) << "round " << round;
        }
        EXPECT_GE(first, base) << "round " << round;
        movedOn += first > base;
    }
    // The kills landed among the writes, not all before the first.
    EXPECT_GT(movedOn, 10);
}

TEST_F(SaveDataTest, OnAFullDiskALoginIsReportedAsNotStoredAndTheAccountBeforeStays)
{
    ASSERT_TRUE(SaveData::saveAccount("13800138000", "token-old"));
    close();
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        open();
        // No file may grow by a byte: the writes fail as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0)
            ::_exit(3);
        const bool stored = SaveData::saveAccount("13900139000", "token-new");
        ::_exit(stored ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported as stored; 3: no file size limit";

    open();
    forget();
    SaveData::loadData();
    EXPECT_EQ(SaveData::s_phoneNumber, "13800138000");
    EXPECT_EQ(SaveData::s_password, "token-old");
}

}  // namespace
