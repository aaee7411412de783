// A thin layer over one SQLite connection. Every value reaches SQL through a
// bound parameter of a prepared statement; no text is ever spliced into SQL.
// The connection is not thread-safe by itself: the service serialises all use
// of it under its one state lock.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace nimbarra::service {

class Database;

class Statement {
public:
    Statement(Database& database, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in SQL's "?".
    Statement& bind(int index, const std::string& value);
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }

    // True while a row is available; false at the end or on an error (logged).
    bool step();
    // Runs a statement that returns no rows; false on an error.
    bool run();

    std::string text(int column) const;
    int64_t integer(int column) const;
    bool isNull(int column) const;

private:
    Database& m_database;
    sqlite3_stmt* m_statement = nullptr;
    bool m_failed = false;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens or creates the file; false with the reason in lastError().
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_connection != nullptr; }
    // For schema scripts only: fixed SQL text written in this program.
    bool execute(const char* sql);
    int64_t lastInsertId() const;
    int changes() const;
    const std::string& lastError() const { return m_lastError; }

    // A transaction that rolls back unless committed.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        ~Transaction();
        bool commit();

    private:
        Database& m_database;
        bool m_done = false;
    };

private:
    friend class Statement;
    void noteError(const char* what);
    sqlite3* m_connection = nullptr;
    std::string m_lastError;
};

}  // namespace nimbarra::service
