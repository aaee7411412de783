// One prepared SQLite statement, finalised with its owner. Private to stage;
// used under the owning store's mutex.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace stage {

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool prepare(sqlite3* db, const char* sql);
    bool isValid() const { return m_statement != nullptr; }

    // Clears the bindings and rewinds; call before each use.
    void reset();
    // Values are bound by copy.
    bool bindText(int index, const std::string& text);
    bool bindBlob(int index, const std::string& bytes);
    bool bindInteger(int index, int64_t value);

    enum class Step { Row, Done, Error };
    Step step();

    enum class ColumnType { Integer, Text, Blob, Null, Other };
    ColumnType columnType(int index) const;
    int64_t columnInteger(int index) const;
    // The bytes of a text or blob column (either may hold NUL bytes).
    std::string columnBytes(int index) const;

private:
    sqlite3_stmt* m_statement = nullptr;
};

}  // namespace stage
