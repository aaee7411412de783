/*
 * Exercises MyFileUtils on a real file system, inside a temporary directory that the fixture
 * installs as the writable path. Two kinds of path are in play: mkDir() and deleteFile() get full
 * paths, while mkDirM() and openOrCreateFile_() get paths relative to the writable directory.
 * Results are checked with std::filesystem and stat(), not with the functions under test. Refused
 * calls are also checked for what they must not leave on disk.
 */
#include "utils/MyFileUtils.h"
#include "utils/TempDirectory.h"

#include "stage/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Points the application's writable directory at a fresh temporary one.
class MyFileUtilsTest : public testing::Test {
protected:
    // The old path is read before it is replaced. TearDown() puts it back even when a test has set
    // yet another one.
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        m_previous = stage::FileUtils::getInstance().getWritablePath();
        stage::FileUtils::getInstance().setWritablePath(m_dir.path());
    }
    void TearDown() override { stage::FileUtils::getInstance().setWritablePath(m_previous); }

    // Ends in a slash, so the tests append names to it directly.
    std::string root() const { return m_dir.path(); }

    static void writeFile(const std::string& path, const std::string& content)
    {
        // The unnamed stream is flushed and closed at the end of the statement, so the content can
        // be read back at once.
        std::ofstream(path, std::ios::binary) << content;
    }

private:
    TempDirectory m_dir;
    std::string m_previous;
};

TEST_F(MyFileUtilsTest, WritablePathIsTheApplicationsWithASlash)
{
    EXPECT_EQ(MyFileUtils::getWritablePath(), root());
    EXPECT_EQ(MyFileUtils::getWritablePath().back(), '/');
}

TEST_F(MyFileUtilsTest, MkDirCreatesOneDirectoryAndAcceptsAnExistingOne)
{
    EXPECT_TRUE(MyFileUtils::mkDir(root() + "gameIcon"));
    EXPECT_TRUE(fs::is_directory(root() + "gameIcon"));
    EXPECT_TRUE(MyFileUtils::mkDir(root() + "gameIcon")) << "an existing directory is success";
    EXPECT_FALSE(MyFileUtils::mkDir(root() + "missing/child")) << "one level only";
    EXPECT_FALSE(fs::exists(root() + "missing"));
}

// An existing directory counts as success, but an existing file of that name does not.
TEST_F(MyFileUtilsTest, MkDirFailsWhereAFileIsInTheWay)
{
    writeFile(root() + "plain", "x");
    EXPECT_FALSE(MyFileUtils::mkDir(root() + "plain"));
}

TEST_F(MyFileUtilsTest, MkDirKeepsTheProcessFileCreationMask)
{
    // The mask is set to a known value first, so the expected mode does not depend on the
    // environment: 0777 without 022 is 0755.
    mode_t previous = umask(022);
    ASSERT_TRUE(MyFileUtils::mkDir(root() + "cache"));
    // One call does two things: it returns the mask that mkDir() left behind and restores the one
    // from before the test.
    mode_t afterwards = umask(previous);
    EXPECT_EQ(afterwards, 022u);
    struct stat info;
    ASSERT_EQ(stat((root() + "cache").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u) << "not writable by other users";
}

TEST_F(MyFileUtilsTest, MkDirMCreatesEveryLevelBelowTheWritableDirectory)
{
    EXPECT_TRUE(MyFileUtils::mkDirM("homePage/tab/1"));
    EXPECT_TRUE(fs::is_directory(root() + "homePage"));
    EXPECT_TRUE(fs::is_directory(root() + "homePage/tab"));
    EXPECT_TRUE(fs::is_directory(root() + "homePage/tab/1"));
    EXPECT_TRUE(MyFileUtils::mkDirM("homePage/tab/1")) << "again: everything exists";
}

// "blocked" is a file, so the first level already fails and the two levels below it are not tried.
TEST_F(MyFileUtilsTest, MkDirMStopsAtTheFirstFailure)
{
    writeFile(root() + "blocked", "x");
    EXPECT_FALSE(MyFileUtils::mkDirM("blocked/below/deeper"));
    EXPECT_FALSE(fs::exists(root() + "blocked/below"));
}

// The backslash is turned into a slash before the path is split, so "gameIcon\x.png" becomes the
// directory gameIcon with x.png in it, not one file with an odd name. The first argument has no
// influence on where the file goes.
TEST_F(MyFileUtilsTest, OpenOrCreateFileTurnsBackslashesIntoDirectories)
{
    EXPECT_TRUE(MyFileUtils::openOrCreateFile_("ignored", "gameIcon\\x.png"));
    EXPECT_TRUE(fs::is_directory(root() + "gameIcon"));
    ASSERT_TRUE(fs::is_regular_file(root() + "gameIcon/x.png"));
    EXPECT_EQ(fs::file_size(root() + "gameIcon/x.png"), 0u);
}

// The 17 old bytes are gone after the call: opening truncates the file and does not append to it.
TEST_F(MyFileUtilsTest, OpenOrCreateFileEmptiesAnExistingFile)
{
    ASSERT_TRUE(MyFileUtils::mkDirM("commonBg"));
    writeFile(root() + "commonBg/bg.jpg", "old picture bytes");
    EXPECT_TRUE(MyFileUtils::openOrCreateFile_(nullptr, "commonBg/bg.jpg"));
    EXPECT_EQ(fs::file_size(root() + "commonBg/bg.jpg"), 0u);
}

TEST_F(MyFileUtilsTest, OpenOrCreateFileWithoutDirectoryCreatesItAtTheTop)
{
    EXPECT_TRUE(MyFileUtils::openOrCreateFile_(nullptr, "top.png"));
    EXPECT_TRUE(fs::is_regular_file(root() + "top.png"));
}

TEST_F(MyFileUtilsTest, OpenOrCreateFileFailsWhereADirectoryIsInTheWay)
{
    // Makes a directory that bears the name of a picture, so opening that path as a file must
    // fail.
    ASSERT_TRUE(MyFileUtils::mkDirM("gameShow/a.png"));
    EXPECT_FALSE(MyFileUtils::openOrCreateFile_(nullptr, "gameShow/a.png"));
}

// Cache names come from the last segment of a picture URL; with backslashes
// turned into slashes, "..\" would otherwise climb out of the writable directory.
TEST_F(MyFileUtilsTest, PathsThatClimbOutOfTheWritableDirectoryAreRefused)
{
    ASSERT_TRUE(MyFileUtils::mkDirM("inner"));
    // The writable directory moves one level down, so a path that did climb out would land in
    // root(), where the test can see it and the temporary directory still contains it.
    stage::FileUtils::getInstance().setWritablePath(root() + "inner/");
    EXPECT_FALSE(MyFileUtils::openOrCreateFile_(nullptr, "..\\escaped.png"));
    EXPECT_FALSE(MyFileUtils::openOrCreateFile_(nullptr, "gameIcon/../../escaped.png"));
    EXPECT_FALSE(MyFileUtils::mkDirM("../escapedDir"));
    EXPECT_FALSE(fs::exists(root() + "escaped.png"));
    EXPECT_FALSE(fs::exists(root() + "escapedDir"));
    EXPECT_TRUE(MyFileUtils::openOrCreateFile_(nullptr, "dots..in..name.png")) << "dots inside a name are fine";
}

// Works on the text of the path alone, without a directory. Whole segments are compared, so "..x"
// and "y.." pass. A segment that is exactly ".." is refused even where the path would stay inside,
// as in "a/.." or "a\..\b", and a backslash separates segments just like a slash.
TEST(MyFileUtilsPaths, ContainedRelativePaths)
{
    EXPECT_TRUE(MyFileUtils::isContainedRelativePath("gameIcon/x.png"));
    EXPECT_TRUE(MyFileUtils::isContainedRelativePath("a/./b"));
    EXPECT_TRUE(MyFileUtils::isContainedRelativePath("..x/y.."));
    EXPECT_TRUE(MyFileUtils::isContainedRelativePath(""));
    EXPECT_FALSE(MyFileUtils::isContainedRelativePath(".."));
    EXPECT_FALSE(MyFileUtils::isContainedRelativePath("a/../../b"));
    EXPECT_FALSE(MyFileUtils::isContainedRelativePath("a\\..\\b"));
    EXPECT_FALSE(MyFileUtils::isContainedRelativePath("a/.."));
}

// A path that does not exist is accepted silently, so callers need not check first.
TEST_F(MyFileUtilsTest, DeleteFileRemovesAnExistingFileOnly)
{
    writeFile(root() + "old.png", "x");
    MyFileUtils::deleteFile(root() + "old.png");
    EXPECT_FALSE(fs::exists(root() + "old.png"));
    MyFileUtils::deleteFile(root() + "never-there.png");  // no effect, no failure
    EXPECT_TRUE(fs::is_directory(root()));
}

}  // namespace
