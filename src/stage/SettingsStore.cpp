// The settings store: one SQLite table of key → value, where a value is kept
// as text or as an integer. Every statement is prepared with bound values.
#include "stage/Settings.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/SqliteDatabase.h"
#include "stage/SqliteStatement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

namespace stage {

namespace {

// A whole decimal integer within int range, with an optional sign; nothing else.
bool parseInteger(const std::string& text, int& value)
{
    // The value is written only on success, so a caller's variable keeps what it held when the
    // text is refused.
    if (text.empty())
        return false;
    size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // A lone sign has no digits, yet strtoll would read it as 0 without reporting an error.
    if (start == text.size())
        return false;
    // strtoll skips leading white space and stops at the first stray character, so "12px" would
    // read as 12. Checking every character first refuses such text.
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
    // be mistaken for one here.
    errno = 0;
    long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    // "3000000000" fits a long long but not an int and is refused by the range test; thirty digits
    // overflow long long too and give ERANGE.
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// getInstance and resetInstance both work on this one pointer through the returned reference, so
// after a reset the next getInstance opens a new store.
SettingsStore*& instanceSlot()
{
    static SettingsStore* instance = nullptr;
    return instance;
}

}  // namespace

// The mutex guards the connection and its statements: the store is meant for
// the user-interface thread, but nothing breaks if another thread reads it.
struct SettingsStore::Impl {
    std::string path;
    mutable std::mutex mutex;
    // Declared before the statements on purpose: members are destroyed in reverse order, so the
    // statements are finalised before the connection closes.
    SqliteDatabase db;
    // Mutable, like the mutex, because the const getters bind, step and reset it.
    mutable SqliteStatement select;
    SqliteStatement upsert;
    SqliteStatement remove;

    // False when the file could not be opened, the table could not be created or a statement was
    // not prepared. Getters then give their default and writes return false.
    bool ready() const { return select.isValid() && upsert.isValid() && remove.isValid(); }

    // Runs the upsert with the value already bound at index 2.
    bool write(const std::string& key)
    {
        // The caller holds the mutex and has checked ready(). An equal value already stored
        // changes no row but still ends in Done, so it counts as written.
        upsert.bindText(1, key);
        const bool done = upsert.step() == SqliteStatement::Step::Done;
        if (!done)
            log("settings: writing \"%s\" to %s failed: %s", key.c_str(), path.c_str(), db.lastError().c_str());
        // Needed after a failure too: SQLite refuses new bindings on a statement that has not been
        // rewound. It also clears index 2, so each write must bind its value again.
        upsert.reset();
        return done;
    }
};

SettingsStore& SettingsStore::getInstance()
{
    SettingsStore*& instance = instanceSlot();
    if (!instance)
        instance = new SettingsStore(FileUtils::getInstance().getWritablePath() + "settings.db");
    return *instance;
}

// References obtained from getInstance before this call are dangling afterwards.
void SettingsStore::resetInstance()
{
    SettingsStore*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

SettingsStore::SettingsStore(const std::string& databasePath) : m_impl(std::make_unique<Impl>())
{
    m_impl->path = databasePath;
    if (!m_impl->db.open(databasePath))
        return;
    // The table comes first because SQLite looks up table names while preparing. The value column
    // has no declared type, so the text "12" and the integer 12 are each kept as they were bound.
    if (!m_impl->db.execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)") ||
        !m_impl->select.prepare(m_impl->db.handle(), "SELECT value FROM settings WHERE key = ?1") ||
        // Rewriting an equal value (same type too) changes nothing and costs no sync.
        !m_impl->upsert.prepare(m_impl->db.handle(),
                                "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE "
                                "SET value = excluded.value WHERE value IS NOT excluded.value") ||
        !m_impl->remove.prepare(m_impl->db.handle(), "DELETE FROM settings WHERE key = ?1")) {
        log("settings: %s cannot be used: %s", databasePath.c_str(), m_impl->db.lastError().c_str());
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
SettingsStore::~SettingsStore() = default;

const std::string& SettingsStore::getPath() const
{
    return m_impl->path;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->ready())
        return defaultValue;
    SqliteStatement& select = m_impl->select;
    select.bindText(1, key);
    // The default stands for a missing key, a failed step, and a stored null or real number.
    std::string value = defaultValue;
    if (select.step() == SqliteStatement::Step::Row) {
        switch (select.columnType(0)) {
        case SqliteStatement::ColumnType::Text:
        case SqliteStatement::ColumnType::Blob:
            value = select.columnBytes(0);
            break;
        // A value stored by setIntegerForKey, such as 7, reads back as "7".
        case SqliteStatement::ColumnType::Integer:
            value = std::to_string(select.columnInteger(0));
            break;
        default:
            break;
        }
    }
    // The value has been copied out by now. A select left on its row would keep its read
    // transaction open and refuse the next binding.
    select.reset();
    return value;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->ready())
        return defaultValue;
    SqliteStatement& select = m_impl->select;
    select.bindText(1, key);
    int value = defaultValue;
    if (select.step() == SqliteStatement::Step::Row) {
        switch (select.columnType(0)) {
        case SqliteStatement::ColumnType::Integer: {
            int64_t stored = select.columnInteger(0);
            // A number outside int range gives the default instead of wrapping: 4294967297 would
            // otherwise become 1.
            if (stored >= INT_MIN && stored <= INT_MAX)
                value = static_cast<int>(stored);
            break;
        }
        case SqliteStatement::ColumnType::Text:
            // A text that is a whole number reads as that number; any other
            // text is not an integer and gives the default.
            if (!parseInteger(select.columnBytes(0), value))
                value = defaultValue;
            break;
        default:
            break;
        }
    }
    select.reset();
    return value;
}

bool SettingsStore::hasKey(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->ready())
        return false;
    m_impl->select.bindText(1, key);
    // A row of any type counts, so a key can exist although getIntegerForKey gives the default for
    // it.
    bool found = m_impl->select.step() == SqliteStatement::Step::Row;
    m_impl->select.reset();
    return found;
}

bool SettingsStore::setStringForKey(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->ready()) {
        log("settings: \"%s\" not stored, %s is not usable", key.c_str(), m_impl->path.c_str());
        return false;
    }
    m_impl->upsert.bindText(2, value);
    return m_impl->write(key);
}

bool SettingsStore::setIntegerForKey(const std::string& key, int value)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->ready()) {
        log("settings: \"%s\" not stored, %s is not usable", key.c_str(), m_impl->path.c_str());
        return false;
    }
    m_impl->upsert.bindInteger(2, value);
    return m_impl->write(key);
}

bool SettingsStore::deleteValueForKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->ready())
        return false;
    m_impl->remove.bindText(1, key);
    // Deleting an absent key also ends in Done, so true does not mean that a row was removed.
    const bool done = m_impl->remove.step() == SqliteStatement::Step::Done;
    if (!done)
        log("settings: removing \"%s\" from %s failed: %s", key.c_str(), m_impl->path.c_str(),
            m_impl->db.lastError().c_str());
    m_impl->remove.reset();
    return done;
}

bool SettingsStore::write(const std::vector<Entry>& entries)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->ready()) {
        for (const Entry& entry : entries)
            log("settings: \"%s\" not stored, %s is not usable", entry.key.c_str(), m_impl->path.c_str());
        return false;
    }
    // IMMEDIATE takes the write lock at once, so another process that is writing is met here,
    // before any entry has been handled. An empty list simply begins and commits.
    if (!m_impl->db.execute("BEGIN IMMEDIATE")) {
        log("settings: writing to %s failed: %s", m_impl->path.c_str(), m_impl->db.lastError().c_str());
        return false;
    }
    bool done = true;
    for (const Entry& entry : entries) {
        if (const std::string* text = std::get_if<std::string>(&entry.value))
            m_impl->upsert.bindText(2, *text);
        else
            m_impl->upsert.bindInteger(2, std::get<int>(entry.value));
        // Uses the inner write, since the mutex is already held and is not recursive. When a key
        // occurs twice, the later entry wins.
        done = m_impl->write(entry.key);
        if (!done)
            break;
    }
    if (done && !m_impl->db.execute("COMMIT")) {
        log("settings: writing to %s failed: %s", m_impl->path.c_str(), m_impl->db.lastError().c_str());
        done = false;
    }
    // A failed commit can leave the transaction open; later writes would join it and the next
    // BEGIN would fail. SQLite may already have rolled back by itself, so the result is ignored.
    if (!done)
        m_impl->db.execute("ROLLBACK");
    return done;
}

}  // namespace stage
