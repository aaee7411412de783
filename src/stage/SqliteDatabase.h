// The owner of one SQLite connection, shared by the settings and credential
// stores. Private to stage. Not thread-safe by itself: each store guards its
// database with its own mutex.
#pragma once

#include <string>

struct sqlite3;

namespace stage {

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    // Opens (creating) the file in WAL mode with synchronous=NORMAL, so that
    // a write that has returned survives the process being killed without
    // waiting for the disk (the rollback journal, where WAL cannot be had,
    // with synchronous=FULL). Logs and returns false when the file cannot be
    // used as a database.
    bool open(const std::string& path);
    bool isOpen() const { return m_db != nullptr; }
    bool execute(const char* sql);
    sqlite3* handle() const { return m_db; }
    std::string lastError() const;

    // Statements must be finalised before the connection closes.
    void close();

private:
    sqlite3* m_db = nullptr;
};

}  // namespace stage
