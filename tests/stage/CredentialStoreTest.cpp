/*
 * Exercises a key-value store that keeps sealed values in an SQLite file and the 32-byte key for
 * them in a second file, both in a scratch directory. Tests open stores on the same two paths one
 * after another, in many cases altering the database or the key file in between, and check what
 * the next store returns and logs. Those alterations use plain SQLite and file calls, so the
 * store's own code has no part in them. A log sink runs from set-up to tear-down: it lets tests
 * look for a message, and lets tear-down search every captured line for the token.
 */
#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/Settings.h"

#include "stage/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A token distinctive enough that finding its bytes anywhere means a leak.
const std::string kToken = "tok-7Hq2ZpLx9Vw4Rb1N-secret-password-token";

class CredentialStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        stage::setLogToStderr(false);
        // The callback holds `this`, so it must be gone before the fixture is destroyed; TearDown
        // sees to that through the saved id.
        m_sink = stage::addLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override
    {
        // Comes before the loop because the sink appends to logLines: a line arriving during the
        // walk could reallocate the vector under the iteration.
        stage::removeLogSink(m_sink);
        stage::setLogToStderr(true);
        // Whatever a test did, no log line may carry the secret.
        for (const std::string& line : logLines)
            EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    }

    std::string databasePath() const { return scratch.file("credentials.db"); }
    std::string keyPath() const { return scratch.file("credentials.key"); }
    // Every call builds a new store on the same two paths, which is how tests reopen it. In
    // `open()->set(...)` the temporary store is destroyed at the end of the statement, before the
    // next line touches the files.
    std::unique_ptr<stage::CredentialStore> open()
    {
        return std::make_unique<stage::CredentialStore>(databasePath(), keyPath());
    }
    std::string read(const std::string& path) const { return stage::FileUtils::getInstance().getStringFromFile(path); }
    // Searches everything captured since SetUp, so a match may come from an earlier opening in the
    // same test.
    bool logged(const std::string& part) const
    {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    // Runs one SQL statement on the credential database behind the store's back.
    void tamper(const char* sql)
    {
        sqlite3* db = nullptr;
        // An ASSERT in a helper returns from the helper only; the calling test records the failure
        // but goes on.
        ASSERT_EQ(sqlite3_open(databasePath().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Flips one bit of the sealed bytes stored under `key`.
    void flipLastBit(const std::string& key)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(databasePath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM credentials WHERE key = ?1", -1, &select, nullptr),
                  SQLITE_OK);
        // Parameters count from 1, result columns from 0. SQLITE_TRANSIENT makes SQLite keep its
        // own copy of the bytes.
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
        // Copied before the statement is finalized, because the blob pointer dies with it. The
        // explicit length keeps zero bytes inside the sealed data.
        std::string sealed(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                           static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        sqlite3_finalize(select);
        // XOR with 1 changes the lowest bit alone: 0x41 becomes 0x40. The length stays the same,
        // so only a check of the contents can notice.
        sealed.back() = static_cast<char>(sealed.back() ^ 1);
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE credentials SET value = ?1 WHERE key = ?2", -1, &update, nullptr),
                  SQLITE_OK);
        sqlite3_bind_blob(update, 1, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        // An UPDATE that matches no row also ends in SQLITE_DONE; the SELECT above has already
        // shown that the row exists.
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
        sqlite3_close(db);
    }

    ScratchDirectory scratch;
    std::vector<std::string> logLines;

private:
    int m_sink = 0;
};

TEST_F(CredentialStoreTest, ValuesRoundTripAndSurviveReopening)
{
    {
        // The inner block destroys this store, so the one opened after it has to read the values
        // from disk.
        auto store = open();
        EXPECT_FALSE(store->has("passwordvo300"));
        EXPECT_EQ(store->get("passwordvo300", "none"), "none");
        store->set("passwordvo300", kToken);
        // An empty value still counts as stored: has() is true, and after reopening get() returns
        // "" and not the default it is given.
        store->set("empty", "");
        EXPECT_TRUE(store->has("passwordvo300"));
        EXPECT_EQ(store->get("passwordvo300"), kToken);
        EXPECT_TRUE(store->has("empty"));
    }
    auto store = open();
    EXPECT_EQ(store->get("passwordvo300"), kToken);
    EXPECT_EQ(store->get("empty", "default"), "");
    store->set("passwordvo300", "second");
    EXPECT_EQ(store->get("passwordvo300"), "second");
    store->remove("passwordvo300");
    EXPECT_FALSE(store->has("passwordvo300"));
    EXPECT_EQ(store->get("passwordvo300", "gone"), "gone");
}

TEST_F(CredentialStoreTest, KeyFileIsPrivateAndHoldsAFullKey)
{
    auto store = open();
    struct stat info {};
    ASSERT_EQ(::stat(keyPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The mask leaves the nine permission bits, which must be exactly read and write for the
    // owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    // Creating it left no temporary file behind.
    DIR* dir = ::opendir(scratch.path().c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent* entry = ::readdir(dir))
        EXPECT_EQ(std::string(entry->d_name).find(".new."), std::string::npos) << entry->d_name;
    ::closedir(dir);
}

TEST_F(CredentialStoreTest, ThePlaintextIsInNoFileOnDisk)
{
    // Scans whatever the directory holds, not a fixed list of names, so side files that SQLite
    // makes are covered as well.
    auto check = [&](const char* when) {
        DIR* dir = ::opendir(scratch.path().c_str());
        ASSERT_NE(dir, nullptr);
        int files = 0;
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            ++files;
            EXPECT_EQ(read(scratch.file(name)).find(kToken), std::string::npos) << name << " " << when;
        }
        ::closedir(dir);
        EXPECT_GE(files, 2) << when;  // at least the database and the key
    };
    auto store = open();
    // Rewriting one key means that replaced versions of the row, and not just the current one, may
    // be left in the files that are scanned.
    for (int i = 0; i < 5; ++i)
        store->set("passwordvo300", kToken);
    store->set("other", kToken);
    // Proves that the token was really stored; without this the scans could pass because there was
    // nothing to find.
    ASSERT_EQ(store->get("passwordvo300"), kToken);
    check("while open");  // the write-ahead log is there now
    store.reset();
    check("after closing");
}

TEST_F(CredentialStoreTest, AnAlteredValueReadsAsTheDefaultWithALogLine)
{
    open()->set("passwordvo300", kToken);
    flipLastBit("passwordvo300");
    auto store = open();
    EXPECT_EQ(store->get("passwordvo300", "default"), "default");
    // has() agrees with get(): a value that fails to open counts as absent.
    EXPECT_FALSE(store->has("passwordvo300"));
    EXPECT_TRUE(logged("\"passwordvo300\" cannot be opened"));
}

TEST_F(CredentialStoreTest, ASealedValueMovedUnderAnotherNameDoesNotOpen)
{
    {
        auto store = open();
        store->set("passwordvo300", kToken);
        store->set("passwordother", "other");
    }
    // Both rows were sealed under the same key, so only the name differs. The original still opens
    // below, which shows that the copied bytes are intact and that the name takes part in the
    // sealing.
    tamper("UPDATE credentials SET value = (SELECT value FROM credentials WHERE key = 'passwordvo300') "
           "WHERE key = 'passwordother'");
    auto store = open();
    EXPECT_EQ(store->get("passwordvo300"), kToken);
    EXPECT_EQ(store->get("passwordother", "default"), "default");
}

TEST_F(CredentialStoreTest, ValuesSealedUnderAnotherKeyReadAsTheDefault)
{
    open()->set("passwordvo300", kToken);
    // A valid, private, but different key.
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile(std::string(32, 'k'), keyPath()));
    // Without the private mode the key could be refused and replaced, as in the RefusedKeyFile
    // cases, and this test would no longer cover an accepted key that does not fit.
    ASSERT_EQ(::chmod(keyPath().c_str(), 0600), 0);
    auto store = open();
    EXPECT_EQ(store->get("passwordvo300", "default"), "default");
    EXPECT_TRUE(logged("cannot be opened"));
}

// One way to make a key file unacceptable: the name ends up in the test's name, and the reason is
// a fragment expected in the log. `spoil` is a plain function pointer, so the lambdas given for it
// cannot capture anything.
struct RefusedKeyCase {
    const char* name;
    void (*spoil)(const std::string& keyPath, const std::string& outside);
    const char* reason;
};

class RefusedKeyFile : public CredentialStoreTest, public testing::WithParamInterface<RefusedKeyCase> {};

TEST_P(RefusedKeyFile, IsReplacedByAFreshPrivateKeyAndOldValuesAreDropped)
{
    open()->set("passwordvo300", kToken);
    const std::string oldKey = read(keyPath());
    const std::string outside = scratch.file("outside");
    // The copy holds valid key bytes, so in the symbolic link case it is the link that gets
    // refused and not the contents behind it.
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile(oldKey, outside));
    GetParam().spoil(keyPath(), outside);

    auto store = open();
    EXPECT_TRUE(logged(GetParam().reason));
    struct stat info {};
    // Uses lstat because stat would follow a link left in place and report its target as a regular
    // file.
    ASSERT_EQ(::lstat(keyPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(read(keyPath()), oldKey);
    EXPECT_EQ(read(outside), oldKey);  // a link's target is never touched
    EXPECT_FALSE(store->has("passwordvo300"));
    EXPECT_TRUE(logged("sealed under a previous key are dropped"));
    // The store works with its new key.
    store->set("passwordvo300", "new");
    // Opens a second store beside the first; it can read the value only if the new key was written
    // to the file.
    EXPECT_EQ(open()->get("passwordvo300"), "new");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedKeyFile,
    testing::Values(RefusedKeyCase{"ReadableByOthers",
                                   [](const std::string& key, const std::string&) { ::chmod(key.c_str(), 0644); },
                                   "other users may access it"},
                    RefusedKeyCase{"ReadableByGroup",
                                   [](const std::string& key, const std::string&) { ::chmod(key.c_str(), 0640); },
                                   "other users may access it"},
                    RefusedKeyCase{"Truncated",
                                   [](const std::string& key, const std::string&) { ::truncate(key.c_str(), 16); },
                                   "wrong size"},
                    RefusedKeyCase{"SymbolicLink",
                                   [](const std::string& key, const std::string& outside) {
                                       ::chmod(outside.c_str(), 0600);
                                       ::unlink(key.c_str());
                                       // The key has to be unlinked first, since symlink() fails
                                       // on a path that exists.
                                       if (::symlink(outside.c_str(), key.c_str()) != 0)
                                           ADD_FAILURE() << "symlink";
                                   },
                                   "symbolic link"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CredentialStoreTest, ALostKeyFileDropsTheValuesItSealed)
{
    open()->set("passwordvo300", kToken);
    // Only the key goes; the database keeps its row, which the next store has to recognise as
    // sealed under a key it no longer has.
    ASSERT_EQ(::unlink(keyPath().c_str()), 0);
    auto store = open();
    EXPECT_EQ(store->get("passwordvo300", "default"), "default");
    EXPECT_TRUE(logged("sealed under a previous key are dropped"));
}

TEST_F(CredentialStoreTest, AKeyPathThatCannotBeReplacedLeavesTheStoreUnusable)
{
    ASSERT_EQ(::mkdir(keyPath().c_str(), 0700), 0);
    // A directory with something in it cannot be removed by unlink or rmdir, nor replaced by
    // renaming a file over it.
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile("x", keyPath() + "/inside"));
    auto store = open();
    EXPECT_TRUE(logged("not a regular file"));
    // With no usable key, set() reports failure and logs it.
    EXPECT_FALSE(store->set("passwordvo300", kToken));
    EXPECT_TRUE(logged("\"passwordvo300\" not stored"));
    EXPECT_EQ(store->get("passwordvo300", "default"), "default");
    EXPECT_EQ(read(keyPath() + "/inside"), "x");
}

TEST_F(CredentialStoreTest, TheApplicationStoreLivesInTheWritableDirectory)
{
    stage::FileUtils::getInstance().setWritablePath(scratch.path());
    // Discards any earlier instance, so that the next getInstance() builds one after the writable
    // path has been set.
    stage::CredentialStore::resetInstance();
    stage::CredentialStore::getInstance().set("passwordvo300", kToken);
    stage::CredentialStore::resetInstance();
    // open() uses the fixture's own file names, so reading the token back shows that the
    // application store uses the same two names in that directory.
    EXPECT_EQ(open()->get("passwordvo300"), kToken);
    // The FileUtils singleton outlives this test, so it must not keep pointing at the scratch
    // directory.
    stage::FileUtils::getInstance().setWritablePath("");
}

}  // namespace
