#include "stage/SqliteDatabase.h"

#include "stage/Log.h"
#include "stage/SqliteStatement.h"

#include <sqlite3.h>

namespace stage {

SqliteDatabase::~SqliteDatabase()
{
    close();
}

bool SqliteDatabase::open(const std::string& path)
{
    close();
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        log("database %s cannot be opened: %s", path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, 5000);
    // journal_mode answers with a row. In WAL a commit waits for no disk
    // flush with synchronous=NORMAL (the log is flushed at checkpoints):
    // settings are written on the user-interface thread, and a flush can
    // take a frame or ten on a busy disk. The file stays whole through a
    // power cut; at worst the last commits before it are rolled back. A
    // database that cannot take WAL (a file system without shared memory)
    // keeps its rollback journal, which stays whole only with FULL.
    SqliteStatement::Step answer = SqliteStatement::Step::Error;
    bool wal = false;
    {
        SqliteStatement journal;
        if (journal.prepare(m_db, "PRAGMA journal_mode=WAL"))
            answer = journal.step();
        wal = answer == SqliteStatement::Step::Row && journal.columnBytes(0) == "wal";
    }
    if (answer == SqliteStatement::Step::Error ||
        !execute(wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL")) {
        log("database %s is not usable: %s", path.c_str(), lastError().c_str());
        close();
        return false;
    }
    return true;
}

bool SqliteDatabase::execute(const char* sql)
{
    if (!m_db)
        return false;
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteDatabase::lastError() const
{
    return m_db ? sqlite3_errmsg(m_db) : "not open";
}

void SqliteDatabase::close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

}  // namespace stage
