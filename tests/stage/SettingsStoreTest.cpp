/*
 * Checks a key-value store kept in an SQLite file: defaults, conversion between text and integers,
 * and what is on disk after a reopening, a killed process or a refused write. Each test gets its
 * own scratch directory and opens one or more stores on a file there. Values go in through one
 * store and are read back through the same one, a later one or a second one open at the same time.
 * Where the store alone cannot bring about a failure, the test reaches past it, with a forked
 * child, a trigger set through a separate connection, or a file of plain bytes. Tests that silence
 * the log turn it on again, since that setting is shared by the whole process.
 */
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Settings.h"
#include "stage/SqliteDatabase.h"

#include "stage/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SettingsStoreTest : public testing::Test {
protected:
    std::string databasePath() const { return scratch.file("settings.db"); }

    // Runs `write` in a child process that is then killed with SIGKILL, so no
    // destructor, close or flush of the child runs after the write returns.
    template <typename Write>
    void writeInKilledChild(Write write)
    {
        // A failed ASSERT in this helper returns from the helper only, and the calling test goes
        // on.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            stage::setLogToStderr(false);
            {
                // A local store would be destroyed at the closing brace, before the kill, and its
                // clean-up could finish work that the write had left undone.
                auto* store = new stage::SettingsStore(databasePath());  // never deleted
                write(*store);
            }
            ::kill(::getpid(), SIGKILL);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that got past the kill would exit with code 3, which is not a signal and fails
        // here.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }

    // Outlives the stores that are local to a test body, so they are gone before the directory is
    // removed.
    ScratchDirectory scratch;
};

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaults)
{
    stage::SettingsStore store(databasePath());
    EXPECT_EQ(store.getStringForKey("phoneNumbervo300"), "");
    EXPECT_EQ(store.getStringForKey("phoneNumbervo300", "none"), "none");
    EXPECT_EQ(store.getIntegerForKey("historySize"), 0);
    EXPECT_EQ(store.getIntegerForKey("historySize", 7), 7);
    EXPECT_FALSE(store.hasKey("historySize"));
}

TEST_F(SettingsStoreTest, StringsAndIntegersRoundTrip)
{
    stage::SettingsStore store(databasePath());
    const std::string utf8 = "\xe8\xb4\xaa\xe5\x90\x83\xe8\x9b\x87";
    // The length is given because a string built from the bare literal would end at the NUL and
    // hold just "a".
    const std::string withNul("a\0b", 3);
    store.setStringForKey("gameName0", utf8);
    store.setStringForKey("gameId0", withNul);
    store.setStringForKey("empty", "");
    // The quote would end an SQL literal if the key were pasted into a statement; as plain data it
    // reads back unchanged.
    store.setStringForKey("quote'; DROP TABLE settings; --", "still a key");
    store.setIntegerForKey("historySize", 8);
    store.setIntegerForKey("min", INT_MIN);
    store.setIntegerForKey("max", INT_MAX);

    EXPECT_EQ(store.getStringForKey("gameName0"), utf8);
    EXPECT_EQ(store.getStringForKey("gameId0"), withNul);
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getStringForKey("empty", "default"), "");
    EXPECT_EQ(store.getStringForKey("quote'; DROP TABLE settings; --"), "still a key");
    EXPECT_EQ(store.getIntegerForKey("historySize"), 8);
    EXPECT_EQ(store.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("max"), INT_MAX);

    store.setStringForKey("gameName0", "replaced");
    EXPECT_EQ(store.getStringForKey("gameName0"), "replaced");
    store.deleteValueForKey("gameName0");
    EXPECT_FALSE(store.hasKey("gameName0"));
    EXPECT_EQ(store.getStringForKey("gameName0", "gone"), "gone");
}

// The read passes -77 as its default, so an expected -77 means that the stored text was refused.
struct IntegerReadCase {
    const char* name;
    const char* stored;
    int expected;
};

class IntegerReadOfText : public SettingsStoreTest, public testing::WithParamInterface<IntegerReadCase> {};

TEST_P(IntegerReadOfText, GivesTheNumberOnlyForAWholeDecimalInteger)
{
    stage::SettingsStore store(databasePath());
    store.setStringForKey("key", GetParam().stored);
    EXPECT_EQ(store.getIntegerForKey("key", -77), GetParam().expected);
}

// Text that merely starts with a number is refused whole: "12abc" gives -77, not 12. So is a
// number outside the range of int, such as 99999999999, which is neither clamped nor wrapped.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerReadOfText,
                         testing::Values(IntegerReadCase{"Number", "42", 42},
                                         IntegerReadCase{"Negative", "-15", -15},
                                         IntegerReadCase{"Word", "abc", -77},
                                         IntegerReadCase{"Empty", "", -77},
                                         IntegerReadCase{"TrailingText", "12abc", -77},
                                         IntegerReadCase{"Spaces", " 12", -77},
                                         IntegerReadCase{"TooLarge", "99999999999", -77},
                                         IntegerReadCase{"LoneSign", "-", -77}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, StringReadOfAnIntegerGivesItsDecimalText)
{
    stage::SettingsStore store(databasePath());
    store.setIntegerForKey("historySize", -3);
    EXPECT_EQ(store.getStringForKey("historySize"), "-3");
}

TEST_F(SettingsStoreTest, ValuesSurviveReopening)
{
    {
        stage::SettingsStore store(databasePath());
        store.setStringForKey("phoneNumbervo300", "13800000000");
        store.setIntegerForKey("historySize", 2);
    }
    // The first store is destroyed by now, so these values can come only from the file.
    stage::SettingsStore reopened(databasePath());
    EXPECT_EQ(reopened.getStringForKey("phoneNumbervo300"), "13800000000");
    EXPECT_EQ(reopened.getIntegerForKey("historySize"), 2);
}

TEST_F(SettingsStoreTest, ACompletedWriteSurvivesAKilledProcess)
{
    writeInKilledChild([](stage::SettingsStore& store) {
        store.setStringForKey("phoneNumbervo300", "13900000000");
        for (int i = 0; i < 20; ++i)
            store.setStringForKey("gameName" + std::to_string(i), "game " + std::to_string(i));
        store.setIntegerForKey("historySize", 20);
    });
    // Opened on what the killed child left behind. The integer was the child's last write, so
    // finding 20 shows that even the latest write needed no orderly close.
    stage::SettingsStore store(databasePath());
    EXPECT_EQ(store.getStringForKey("phoneNumbervo300"), "13900000000");
    EXPECT_EQ(store.getIntegerForKey("historySize"), 20);
    EXPECT_EQ(store.getStringForKey("gameName19"), "game 19");
}

TEST_F(SettingsStoreTest, AGroupOfValuesIsStoredWholeOrNotAtAll)
{
    stage::SettingsStore store(databasePath());
    // The trigger below fires on updates only, so gameId0 must already have a row for the second
    // write to be refused.
    ASSERT_TRUE(store.write({{"gameName0", std::string("Tetra")}, {"gameId0", std::string("7")}, {"historySize", 1}}));
    EXPECT_EQ(store.getStringForKey("gameName0"), "Tetra");
    EXPECT_EQ(store.getStringForKey("gameId0"), "7");
    EXPECT_EQ(store.getIntegerForKey("historySize"), 1);

    // The database refuses the group's second value, as a full disk would
    // refuse a page: the first one, written before it, goes too.
    {
        stage::SqliteDatabase other;
        ASSERT_TRUE(other.open(databasePath()));
        // ABORT undoes just the failing statement and leaves the transaction open, so taking back
        // the name written before it is up to the store.
        ASSERT_TRUE(other.execute("CREATE TRIGGER refuse BEFORE UPDATE ON settings WHEN NEW.key = 'gameId0' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    stage::setLogToStderr(false);
    // historySize is 1 in both groups, so the two strings are what can reveal a half-stored group.
    EXPECT_FALSE(store.write({{"gameName0", std::string("Orbit")}, {"gameId0", std::string("8")}, {"historySize", 1}}));
    stage::setLogToStderr(true);
    EXPECT_EQ(store.getStringForKey("gameName0"), "Tetra") << "the name of one game with the id of another";
    EXPECT_EQ(store.getStringForKey("gameId0"), "7");

    // The store goes on working after the refusal.
    EXPECT_TRUE(store.write({{"gameName1", std::string("Comet")}, {"historySize", 2}}));
    // Read through a fresh store: a transaction still open on the first one would be invisible
    // here.
    EXPECT_EQ(stage::SettingsStore(databasePath()).getIntegerForKey("historySize"), 2);
}

TEST_F(SettingsStoreTest, TwoStoresOnOneFileSeeEachOthersWrites)
{
    stage::SettingsStore first(databasePath());
    // Both stores are open before either writes, so values cached at opening would be caught out.
    stage::SettingsStore second(databasePath());
    first.setStringForKey("k", "from first");
    EXPECT_EQ(second.getStringForKey("k"), "from first");
    second.setIntegerForKey("k", 5);
    EXPECT_EQ(first.getIntegerForKey("k"), 5);
}

TEST_F(SettingsStoreTest, AFileThatIsNotADatabaseGivesDefaultsAndIsLeftAlone)
{
    const std::string garbage(4096, 'G');
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile(garbage, databasePath()));
    std::vector<std::string> lines;
    stage::setLogToStderr(false);
    int sink = stage::addLogSink([&](const std::string& line) { lines.push_back(line); });
    {
        // The inner scope ends the store before the file is compared, so anything written on
        // closing would show up too.
        stage::SettingsStore store(databasePath());
        EXPECT_EQ(store.getStringForKey("k", "default"), "default");
        EXPECT_EQ(store.getIntegerForKey("k", 9), 9);
        store.setStringForKey("k", "v");
        EXPECT_FALSE(store.hasKey("k"));
    }
    stage::removeLogSink(sink);
    stage::setLogToStderr(true);
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(stage::FileUtils::getInstance().getStringFromFile(databasePath()), garbage);
}

TEST_F(SettingsStoreTest, TheApplicationStoreLivesInTheWritableDirectory)
{
    stage::FileUtils::getInstance().setWritablePath(scratch.path());
    // Drops any shared store already opened elsewhere, so that the next getInstance() opens one
    // under the new path.
    stage::SettingsStore::resetInstance();
    stage::SettingsStore::getInstance().setStringForKey("k", "v");
    EXPECT_EQ(stage::SettingsStore::getInstance().getPath(), scratch.file("settings.db"));
    stage::SettingsStore::resetInstance();
    EXPECT_EQ(stage::SettingsStore(scratch.file("settings.db")).getStringForKey("k"), "v");
    stage::FileUtils::getInstance().setWritablePath("");
}

}  // namespace
