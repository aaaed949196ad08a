// The preferences store on an SQLite file: locking, durable batches and setting damage aside.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kIntKind = 1;
constexpr int kTextKind = 2;
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kTable = "prefs";
constexpr const char* kColumns[] = {"key", "kind", "int_value", "text_value"};

// "HXMG": marks the file as a save of this game, so that another program's database is never
// taken for one and damage to our own schema is told apart from a foreign file.
constexpr std::int64_t kApplicationId = 0x48584D47;

// The log's room, in pages: a turn writes one, and a checkpoint empties the log every
// kLogPages of them.
constexpr int kLogPages = 100;
constexpr int kPageSize = 4096;
constexpr int kLogHeaderSize = 32;
constexpr int kLogFrameHeaderSize = 24;
// The room is a little more than a checkpoint needs, since a commit may pass the mark.
constexpr std::int64_t kLogRoom =
    kLogHeaderSize + std::int64_t{kLogPages + 28} * (kLogFrameHeaderSize + kPageSize);

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
    "int_value INTEGER, text_value TEXT)";

// Binding an empty string_view as text would hand SQLite a null pointer, which it stores as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    static constexpr char kEmpty[] = "";
    const char* data = text.data() != nullptr ? text.data() : kEmpty;
    sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

// Empty once `file` (a file or a folder) is on disk, else what went wrong.
std::string SyncFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const std::string reason = "cannot sync " + file.string() + ": " + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return reason;
    }
    ::close(fd);
    return {};
}

// Leaves a cached statement ready for the next use, and drops the bindings that point into
// the caller's strings.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};

class SqlitePreferences final : public PreferencesStore {
public:
    explicit SqlitePreferences(fs::path file) : m_file(std::move(file)) {}
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    // Empty on success, else the sentence that says why the file cannot be used. With
    // `setAside`, a file that is not a usable database is moved aside and replaced by a fresh
    // one, and `setAside` says so.
    std::string Open(std::string* setAside = nullptr);

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue) const override;
    std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetIntRow(std::string_view key, int value);
    void SetStringRow(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> Entries() const override;
    void BeginBatch() override;
    void EndBatch() override;
    CommitOutcome LastCommit() const override { return m_lastCommit; }
    fs::path File() const override { return m_file; }
    bool BackupTo(const fs::path& copy, std::string* error) override;

private:
    struct Row {
        int kind = 0;
        std::int64_t intValue = 0;
        std::string text;
    };

    std::string CreateDirectories() const;
    std::string LockFile();
    void UnlockFile();
    std::string OpenDatabase();
    std::string CheckOwnSchema();
    std::string CheckApplicationId(bool* ours);
    std::string CheckSingleName() const;
    std::string CheckFolderWritable() const;
    void MakeRoomForLog() const;
    std::string CheckIntegrity();
    std::string Prepare(sqlite3_stmt*& statement, const char* sql);
    std::string OpenFailure(int code, const std::string& detail);
    void CloseDatabase();
    std::string MoveAside(const std::string& why, std::string* setAside);
    std::string FileName() const { return m_file.string(); }
    std::string LastError() const { return sqlite3_errmsg(m_db); }

    // Runs one SQL statement without results; false (with `detail` set) when it fails.
    bool Execute(const char* sql, std::string& detail);
    bool FindRow(std::string_view key, Row& row) const;
    void RunWrite(sqlite3_stmt* statement, std::string_view action, std::string_view key);
    void Commit();
    void RollBack();
    CommitOutcome Outcome(int code, std::string detail) const;
    bool InTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

    fs::path m_file;
    int m_lockFd = -1;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_selectAll = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    int m_batchDepth = 0;
    // The file cannot be written: it is opened for reading only, and every write fails.
    bool m_readOnly = false;
    // The first failure inside the open batch; the batch makes no further writes after it.
    CommitOutcome m_batchFault;
    CommitOutcome m_lastCommit;
    // Set when opening failed because the file is not a database or is damaged.
    bool m_unreadable = false;
    // The values this store wrote, as the file holds them once the open batch commits. Only
    // this process writes the file while it holds the lock, so a write of the value a key holds
    // already can be left out: a turn rewrites every record, and most of them do not change.
    std::map<std::string, Row, std::less<>> m_written;
    // Whether `key` is known to hold this value already.
    bool Holds(std::string_view key, int kind, std::int64_t intValue, std::string_view text) const;
    void Remember(std::string_view key, int kind, std::int64_t intValue, std::string_view text);
};

SqlitePreferences::~SqlitePreferences() {
    // A batch still open here was abandoned, not refused: keep what it wrote.
    if (m_db != nullptr && InTransaction()) {
        Commit();
    }
    CloseDatabase();
    UnlockFile();
}

void SqlitePreferences::UnlockFile() {
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

void SqlitePreferences::CloseDatabase() {
    for (sqlite3_stmt** statement : {&m_select, &m_upsert, &m_delete, &m_deleteAll, &m_selectAll,
                                     &m_begin, &m_commit, &m_rollback}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

std::string SqlitePreferences::Open(std::string* setAside) {
    std::string failure = CreateDirectories();
    if (failure.empty()) {
        failure = LockFile();
    }
    if (failure.empty()) {
        failure = CheckSingleName();
    }
    if (failure.empty()) {
        failure = CheckFolderWritable();
    }
    if (failure.empty()) {
        failure = OpenDatabase();
    }
    if (!failure.empty() && m_unreadable && setAside != nullptr) {
        CloseDatabase();
        m_unreadable = false;
        failure = MoveAside(failure, setAside);
        // The lock went with the file that was moved; the fresh file takes its own.
        UnlockFile();
        if (failure.empty()) {
            failure = LockFile();
        }
        if (failure.empty()) {
            failure = OpenDatabase();
        }
    }
    return failure;
}

// The journal files go with the database: a log left behind would be replayed into the fresh
// database that takes the old one's name.
std::string SqlitePreferences::MoveAside(const std::string& why, std::string* setAside) {
    const fs::path aside = DamagedCopyName(m_file);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path from = m_file;
        from += suffix;
        fs::path to = aside;
        to += suffix;
        std::error_code error;
        if (!fs::exists(from, error)) {
            continue;
        }
        fs::rename(from, to, error);
        if (error) {
            return why + "; it cannot be moved to " + to.string() + ": " + error.message();
        }
    }
    *setAside = why + "; it was moved to " + aside.string();
    return {};
}

// SQLite names the journal of unsaved turns after the path it was opened by; opened later by
// another of the file's names, it would not find that journal and the turns would be lost.
std::string SqlitePreferences::CheckSingleName() const {
    struct stat locked {};
    if (::fstat(m_lockFd, &locked) != 0 || locked.st_nlink <= 1) {
        return {};
    }
    return "The preferences file " + FileName() + " has " + std::to_string(locked.st_nlink) +
           " names (hard links); the game keeps the journal of its last turns beside the name "
           "it opens, so a crash could lose turns when the save is opened by another name. "
           "Remove the other names (a copy of the file is fine) and start the game again";
}

// The journal is made beside the save; a folder that refuses it would otherwise fail with
// SQLite's words for it, which do not say where.
std::string SqlitePreferences::CheckFolderWritable() const {
    if (m_readOnly) {
        return {};
    }
    const fs::path folder = m_file.parent_path().empty() ? fs::path(".") : m_file.parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) == 0) {
        return {};
    }
    return "Cannot use the preferences file " + FileName() + ": the folder " + folder.string() +
           " cannot be written (" + std::strerror(errno) +
           "), and the game keeps the journal of its last turns there";
}

// A sync of a file that grew must write its size as well as the data; a log that every turn
// made longer would pay that on every commit. So the log is made at its full size before SQLite
// opens it: all zeros is a log without a valid header, which SQLite reads as empty and writes
// from the start, overwriting in place. The zeros are left to the first commit's sync, which
// writes them once with the file's size and, as for any log SQLite opens, syncs the folder, so
// a start does not wait for them. A log that is there already may hold the last turns of a
// crash and is left for SQLite to read.
void SqlitePreferences::MakeRoomForLog() const {
    fs::path log = m_file;
    log += "-wal";
    std::error_code error;
    if (fs::exists(log, error) && fs::file_size(log, error) > 0) {
        return;
    }
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;  // SQLite makes the log itself, and says so if it cannot
    }
    static const std::vector<char> zeros(64 * 1024, 0);
    bool written = true;
    for (std::int64_t at = 0; written && at < kLogRoom;) {
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(kLogRoom - at, static_cast<std::int64_t>(zeros.size())));
        written = ::pwrite(fd, zeros.data(), size, at) == static_cast<ssize_t>(size);
        at += static_cast<std::int64_t>(size);
    }
    ::close(fd);
    if (!written) {
        fs::resize_file(log, 0, error);  // an empty log is as good as none
    }
}

std::string SqlitePreferences::CreateDirectories() const {
    const fs::path directory = m_file.parent_path();
    std::error_code error;
    if (directory.empty() || fs::is_directory(directory, error)) {
        return {};
    }
    fs::create_directories(directory, error);
    if (error) {
        return "Cannot create the directory " + directory.string() + " for the preferences file " +
               FileName() + ": " + error.message();
    }
    return {};
}

// SQLite's own locks let two processes take turns on one file; two running copies of the game
// would silently overwrite each other's saved game, so the second one is refused outright. The
// lock is held on the database file itself, so a symbolic or a hard link to it meets the same
// lock. SQLite's own locks are POSIX record locks, which this flock neither sees nor disturbs;
// the descriptor stays open until the database is closed, because closing any descriptor of
// the file would drop SQLite's record locks.
std::string SqlitePreferences::LockFile() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_lockFd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_lockFd < 0 && (errno == EROFS || errno == EACCES)) {
            // A read-only save can still be locked, read, and refused writes later.
            m_lockFd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
            m_readOnly = m_lockFd >= 0;
        }
        if (m_lockFd < 0) {
            return "Cannot open the preferences file " + FileName() + ": " + std::strerror(errno);
        }
        if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
            const int lockError = errno;
            UnlockFile();
            if (lockError == EWOULDBLOCK) {
                return FileName() + " is in use by another running copy of the game";
            }
            return "Cannot lock the preferences file " + FileName() + ": " +
                   std::strerror(lockError);
        }
        // The name may have been moved to another file between the open and the lock.
        struct stat locked {};
        struct stat named {};
        if (::fstat(m_lockFd, &locked) == 0 && ::stat(m_file.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            return {};
        }
        UnlockFile();
    }
    return "Cannot lock the preferences file " + FileName() + ": it keeps being replaced";
}

// SQLite takes a non-empty file shorter than one page for an empty database and would write
// over it; anything that is not empty must start with the SQLite header to be ours.
bool LooksLikeSqliteFile(const fs::path& file) {
    static constexpr char kHeader[] = "SQLite format 3";  // 16 bytes with the terminating NUL
    std::error_code error;
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) == 0) {
        return true;
    }
    char start[sizeof kHeader] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(start, sizeof start) && std::memcmp(start, kHeader, sizeof kHeader) == 0;
}

// "file:" followed by the path with the characters that a URI gives a meaning escaped.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789abcdef";
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

std::string SqlitePreferences::OpenDatabase() {
    if (!LooksLikeSqliteFile(m_file)) {
        return OpenFailure(SQLITE_NOTADB, {});
    }
    // A WAL database on a read-only file system can only be read as immutable, which needs no
    // shared-memory file; that is sound while no log holds commits and the lock keeps every
    // other copy of the game out.
    std::error_code noLog;
    fs::path log = m_file;
    log += "-wal";
    const bool immutable = m_readOnly && !fs::exists(log, noLog);
    const std::string name = immutable ? ImmutableUri(m_file) : m_file.string();
    const int flags = m_readOnly ? SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0)
                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::error_code sizeError;
    const bool newFile = fs::file_size(m_file, sizeError) == 0 && !sizeError;
    // SQLite deletes the log of a database without pages, so a new file gets its room when it
    // is opened again below.
    if (!m_readOnly && !newFile) {
        MakeRoomForLog();
    }
    const int opened = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
    if (opened != SQLITE_OK) {
        return OpenFailure(opened, m_db != nullptr ? LastError() : sqlite3_errstr(opened));
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    std::string detail;
    // The game's own lock already keeps every other copy out, so SQLite takes its locks once
    // for the session and keeps the log's index in memory; set before the first read, or SQLite
    // would have made a shared index file already.
    if (!m_readOnly && !Execute("PRAGMA locking_mode=EXCLUSIVE", detail)) {
        return OpenFailure(sqlite3_errcode(m_db), detail);
    }
    // Before anything is written to it: a database that another program keeps is not ours.
    bool ours = false;
    if (std::string foreign = CheckApplicationId(&ours); !foreign.empty()) {
        return foreign;
    }
    if (std::string foreign = CheckOwnSchema(); !foreign.empty()) {
        if (!ours) {
            return foreign;
        }
        // Our own mark on a schema that is not ours: the file is damaged, not foreign.
        return OpenFailure(SQLITE_CORRUPT, "its schema is not the one the game writes");
    }
    // WAL with synchronous=FULL syncs the log on every commit, so a write that returned survives
    // a crash or a power cut; the first statement is also where a foreign file shows itself.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (!m_readOnly && !Execute(sql, detail)) {
            return OpenFailure(sqlite3_errcode(m_db), detail);
        }
    }
    // A checkpoint every kLogPages pages keeps the log inside the room made for it at open.
    const std::string checkpoints = "PRAGMA wal_autocheckpoint=" + std::to_string(kLogPages);
    if (!m_readOnly && !Execute(checkpoints.c_str(), detail)) {
        return OpenFailure(sqlite3_errcode(m_db), detail);
    }
    if (std::string damage = CheckIntegrity(); !damage.empty()) {
        return damage;
    }
    if (!m_readOnly && !Execute(kCreateTable, detail)) {
        return OpenFailure(sqlite3_errcode(m_db), detail);
    }
    if (!m_readOnly && !ours) {
        const std::string mark = "PRAGMA application_id=" + std::to_string(kApplicationId);
        if (!Execute(mark.c_str(), detail)) {
            return OpenFailure(sqlite3_errcode(m_db), detail);
        }
    }
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&m_select, "SELECT kind, int_value, text_value FROM prefs WHERE key = ?1"},
        // An update in place keeps the row and its key in the index, so a turn changes one page.
        {&m_upsert,
         "INSERT INTO prefs(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
         "text_value = excluded.text_value"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
        {&m_selectAll, "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key"},
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
        {&m_rollback, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements) {
        if (std::string failure = Prepare(*statement, sql); !failure.empty()) {
            return failure;
        }
    }
    if (newFile && !m_readOnly) {
        CloseDatabase();
        return OpenDatabase();
    }
    return {};
}

// A file marked by another program is not ours; one marked by us is, whatever else it holds.
std::string SqlitePreferences::CheckApplicationId(bool* ours) {
    sqlite3_stmt* query = nullptr;
    if (std::string failure = Prepare(query, "PRAGMA application_id"); !failure.empty()) {
        return failure;
    }
    const int stepped = sqlite3_step(query);
    const std::int64_t id = stepped == SQLITE_ROW ? sqlite3_column_int64(query, 0) : 0;
    const std::string detail = LastError();
    sqlite3_finalize(query);
    if (stepped != SQLITE_ROW) {
        return OpenFailure(stepped, detail);
    }
    *ours = id == kApplicationId;
    if (id == 0 || *ours) {
        return {};
    }
    return "The file " + FileName() +
           " is not a saved game of hexmerge and is left as it is: it carries the application id " +
           std::to_string(id) + " of another program";
}

// Ours holds the one table of preferences with its four columns, or nothing yet.
std::string SqlitePreferences::CheckOwnSchema() {
    sqlite3_stmt* query = nullptr;
    const char* sql =
        "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_autoindex_prefs_%' "
        "ORDER BY name";
    if (std::string failure = Prepare(query, sql); !failure.empty()) {
        return failure;
    }
    std::string foreign;
    int stepped = sqlite3_step(query);
    for (; stepped == SQLITE_ROW && foreign.empty(); stepped = sqlite3_step(query)) {
        const std::string type = ColumnText(query, 0);
        const std::string name = ColumnText(query, 1);
        if (type != "table" || name != kTable) {
            foreign = "it holds the " + type + " \"" + name + "\"";
        }
    }
    const std::string detail = LastError();
    sqlite3_finalize(query);
    if (foreign.empty() && stepped != SQLITE_DONE && stepped != SQLITE_ROW) {
        return OpenFailure(stepped, detail);
    }
    if (foreign.empty()) {
        sqlite3_stmt* columns = nullptr;
        if (std::string failure = Prepare(columns, "SELECT name FROM pragma_table_info('prefs')");
            !failure.empty()) {
            return failure;
        }
        std::vector<std::string> names;
        while (sqlite3_step(columns) == SQLITE_ROW) {
            names.push_back(ColumnText(columns, 0));
        }
        sqlite3_finalize(columns);
        if (!names.empty() &&
            !std::equal(names.begin(), names.end(), std::begin(kColumns), std::end(kColumns))) {
            foreign = "its table \"prefs\" has other columns than a saved game's";
        }
    }
    if (foreign.empty()) {
        return {};
    }
    return "The file " + FileName() +
           " is not a saved game of hexmerge and is left as it is: " + foreign;
}

std::string SqlitePreferences::CheckIntegrity() {
    sqlite3_stmt* check = nullptr;
    if (std::string failure = Prepare(check, "PRAGMA integrity_check(1)"); !failure.empty()) {
        return failure;
    }
    std::string verdict;
    const int stepped = sqlite3_step(check);
    if (stepped == SQLITE_ROW) {
        verdict = ColumnText(check, 0);
    }
    const std::string detail = stepped == SQLITE_ROW ? verdict : LastError();
    sqlite3_finalize(check);
    if (stepped != SQLITE_ROW) {
        return OpenFailure(stepped, detail);
    }
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        return OpenFailure(SQLITE_CORRUPT, verdict);
    }
    return {};
}

std::string SqlitePreferences::Prepare(sqlite3_stmt*& statement, const char* sql) {
    const int prepared =
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return prepared == SQLITE_OK ? std::string() : OpenFailure(prepared, LastError());
}

std::string SqlitePreferences::OpenFailure(int code, const std::string& detail) {
    const std::string prefix = "Cannot open the preferences file " + FileName() + ": ";
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            m_unreadable = true;
            return prefix + "it is not an SQLite database";
        case SQLITE_CORRUPT:
            m_unreadable = true;
            return prefix + "the database is damaged (" + detail + ")";
        default:
            return prefix + detail;
    }
}

bool SqlitePreferences::Execute(const char* sql, std::string& detail) {
    char* message = nullptr;
    const int executed = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (executed == SQLITE_OK) {
        return true;
    }
    detail = message != nullptr ? message : sqlite3_errstr(executed);
    sqlite3_free(message);
    return false;
}

bool SqlitePreferences::FindRow(std::string_view key, Row& row) const {
    StatementUse use(m_select);
    BindText(m_select, 1, key);
    const int stepped = sqlite3_step(m_select);
    if (stepped == SQLITE_ROW) {
        row.kind = sqlite3_column_int(m_select, 0);
        row.intValue = sqlite3_column_int64(m_select, 1);
        row.text = ColumnText(m_select, 2);
        return true;
    }
    if (stepped != SQLITE_DONE) {
        Log::Error("Cannot read the preference \"" + std::string(key) + "\" from " + FileName() +
                   ": " + LastError());
    }
    return false;
}

bool SqlitePreferences::HasKey(std::string_view key) const {
    Row row;
    return FindRow(key, row);
}

// A number wider than `int` is not the value that was written through SetInt; it reads as absent
// rather than cut to its low bits.
int SqlitePreferences::GetInt(std::string_view key, int defaultValue) const {
    Row row;
    if (!FindRow(key, row) || row.kind != kIntKind || row.intValue < INT_MIN ||
        row.intValue > INT_MAX) {
        return defaultValue;
    }
    return static_cast<int>(row.intValue);
}

std::int64_t SqlitePreferences::GetInt64(std::string_view key, std::int64_t defaultValue) const {
    Row row;
    return FindRow(key, row) && row.kind == kIntKind ? row.intValue : defaultValue;
}

std::string SqlitePreferences::GetString(std::string_view key,
                                         std::string_view defaultValue) const {
    Row row;
    if (FindRow(key, row) && row.kind == kTextKind) {
        return row.text;
    }
    return std::string(defaultValue);
}

bool SqlitePreferences::Holds(std::string_view key, int kind, std::int64_t intValue,
                              std::string_view text) const {
    const auto it = m_written.find(key);
    return it != m_written.end() && it->second.kind == kind && it->second.intValue == intValue &&
           it->second.text == text;
}

void SqlitePreferences::Remember(std::string_view key, int kind, std::int64_t intValue,
                                 std::string_view text) {
    const bool written = m_batchDepth > 0 ? !m_batchFault.Failed() : !m_lastCommit.Failed();
    if (!written) {
        m_written.erase(std::string(key));
        return;
    }
    Row& row = m_written[std::string(key)];
    row.kind = kind;
    row.intValue = intValue;
    row.text.assign(text.data() != nullptr ? text.data() : "", text.size());
}

void SqlitePreferences::SetInt(std::string_view key, int value) {
    if (Holds(key, kIntKind, value, {}) && (m_batchDepth == 0 || !m_batchFault.Failed())) {
        if (m_batchDepth == 0) {
            m_lastCommit = {};
        }
        return;
    }
    SetIntRow(key, value);
    Remember(key, kIntKind, value, {});
}

void SqlitePreferences::SetIntRow(std::string_view key, int value) {
    StatementUse use(m_upsert);
    BindText(m_upsert, 1, key);
    sqlite3_bind_int(m_upsert, 2, kIntKind);
    sqlite3_bind_int(m_upsert, 3, value);
    sqlite3_bind_null(m_upsert, 4);
    RunWrite(m_upsert, "store the preference", key);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    if (Holds(key, kTextKind, 0, value) && (m_batchDepth == 0 || !m_batchFault.Failed())) {
        if (m_batchDepth == 0) {
            m_lastCommit = {};
        }
        return;
    }
    SetStringRow(key, value);
    Remember(key, kTextKind, 0, value);
}

void SqlitePreferences::SetStringRow(std::string_view key, std::string_view value) {
    StatementUse use(m_upsert);
    BindText(m_upsert, 1, key);
    sqlite3_bind_int(m_upsert, 2, kTextKind);
    sqlite3_bind_null(m_upsert, 3);
    BindText(m_upsert, 4, value);
    RunWrite(m_upsert, "store the preference", key);
}

void SqlitePreferences::DeleteKey(std::string_view key) {
    m_written.erase(std::string(key));
    StatementUse use(m_delete);
    BindText(m_delete, 1, key);
    RunWrite(m_delete, "delete the preference", key);
}

void SqlitePreferences::DeleteAll() {
    m_written.clear();
    StatementUse use(m_deleteAll);
    RunWrite(m_deleteAll, "delete all preferences", {});
}

std::vector<PreferencesStore::Entry> SqlitePreferences::Entries() const {
    std::vector<Entry> entries;
    StatementUse use(m_selectAll);
    int stepped = sqlite3_step(m_selectAll);
    for (; stepped == SQLITE_ROW; stepped = sqlite3_step(m_selectAll)) {
        Entry entry;
        entry.key = ColumnText(m_selectAll, 0);
        entry.isInt = sqlite3_column_int(m_selectAll, 1) == kIntKind;
        if (entry.isInt) {
            entry.intValue = static_cast<int>(sqlite3_column_int64(m_selectAll, 2));
        } else {
            entry.text = ColumnText(m_selectAll, 3);
        }
        entries.push_back(std::move(entry));
    }
    if (stepped != SQLITE_DONE) {
        Log::Error("Cannot read the preferences from " + FileName() + ": " + LastError());
    }
    return entries;
}

CommitOutcome SqlitePreferences::Outcome(int code, std::string detail) const {
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
            return {};
        case SQLITE_FULL:
            return {WriteFault::DiskFull, std::move(detail)};
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return {WriteFault::ReadOnly, std::move(detail)};
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return {WriteFault::DiskError, std::move(detail)};
        default:
            return {WriteFault::Other, std::move(detail)};
    }
}

void SqlitePreferences::RunWrite(sqlite3_stmt* statement, std::string_view action,
                                 std::string_view key) {
    const bool inBatch = m_batchDepth > 0;
    if (inBatch && m_batchFault.Failed()) {
        return;  // the batch is lost already; a later write alone would make half of it
    }
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_DONE) {
        if (!inBatch) {
            m_lastCommit = {};
        }
        return;
    }
    std::string line = "Cannot " + std::string(action);
    if (!key.empty()) {
        line += " \"" + std::string(key) + "\"";
    }
    const std::string detail = LastError();
    line += " in " + FileName() + ": " + detail;
    const CommitOutcome outcome = Outcome(sqlite3_extended_errcode(m_db), detail);
    if (inBatch) {
        m_batchFault = outcome;
        line += "; the whole batch is dropped";
    } else {
        m_lastCommit = outcome;
    }
    Log::Error(line);
}

void SqlitePreferences::BeginBatch() {
    if (m_batchDepth++ > 0) {
        return;
    }
    m_batchFault = {};
    StatementUse use(m_begin);
    if (sqlite3_step(m_begin) != SQLITE_DONE) {
        const std::string detail = LastError();
        m_batchFault = Outcome(sqlite3_extended_errcode(m_db), detail);
        Log::Error("Cannot start a preferences batch in " + FileName() + ": " + detail +
                   "; its writes are dropped");
    }
}

void SqlitePreferences::EndBatch() {
    if (m_batchDepth == 0) {
        Log::Error("A preferences batch ended that was never begun");
        return;
    }
    if (--m_batchDepth > 0) {
        return;
    }
    if (m_batchFault.Failed()) {
        RollBack();
        m_lastCommit = std::exchange(m_batchFault, {});
    } else if (InTransaction()) {
        Commit();
    } else {
        m_lastCommit = {};
    }
}

void SqlitePreferences::Commit() {
    std::string failure;
    int code = SQLITE_OK;
    {
        StatementUse use(m_commit);
        if (sqlite3_step(m_commit) == SQLITE_DONE) {
            m_lastCommit = {};
            return;
        }
        failure = LastError();
        code = sqlite3_extended_errcode(m_db);
    }
    Log::Error("Cannot commit the preferences batch to " + FileName() + ": " + failure);
    m_lastCommit = Outcome(code, failure);
    // A commit that failed (disk full) can leave the transaction open; end it so that the next
    // write starts afresh instead of joining a batch that nobody will commit.
    RollBack();
}

// What the batch wrote is gone, so what this store remembers of it is no longer true.
void SqlitePreferences::RollBack() {
    m_written.clear();
    if (InTransaction()) {
        StatementUse use(m_rollback);
        sqlite3_step(m_rollback);
    }
}

// VACUUM INTO writes a consistent, compact copy that includes what the log holds. It is written
// under a temporary name, synced, and only then given its name, so that a copy cut short by a
// kill or a full disk never passes for one; the folder is synced so the name is on disk before
// the caller goes on to change the original.
bool SqlitePreferences::BackupTo(const fs::path& copy, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = "Cannot copy the preferences file " + FileName() + " to " + copy.string() +
                     ": " + reason;
        }
        return false;
    };
    if (InTransaction()) {
        return fail("a batch is open");
    }
    std::error_code exists;
    if (fs::exists(copy, exists) || exists) {
        return fail("the file is there already");
    }
    fs::path partial = copy;
    partial += ".partial";
    std::error_code ignored;
    fs::remove(partial, ignored);
    sqlite3_stmt* vacuum = nullptr;
    if (sqlite3_prepare_v2(m_db, "VACUUM INTO ?1", -1, &vacuum, nullptr) != SQLITE_OK) {
        return fail(LastError());
    }
    const std::string partialName = partial.string();  // the binding points into it
    BindText(vacuum, 1, partialName);
    const int stepped = sqlite3_step(vacuum);
    const std::string detail = stepped == SQLITE_DONE ? std::string() : LastError();
    sqlite3_finalize(vacuum);
    if (stepped != SQLITE_DONE) {
        fs::remove(partial, ignored);
        return fail(detail);
    }
    if (std::string reason = SyncFile(partial); !reason.empty()) {
        fs::remove(partial, ignored);
        return fail(reason);
    }
    std::error_code renamed;
    fs::rename(partial, copy, renamed);
    if (renamed) {
        fs::remove(partial, ignored);
        return fail("cannot name the copy: " + renamed.message());
    }
    const fs::path folder = copy.parent_path().empty() ? fs::path(".") : copy.parent_path();
    if (std::string reason = SyncFile(folder); !reason.empty()) {
        return fail(reason);
    }
    return true;
}

std::unique_ptr<PreferencesStore> OpenStore(const fs::path& file, std::string* error,
                                            std::string* setAside) {
    auto store = std::make_unique<SqlitePreferences>(file);
    std::string failure = store->Open(setAside);
    if (!failure.empty()) {
        if (error != nullptr) {
            *error = std::move(failure);
        }
        return nullptr;
    }
    return store;
}

}  // namespace

std::unique_ptr<PreferencesStore> OpenDurablePreferences(const fs::path& file, std::string* error) {
    return OpenStore(file, error, nullptr);
}

std::unique_ptr<PreferencesStore> OpenDurablePreferencesSettingAside(const fs::path& file,
                                                                     std::string* error,
                                                                     std::string* setAside) {
    std::string note;
    auto store = OpenStore(file, error, &note);
    if (setAside != nullptr) {
        *setAside = std::move(note);
    }
    return store;
}

}  // namespace engine
