/*
 * Carries one SQLite statement through its cycle: prepare compiles it, the binds fill its
 * parameters, step runs it or fetches a row, and reset readies it for the next round. Binds and
 * step report failure when nothing is prepared. The column readers make no such check and need a
 * step that has just returned Row.
 */
#include "stage/SqliteStatement.h"

#include <sqlite3.h>

namespace stage {

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

bool SqliteStatement::prepare(sqlite3* db, const char* sql)
{
    // Finalising null does nothing, so this serves both a first and a repeated prepare.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    return db && sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) == SQLITE_OK;
}

void SqliteStatement::reset()
{
    if (!m_statement)
        return;
    sqlite3_reset(m_statement);
    // sqlite3_reset alone keeps the old bindings; once cleared, a parameter reads as NULL until
    // bound again.
    sqlite3_clear_bindings(m_statement);
}

bool SqliteStatement::bindText(int index, const std::string& text)
{
    // Parameters count from 1, while the columns read below count from 0.
    return m_statement &&
           sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
               SQLITE_OK;
}

bool SqliteStatement::bindBlob(int index, const std::string& bytes)
{
    return m_statement && sqlite3_bind_blob64(m_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) ==
                              SQLITE_OK;
}

bool SqliteStatement::bindInteger(int index, int64_t value)
{
    return m_statement && sqlite3_bind_int64(m_statement, index, value) == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step()
{
    if (!m_statement)
        return Step::Error;
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    // A busy database and a full disk both end here; the connection's error text tells them apart.
    default:
        return Step::Error;
    }
}

SqliteStatement::ColumnType SqliteStatement::columnType(int index) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    case SQLITE_NULL:
        return ColumnType::Null;
    // Floating-point values land here.
    default:
        return ColumnType::Other;
    }
}

int64_t SqliteStatement::columnInteger(int index) const
{
    return sqlite3_column_int64(m_statement, index);
}

std::string SqliteStatement::columnBytes(int index) const
{
    // Ask for the pointer first: sqlite3_column_bytes then measures that form.
    const void* data = sqlite3_column_type(m_statement, index) == SQLITE_TEXT
                           ? static_cast<const void*>(sqlite3_column_text(m_statement, index))
                           : sqlite3_column_blob(m_statement, index);
    int length = sqlite3_column_bytes(m_statement, index);
    // NULL and empty values both give an empty string; columnType distinguishes them.
    if (!data || length <= 0)
        return "";
    return std::string(static_cast<const char*>(data), static_cast<size_t>(length));
}

}  // namespace stage
