/*
 * Exercises file lookup, directories, whole-file reads and writes, and removal on a real scratch
 * directory. Every test works on the one shared FileUtils instance, so the fixture saves its
 * search paths and three environment variables, points the writable path at the scratch directory,
 * and puts the saved state back afterwards. Tests lay out their files with put, which itself goes
 * through createDirectory and writeStringToFile, so a fault in those two shows up in many tests at
 * once.
 */
#include "stage/FileUtils.h"

#include "stage/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Saves and restores the shared instance's paths and the environment the
// default writable directory is read from.
class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_savedSearchPaths = files().getSearchPaths();
        for (const char* name : {"NIMBARRA_WRITABLE_DIR", "XDG_DATA_HOME", "HOME"}) {
            // getenv returns a pointer into the environment, which a later setenv may invalidate,
            // so the value is copied at once. The optional keeps a variable that was not set apart
            // from one that was set to nothing.
            const char* value = std::getenv(name);
            m_savedEnvironment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        files().setWritablePath(scratch.path());
    }
    void TearDown() override
    {
        files().setSearchPaths(m_savedSearchPaths);
        files().setWritablePath("");
        // A variable that did not exist before has to be removed again; setting it to an empty
        // value would be a different state.
        for (auto& [name, value] : m_savedEnvironment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    static stage::FileUtils& files() { return stage::FileUtils::getInstance(); }
    // Creates the directories in front of the last slash first, since writeStringToFile does not:
    // "a/screens/public/foucs.png" needs "a/screens/public". A failed ASSERT here leaves only this
    // helper, and the calling test goes on.
    void put(const std::string& name, const std::string& data)
    {
        size_t slash = name.rfind('/');
        if (slash != std::string::npos) {
            ASSERT_TRUE(files().createDirectory(scratch.file(name.substr(0, slash))));
        }
        ASSERT_TRUE(files().writeStringToFile(data, scratch.file(name)));
    }

    ScratchDirectory scratch;

private:
    std::vector<std::string> m_savedSearchPaths;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnvironment;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndAbsoluteNamesAreUsedAsGiven)
{
    // The same name in two places with different content, so the text that is read tells which
    // search path won.
    put("a/screens/public/foucs.png", "from a");
    put("b/screens/public/foucs.png", "from b");
    put("b/screens/only-in-b.png", "b only");
    // One path is given without a closing slash and one with it. Both must work, and both are
    // listed with exactly one slash further down.
    files().setSearchPaths({scratch.file("a/screens"), scratch.file("b/screens/")});

    EXPECT_EQ(files().fullPathForFilename("public/foucs.png"), scratch.file("a/screens/public/foucs.png"));
    EXPECT_EQ(files().fullPathForFilename("only-in-b.png"), scratch.file("b/screens/only-in-b.png"));
    EXPECT_EQ(files().fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_EQ(files().getStringFromFile("public/foucs.png"), "from a");

    // A path added in front wins; a path added again keeps its place.
    put("c/public/foucs.png", "from c");
    files().addSearchPath(scratch.file("c"), true);
    EXPECT_EQ(files().fullPathForFilename("public/foucs.png"), scratch.file("c/public/foucs.png"));
    // This path is already in the list, so the request to put it in front changes nothing: the
    // order stays c, a, b instead of a, c, b.
    files().addSearchPath(scratch.file("a/screens"), true);
    EXPECT_EQ(files().getSearchPaths(),
              (std::vector<std::string>{scratch.file("c/"), scratch.file("a/screens/"), scratch.file("b/screens/")}));

    // An absolute name is not looked up in the search paths.
    std::string absolute = scratch.file("b/screens/only-in-b.png");
    EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
    // A leading slash makes the name absolute, so it is not joined to the search paths, although
    // c/public/foucs.png exists.
    EXPECT_EQ(files().fullPathForFilename("/public/foucs.png"), "");
    // A directory is not a file.
    EXPECT_EQ(files().fullPathForFilename("public"), "");
    // The directory check does go through the search paths with a relative name, unlike a check
    // against the working directory alone.
    EXPECT_TRUE(files().isDirectoryExist("public"));
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated)
{
    // None of the three levels exists yet, so the parents have to be created too.
    std::string nested = scratch.file("deep/er/data");
    files().setWritablePath(nested);
    EXPECT_EQ(files().getWritablePath(), nested + "/");
    EXPECT_TRUE(files().isDirectoryExist(nested));
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsTheEnvironment)
{
    files().setWritablePath("");
    ::setenv("NIMBARRA_WRITABLE_DIR", scratch.file("explicit").c_str(), 1);
    ::setenv("XDG_DATA_HOME", scratch.file("xdg").c_str(), 1);
    ::setenv("HOME", scratch.file("home").c_str(), 1);
    // All three variables are set, and the strongest is then removed step by step. The order is
    // NIMBARRA_WRITABLE_DIR, used as it is, then XDG_DATA_HOME with nimbarra added, then HOME with
    // .local/share/nimbarra added. The answers follow each change, so the environment is read
    // afresh and not remembered from the first call.
    EXPECT_EQ(files().getWritablePath(), scratch.file("explicit/"));

    ::unsetenv("NIMBARRA_WRITABLE_DIR");
    EXPECT_EQ(files().getWritablePath(), scratch.file("xdg/nimbarra/"));
    EXPECT_TRUE(files().isDirectoryExist(scratch.file("xdg/nimbarra")));

    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(files().getWritablePath(), scratch.file("home/.local/share/nimbarra/"));

    // An override wins over the environment.
    files().setWritablePath(scratch.file("override"));
    EXPECT_EQ(files().getWritablePath(), scratch.file("override/"));
}

TEST_F(FileUtilsTest, CreatesDirectoriesWithTheirParents)
{
    EXPECT_TRUE(files().createDirectory(scratch.file("gameIcon/sub/leaf")));
    EXPECT_TRUE(files().isDirectoryExist(scratch.file("gameIcon/sub/leaf")));
    EXPECT_TRUE(files().createDirectory(scratch.file("gameIcon/sub/leaf/")));  // exists already
    put("plain/file", "x");
    // A file in the way is a failure, both as the last part of the path and as one of its parents.
    EXPECT_FALSE(files().createDirectory(scratch.file("plain/file")));
    EXPECT_FALSE(files().createDirectory(scratch.file("plain/file/below")));
    EXPECT_FALSE(files().createDirectory(""));
}

TEST_F(FileUtilsTest, WholeFilesRoundTripBytesAndReplaceAtomically)
{
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end. The \r\n and the single \n would expose any translation of line ends.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    std::string path = scratch.file("x.png");
    ASSERT_TRUE(files().writeStringToFile(bytes, path));
    EXPECT_EQ(files().getStringFromFile(path), bytes);
    EXPECT_EQ(files().getFileSize(path), 16);

    // Five bytes over sixteen: the old tail must not remain behind the new content.
    ASSERT_TRUE(files().writeStringToFile("short", path));
    EXPECT_EQ(files().getStringFromFile(path), "short");
    ASSERT_TRUE(files().writeStringToFile("", path));
    EXPECT_EQ(files().getFileSize(path), 0);

    // Nothing but the file itself is left behind.
    DIR* dir = ::opendir(scratch.path().c_str());
    ASSERT_NE(dir, nullptr);
    // A replacement that goes through a temporary file would leave it in this listing if it were
    // not renamed or removed. The names are compared as a whole, so any extra entry fails.
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    }
    ::closedir(dir);
    EXPECT_EQ(names, std::vector<std::string>{"x.png"});

    // Writing does not create missing parent directories; the caller has to do that first.
    EXPECT_FALSE(files().writeStringToFile("x", scratch.file("no/such/dir/file")));
    EXPECT_EQ(files().getStringFromFile(scratch.file("missing")), "");
    EXPECT_EQ(files().getFileSize(scratch.file("missing")), -1);
    EXPECT_EQ(files().getFileSize(scratch.path()), -1);  // a directory has no file size
}

TEST_F(FileUtilsTest, BoundedReadsTakeFilesUpToTheBoundAndRefuseTheRest)
{
    put("four.txt", "four");
    struct Case {
        const char* name;
        std::string path;
        size_t bound;
        bool read;
        std::string error;
    };
    // The bound itself is still allowed: four bytes pass with 4 and fail with 3. /dev/zero has no
    // useful size to ask for, so the limit has to be enforced while reading.
    const Case cases[] = {
        {"at the bound", scratch.file("four.txt"), 4, true, ""},
        {"past the bound", scratch.file("four.txt"), 3, false, "is larger than 3 bytes"},
        {"a directory", scratch.path(), 100, false, "is a directory"},
        {"missing", scratch.file("missing"), 100, false, "No such file or directory"},
        // A device that never ends costs no more than the bound.
        {"endless", "/dev/zero", 100000, false, "is larger than 100000 bytes"},
        {"empty device", "/dev/null", 10, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old content in the output must be gone after the call, also when the read is refused.
        std::string data = "stale";
        std::string error;
        EXPECT_EQ(files().readFileUpTo(c.path, c.bound, data, error), c.read);
        EXPECT_EQ(error, c.error);
        // Only the first case both succeeds and has a bound of 4. The refused cases and the empty
        // device must leave no data.
        EXPECT_EQ(data, c.read && c.bound == 4 ? "four" : "");
    }
}

TEST_F(FileUtilsTest, RemovesAndRenamesFiles)
{
    std::string from = scratch.file("a.tmp");
    std::string to = scratch.file("a.png");
    put("a.tmp", "data");
    EXPECT_TRUE(files().renameFile(from, to));
    EXPECT_FALSE(files().isFileExist(from));
    EXPECT_EQ(files().getStringFromFile(to), "data");
    // The source is gone after the first rename, so a second one fails. It must not disturb the
    // target, which is removed next.
    EXPECT_FALSE(files().renameFile(from, to));

    EXPECT_TRUE(files().removeFile(to));
    EXPECT_FALSE(files().isFileExist(to));
    EXPECT_FALSE(files().removeFile(to));
}

TEST_F(FileUtilsTest, RemovingADirectoryNeverFollowsLinksOutOfIt)
{
    put("keep/precious", "do not delete");
    put("cache/gameIcon/a.png", "a");
    put("cache/b.png", "b");
    // The link sits inside the tree to be removed and points to a directory beside it. Removal has
    // to delete the link itself; descending through it would empty "keep".
    ASSERT_EQ(::symlink(scratch.file("keep").c_str(), scratch.file("cache/link").c_str()), 0);

    EXPECT_TRUE(files().removeDirectory(scratch.file("cache")));
    EXPECT_FALSE(files().isDirectoryExist(scratch.file("cache")));
    EXPECT_EQ(files().getStringFromFile(scratch.file("keep/precious")), "do not delete");
    EXPECT_FALSE(files().removeDirectory(scratch.file("cache")));
    EXPECT_FALSE(files().removeDirectory(scratch.file("keep/precious")));  // a file is not a directory
}

}  // namespace
