/*
 * Wraps a SQLite connection, its prepared statements and its transactions. A Statement is prepared
 * in its constructor, takes its values through bind() and is then driven by step() or run(). A
 * failure is remembered in the statement, so calls can be chained and only the last result tested.
 * The Database keeps the latest error text, and a Statement holds a reference to its Database,
 * which must outlive it.
 */
#include "Database.h"

#include <sqlite3.h>

#include <cstdio>

namespace nimbarra::service {

Statement::Statement(Database& database, const char* sql) : m_database(database)
{
    if (!database.m_connection || sqlite3_prepare_v2(database.m_connection, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        database.noteError(sql);
        m_failed = true;
    }
}

Statement::~Statement()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
}

Statement& Statement::bind(int index, const std::string& value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be a temporary. A
    // failed bind shows up as false from step() or run().
    if (m_statement &&
        sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_failed = true;
    return *this;
}

Statement& Statement::bind(int index, int64_t value)
{
    if (m_statement && sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_failed = true;
    return *this;
}

// The end of the rows and an error both give false. Stop at the first false: SQLite starts a
// finished statement over when it is stepped again.
bool Statement::step()
{
    if (m_failed || !m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE) {
        m_database.noteError("step");
        m_failed = true;
    }
    return false;
}

bool Statement::run()
{
    if (m_failed || !m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_DONE || result == SQLITE_ROW)
        return true;
    m_database.noteError("run");
    m_failed = true;
    return false;
}

// Valid only after step() returned true. NULL reads as an empty string; use isNull() to tell them
// apart.
std::string Statement::text(int column) const
{
    const unsigned char* value = sqlite3_column_text(m_statement, column);
    if (!value)
        return {};
    return std::string(reinterpret_cast<const char*>(value), static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

int64_t Statement::integer(int column) const { return sqlite3_column_int64(m_statement, column); }

bool Statement::isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

Database::~Database() { close(); }

bool Database::open(const std::string& path)
{
    close();
    if (sqlite3_open_v2(path.c_str(), &m_connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // Must come before close(): SQLite usually hands out a connection even when opening fails,
        // and the message is read from it.
        noteError("open");
        close();
        return false;
    }
    sqlite3_busy_timeout(m_connection, 2000);
    return execute("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
}

void Database::close()
{
    // With statements still unfinalized, sqlite3_close_v2 defers the actual closing until the last
    // is finalized.
    if (m_connection)
        sqlite3_close_v2(m_connection);
    m_connection = nullptr;
}

bool Database::execute(const char* sql)
{
    char* message = nullptr;
    if (!m_connection || sqlite3_exec(m_connection, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        m_lastError = message ? message : "not open";
        std::fprintf(stderr, "nimbarra-service: SQL failed: %s\n", m_lastError.c_str());
        // SQLite allocated the message, so it must free it; a null pointer is fine here.
        sqlite3_free(message);
        return false;
    }
    return true;
}

int64_t Database::lastInsertId() const { return m_connection ? sqlite3_last_insert_rowid(m_connection) : 0; }

int Database::changes() const { return m_connection ? sqlite3_changes(m_connection) : 0; }

void Database::noteError(const char* what)
{
    m_lastError = std::string(what) + ": " + (m_connection ? sqlite3_errmsg(m_connection) : "not open");
    std::fprintf(stderr, "nimbarra-service: SQL failed: %s\n", m_lastError.c_str());
}

// IMMEDIATE takes the write lock at the start rather than at the first write.
Database::Transaction::Transaction(Database& database) : m_database(database) { m_database.execute("BEGIN IMMEDIATE"); }

Database::Transaction::~Transaction()
{
    // Leaving the scope without commit(), by an early return or an exception, undoes the work.
    if (!m_done)
        m_database.execute("ROLLBACK");
}

bool Database::Transaction::commit()
{
    m_done = true;
    return m_database.execute("COMMIT");
}

}  // namespace nimbarra::service
