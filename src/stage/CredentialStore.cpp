// The credential store: values sealed with libsodium's secretbox under a key
// that lives in a file of mode 0600 beside the database. Only sealed bytes ever
// reach SQLite, so neither the database nor its journal holds a value in the
// clear. Values and the key are never logged.
//
// A sealed value is nonce || secretbox(plaintext), where the plaintext starts
// with the entry's own name: a sealed value copied under another name in the
// database does not open there.
#include "stage/Settings.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/SqliteDatabase.h"
#include "stage/SqliteStatement.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stage {

namespace {

// The key buffer, the key file's required size and its reads and writes all use this length.
constexpr size_t kKeySize = crypto_secretbox_KEYBYTES;

// Returns the pointer by reference so that getInstance can fill the slot and resetInstance can
// empty it.
CredentialStore*& instanceSlot()
{
    static CredentialStore* instance = nullptr;
    return instance;
}

// A read may deliver fewer bytes than asked, so this goes on until the buffer is full. End of file
// before that counts as failure and may leave the buffer partly filled.
bool readAll(int fd, unsigned char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t count = ::read(fd, buffer + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

// Continues after short writes and interruptions; a write of zero bytes counts as failure, so the
// loop cannot spin.
bool writeAll(int fd, const unsigned char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t count = ::write(fd, buffer + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

// Created is kept apart from Loaded because a new key makes existing rows unreadable, and the
// constructor then clears them.
enum class KeyResult { Loaded, Created, Failed };

// Reads the key file if it is ours and private; a file that is not (wrong
// mode, owner, type or size, or a symbolic link) is refused and replaced.
// A new key is written to a private temporary file and linked into place, so
// a second process never reads a half-written key and never overwrites one.
KeyResult loadOrCreateKey(const std::string& path, unsigned char* key)
{
    // A round returns, or goes again after removing a refused file or losing the race to create
    // one. With a key file of mode 0644, round 0 refuses and unlinks it, and round 1 finds no
    // file, writes a new key and returns Created. The limit stops endless contention with other
    // processes.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // O_NOFOLLOW makes a symbolic link at the path fail with ELOOP, which is handled below.
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            struct stat info {};
            const char* refusal = nullptr;
            // The checks examine the open descriptor, not the path, so the file that is checked is
            // the one that is read. The key is read only after all the others pass.
            if (::fstat(fd, &info) != 0)
                refusal = "it cannot be examined";
            else if (!S_ISREG(info.st_mode))
                refusal = "it is not a regular file";
            else if (info.st_uid != ::geteuid())
                refusal = "it belongs to another user";
            else if ((info.st_mode & 077) != 0)
                refusal = "other users may access it";
            else if (info.st_size != static_cast<off_t>(kKeySize))
                refusal = "it has the wrong size";
            else if (!readAll(fd, key, kKeySize))
                refusal = "it cannot be read";
            ::close(fd);
            if (!refusal)
                return KeyResult::Loaded;
            // A failed read may have left part of a key in the buffer.
            sodium_memzero(key, kKeySize);
            log("credential key %s refused because %s; a new key replaces it", path.c_str(), refusal);
            // ENOENT is fine here: another process has already removed the file.
            if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
                log("credential key %s cannot be removed: %s", path.c_str(), std::strerror(errno));
                return KeyResult::Failed;
            }
            continue;
        }
        if (errno == ELOOP) {
            log("credential key %s refused because it is a symbolic link; a new key replaces it", path.c_str());
            if (::unlink(path.c_str()) != 0 && errno != ENOENT)
                return KeyResult::Failed;
            continue;
        }
        // Only a missing file leads to a new key. Any other error, such as denied permission, must
        // not replace a key that may still be good.
        if (errno != ENOENT) {
            log("credential key %s cannot be opened: %s", path.c_str(), std::strerror(errno));
            return KeyResult::Failed;
        }

        // A random suffix gives each process its own temporary file, and O_EXCL refuses a name
        // already taken. Eight bytes make 16 hex digits, plus the terminating null.
        unsigned char random[8];
        randombytes_buf(random, sizeof random);
        char suffix[2 * sizeof random + 1];
        sodium_bin2hex(suffix, sizeof suffix, random, sizeof random);
        std::string temporary = path + ".new." + suffix;
        int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0) {
            log("credential key %s cannot be created: %s", path.c_str(), std::strerror(errno));
            return KeyResult::Failed;
        }
        randombytes_buf(key, kKeySize);
        // The umask can strip bits from the mode given to open, so it is set again. Syncing before
        // the link means the final name never refers to contents that were not flushed.
        bool written = ::fchmod(out, 0600) == 0 && writeAll(out, key, kKeySize) && ::fsync(out) == 0;
        // close stands first so that the descriptor is closed even when writing failed.
        written = ::close(out) == 0 && written;
        if (!written) {
            ::unlink(temporary.c_str());
            sodium_memzero(key, kKeySize);
            log("credential key %s cannot be written", path.c_str());
            return KeyResult::Failed;
        }
        // link fails with EEXIST when the path is taken, whereas a rename would overwrite the
        // other process's key.
        int linked = ::link(temporary.c_str(), path.c_str());
        // Saved at once because the unlink that follows may change errno.
        int linkError = errno;
        ::unlink(temporary.c_str());
        if (linked == 0)
            return KeyResult::Created;
        // This key never reached its path, so it must not remain in the caller's buffer.
        sodium_memzero(key, kKeySize);
        if (linkError != EEXIST) {
            log("credential key %s cannot be created: %s", path.c_str(), std::strerror(linkError));
            return KeyResult::Failed;
        }
        // Another process created the key first: read that one.
    }
    log("credential key %s could not be settled", path.c_str());
    return KeyResult::Failed;
}

// Writes four bytes, highest first: 300 becomes 00 00 01 2c. open decodes the same order.
void appendLength(std::string& out, size_t length)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((length >> shift) & 0xff));
}

}  // namespace

// The mutex guards the connection, its statements and the key.
struct CredentialStore::Impl {
    std::string databasePath;
    std::string keyPath;
    // Mutable so that the const readers get and has can lock it.
    mutable std::mutex mutex;
    unsigned char key[kKeySize] = {};
    bool keyReady = false;
    // Declared before the statements, so they are destroyed before the connection they were
    // prepared on.
    SqliteDatabase db;
    mutable SqliteStatement select;
    SqliteStatement upsert;
    SqliteStatement remove;

    ~Impl() { sodium_memzero(key, sizeof key); }

    // Whichever step of the constructor fails, one of these stays false, and the public calls then
    // refuse to work.
    bool ready() const { return keyReady && select.isValid() && upsert.isValid() && remove.isValid(); }

    std::string seal(const std::string& name, const std::string& value) const
    {
        std::string plain;
        // Reserving the full size keeps the appends from reallocating, which would leave unwiped
        // copies of the value in freed memory.
        plain.reserve(4 + name.size() + value.size());
        appendLength(plain, name.size());
        plain += name;
        plain += value;
        // Room for nonce, authentication tag and text: a 5-byte name and a 3-byte value make 12
        // bytes of text and 24 + 16 + 12 = 52 sealed bytes.
        std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
        auto* out = reinterpret_cast<unsigned char*>(&sealed[0]);
        // Each sealing needs a fresh nonce, since repeating one under the same key breaks
        // secretbox's secrecy. It is stored in front because open needs it again.
        randombytes_buf(out, crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                              plain.size(), out, key);
        sodium_memzero(&plain[0], plain.size());
        return sealed;
    }

    // False when the sealed bytes do not open under this key for this name.
    bool open(const std::string& name, const std::string& sealed, std::string& value) const
    {
        // Anything shorter cannot be a sealed value, and the subtractions below would wrap around.
        if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
            return false;
        const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
        size_t cipherSize = sealed.size() - crypto_secretbox_NONCEBYTES;
        std::string plain(cipherSize - crypto_secretbox_MACBYTES, '\0');
        auto* out = reinterpret_cast<unsigned char*>(&plain[0]);
        // Fails when the bytes were altered or sealed under another key.
        if (crypto_secretbox_open_easy(out, in + crypto_secretbox_NONCEBYTES, cipherSize, in, key) != 0)
            return false;
        bool matches = false;
        if (plain.size() >= 4) {
            size_t nameLength = 0;
            for (int i = 0; i < 4; ++i)
                nameLength = (nameLength << 8) | static_cast<unsigned char>(plain[static_cast<size_t>(i)]);
            // The stored length marks where the name ends, so name "ab" with value "c" is not
            // taken for "a" with "bc". The size is checked before the name is compared, and value
            // is set only on a match.
            matches = nameLength == name.size() && plain.size() >= 4 + nameLength &&
                      plain.compare(4, nameLength, name) == 0;
            if (matches)
                value = plain.substr(4 + nameLength);
        }
        if (!plain.empty())
            sodium_memzero(&plain[0], plain.size());
        return matches;
    }

    // Looks the name up; Found only when the value opened.
    enum class Lookup { Missing, Found, Unreadable };
    Lookup find(const std::string& name, std::string& value) const
    {
        select.bindText(1, name);
        // Anything but a row, a failed step included, stays Missing.
        Lookup result = Lookup::Missing;
        if (select.step() == SqliteStatement::Step::Row)
            result = open(name, select.columnBytes(0), value) ? Lookup::Found : Lookup::Unreadable;
        select.reset();
        return result;
    }
};

CredentialStore& CredentialStore::getInstance()
{
    CredentialStore*& instance = instanceSlot();
    if (!instance) {
        std::string directory = FileUtils::getInstance().getWritablePath();
        instance = new CredentialStore(directory + "credentials.db", directory + "credentials.key");
    }
    return *instance;
}

// Deleting the store wipes its key from memory, and references from getInstance become invalid.
// The next getInstance builds a new store from the files.
void CredentialStore::resetInstance()
{
    CredentialStore*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

CredentialStore::CredentialStore(const std::string& databasePath, const std::string& keyPath)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->databasePath = databasePath;
    m_impl->keyPath = keyPath;
    // Must come before any random bytes or sealing. A positive result means the library was
    // already started, so only a negative one is an error.
    if (sodium_init() < 0) {
        log("credentials: the cipher library cannot start; nothing will be stored");
        return;
    }
    KeyResult keyResult = loadOrCreateKey(keyPath, m_impl->key);
    if (keyResult == KeyResult::Failed) {
        log("credentials: no usable key at %s; nothing will be stored", keyPath.c_str());
        return;
    }
    m_impl->keyReady = true;
    if (!m_impl->db.open(databasePath))
        return;
    sqlite3* handle = m_impl->db.handle();
    // The table has to exist before statements naming it can be prepared, so the order of these
    // conditions matters.
    if (!m_impl->db.execute("CREATE TABLE IF NOT EXISTS credentials (key TEXT PRIMARY KEY NOT NULL, value BLOB)") ||
        !m_impl->select.prepare(handle, "SELECT value FROM credentials WHERE key = ?1") ||
        !m_impl->upsert.prepare(handle, "INSERT INTO credentials (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO "
                                        "UPDATE SET value = excluded.value") ||
        !m_impl->remove.prepare(handle, "DELETE FROM credentials WHERE key = ?1")) {
        log("credentials: %s cannot be used: %s", databasePath.c_str(), m_impl->db.lastError().c_str());
        return;
    }
    if (keyResult == KeyResult::Created) {
        // Whatever was sealed under an earlier key can never be opened again.
        SqliteStatement count;
        if (count.prepare(handle, "SELECT count(*) FROM credentials") && count.step() == SqliteStatement::Step::Row &&
            count.columnInteger(0) > 0) {
            log("credentials: %lld value(s) sealed under a previous key are dropped",
                static_cast<long long>(count.columnInteger(0)));
            m_impl->db.execute("DELETE FROM credentials");
        }
    }
}

CredentialStore::~CredentialStore() = default;

std::string CredentialStore::get(const std::string& key, const std::string& defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->ready())
        return defaultValue;
    std::string value;
    switch (m_impl->find(key, value)) {
    case Impl::Lookup::Found:
        return value;
    case Impl::Lookup::Unreadable:
        log("credentials: \"%s\" cannot be opened (altered, or sealed under another key); using the default",
            key.c_str());
        return defaultValue;
    case Impl::Lookup::Missing:
        break;
    }
    return defaultValue;
}

bool CredentialStore::has(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->ready())
        return false;
    std::string value;
    // The value is actually opened, so an entry that get could not read counts as absent. The
    // opened copy is then wiped.
    bool found = m_impl->find(key, value) == Impl::Lookup::Found;
    if (!value.empty())
        sodium_memzero(&value[0], value.size());
    return found;
}

bool CredentialStore::set(const std::string& key, const std::string& value)
{
    return write({{key, value}});
}

bool CredentialStore::remove(const std::string& key)
{
    // An entry without a value asks write to delete the name.
    return write({{key, std::nullopt}});
}

// Stores or deletes the entries as a unit: if the second of three fails, the loop stops and the
// rollback undoes the first. An empty list succeeds without touching the database.
bool CredentialStore::write(const std::vector<Entry>& entries)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (!m_impl->ready()) {
        for (const Entry& entry : entries)
            log("credentials: \"%s\" not stored, the store is not usable", entry.key.c_str());
        return false;
    }
    // One entry is a transaction of its own; several need one around them.
    const bool grouped = entries.size() > 1;
    // IMMEDIATE takes the write lock at the start, so a competing writer is met here and not
    // halfway through the entries.
    if (grouped && !m_impl->db.execute("BEGIN IMMEDIATE")) {
        log("credentials: storing failed: %s", m_impl->db.lastError().c_str());
        return false;
    }
    bool done = true;
    for (const Entry& entry : entries) {
        SqliteStatement& statement = entry.value ? m_impl->upsert : m_impl->remove;
        statement.bindText(1, entry.key);
        // The delete statement has only the name to bind.
        if (entry.value)
            statement.bindBlob(2, m_impl->seal(entry.key, *entry.value));
        // Deleting a name that is not stored also ends in Done, so remove reports success for it.
        done = statement.step() == SqliteStatement::Step::Done;
        if (!done)
            log("credentials: %s \"%s\" failed: %s", entry.value ? "storing" : "removing", entry.key.c_str(),
                m_impl->db.lastError().c_str());
        // Reset after failure too, since the statement is shared by later writes.
        statement.reset();
        if (!done)
            break;
    }
    if (grouped) {
        if (done && !m_impl->db.execute("COMMIT")) {
            log("credentials: storing failed: %s", m_impl->db.lastError().c_str());
            done = false;
        }
        // A failed COMMIT also comes here, so that no transaction stays open to block the next
        // grouped write.
        if (!done)
            m_impl->db.execute("ROLLBACK");
    }
    return done;
}

}  // namespace stage
