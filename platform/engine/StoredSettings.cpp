/*
 * Serves settings from a map in memory and mirrors each change into one SQLite table. Open loads
 * the whole table into the map; after that a setter updates the map first and then the file, so
 * getters run no SQL and a failed write leaves the new value readable. The public methods that
 * touch the map take a non-recursive mutex, while the private helpers expect it to be held already
 * and must not lock it or call back into a public method. Write failures meet in OnWriteError,
 * which rebuilds a corrupt file from the map.
 */
#include "platform/engine/StoredSettings.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "platform/base/Log.h"

namespace engine {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"  // 0 integer, 1 string
    " int_value INTEGER,"
    " text_value TEXT)";

// The fields run from year to second at fixed width, so names sort by time and contain no colon.
// The text has 16 characters, well within the buffer.
std::string UtcStamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Finalizes on every return path, which OpenFile needs because it can leave early; finalizing null
// does nothing.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};
}  // namespace

StoredSettings::StoredSettings() = default;
StoredSettings::StoredSettings(const std::filesystem::path& file) { Open(file); }
StoredSettings::~StoredSettings() { Close(); }

std::filesystem::path StoredSettings::ProfilePath(const std::filesystem::path& directory, std::string_view profile) {
    return directory / (std::string(profile) + ".settings.db");
}

// Statements go before the connection, since sqlite3_close refuses while any is unfinalized. Every
// pointer ends null, so calling this twice, or on a store that never opened, is harmless.
void StoredSettings::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool StoredSettings::Exec(const char* sql, std::string& error) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        // SQLite may leave the message null, so the code's generic text stands in for it.
        error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Loads the file into the map, or returns false with the reason in error. A failure may leave the
// connection open, so the caller must call Close.
bool StoredSettings::OpenFile(const std::filesystem::path& file, std::string& error) {
    values_.clear();
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails: it holds the message and still
        // needs closing, so the text is copied first.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return false;
    }
    // A lock held by another connection is waited for up to 2000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
    // The integrity check reads every page: it finds damage that a first read would miss.
    {
        // The inner block finalizes this statement before the journal mode is changed, which
        // SQLite refuses while another statement is still reading.
        Statement st;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st.s, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        const int step = sqlite3_step(st.s);
        const unsigned char* verdict = step == SQLITE_ROW ? sqlite3_column_text(st.s, 0) : nullptr;
        if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
            error = verdict ? reinterpret_cast<const char*>(verdict) : sqlite3_errmsg(db_);
            return false;
        }
    }
    if (!Exec(kSchema, error)) return false;
    // The write-ahead log: a commit appends to it, and a committed write survives a crash of the
    // program (the log is in the system's hands once the commit returns); NORMAL syncs at
    // checkpoints, so a power cut may lose the latest writes but never damages the file.
    if (!Exec("PRAGMA journal_mode=WAL", error) || !Exec("PRAGMA synchronous=NORMAL", error)) return false;
    // Preparing also tests the schema: a settings table with other columns gets past CREATE TABLE
    // IF NOT EXISTS but fails here, so Open treats the file as damaged.
    if (sqlite3_prepare_v3(db_,
                           "INSERT INTO settings(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4) "
                           "ON CONFLICT(key) DO UPDATE SET kind = ?2, int_value = ?3, text_value = ?4",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &delete_, nullptr) !=
            SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    Statement st;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM settings", -1, &st.s, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int step;
    while ((step = sqlite3_step(st.s)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        const int kind = sqlite3_column_int(st.s, 1);
        if (!k) continue;
        if (kind == 0) {
            values_[k] = static_cast<std::int32_t>(sqlite3_column_int64(st.s, 2));
        } else {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 3));
            values_[k] = std::string(t ? t : "");
        }
    }
    // A load that stops midway must not pass for a complete one, so the rows read so far are
    // dropped.
    if (step != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        values_.clear();
        return false;
    }
    return true;
}

void StoredSettings::SetAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path target = file;
    target += ".damaged-" + UtcStamp();
    // The stamp only resolves seconds, so a second damaged file within the same second gets "-1",
    // the next "-2", and no earlier copy is overwritten.
    for (int n = 1; std::filesystem::exists(target, ec); ++n) {
        target = file;
        target += ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, target, ec);
    // On failure damagedCopy_ stays as it was and the file stays in place, which Open checks
    // before it tries a fresh store.
    if (ec) {
        lastError_ += "; the damaged file could not be moved aside: " + ec.message();
        return;
    }
    damagedCopy_ = target;
    // A journal left beside it belongs to the damaged file, never to the fresh one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path j = file;
        j += suffix;
        if (std::filesystem::exists(j, ec)) {
            std::filesystem::path jt = target;
            jt += suffix;
            std::filesystem::rename(j, jt, ec);
        }
    }
}

bool StoredSettings::Open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    Close();
    file_ = file;
    lastError_.clear();
    damagedCopy_.clear();
    std::error_code ec;
    // The error code is not examined: if the directory is missing, OpenFile fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (OpenFile(file, error)) return true;
    Close();
    lastError_ = "stored settings '" + file.string() + "' are damaged or unreadable (" + error + ")";
    if (std::filesystem::exists(file, ec)) SetAside(file);
    rk::Log::Error("{}{}; starting with a fresh store{}", rk::Log::Prefix("StoredSettings", "Open"), lastError_,
                   damagedCopy_.empty() ? std::string() : "; the damaged file is kept as '" + damagedCopy_.string() + "'");
    std::string second;
    // A file that could not be moved aside is not opened again. Success here still returns false,
    // telling the caller that the old settings were not loaded; IsPersistent then tells a fresh
    // store from one in memory.
    if (!std::filesystem::exists(file, ec) && OpenFile(file, second)) return false;
    Close();
    values_.clear();
    lastError_ += "; a fresh store could not be made (" + second + "); settings stay in memory";
    rk::Log::Error("{}{}", rk::Log::Prefix("StoredSettings", "Open"), lastError_);
    return false;
}

// Other codes, such as a full disk or a busy database, are only recorded and logged: the value
// lives on in memory and the connection stays open for later writes.
void StoredSettings::OnWriteError(const std::string& what, int code) {
    lastError_ = "writing stored settings failed: " + what;
    rk::Log::Error("{}{}", rk::Log::Prefix("StoredSettings", "Write"), lastError_);
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        // Damaged under us: keep what we have in memory, set the file aside, write it all anew.
        auto keep = values_;
        const auto file = file_;
        Close();
        SetAside(file);
        std::string error;
        if (OpenFile(file, error)) {
            values_ = std::move(keep);
            for (auto& [k, v] : values_) Write(k, &v);
        } else {
            Close();
            values_ = std::move(keep);
        }
    }
}

// Leaves the statement un-reset after the step, so the caller can read the error and must then
// reset it.
int StoredSettings::Step(std::string_view key, const Value* value) {
    sqlite3_stmt* st = value ? upsert_ : delete_;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // The length is passed because a string_view need not end in a null; SQLITE_TRANSIENT makes
    // SQLite copy the bytes, so the binding does not depend on the caller's storage.
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        if (const auto* i = std::get_if<std::int32_t>(value)) {
            sqlite3_bind_int(st, 2, 0);
            sqlite3_bind_int64(st, 3, *i);
            sqlite3_bind_null(st, 4);
        } else {
            const auto& s = std::get<std::string>(*value);
            sqlite3_bind_int(st, 2, 1);
            sqlite3_bind_null(st, 3);
            sqlite3_bind_text(st, 4, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    return sqlite3_step(st);
}

bool StoredSettings::Write(std::string_view key, const Value* value) {
    // A store without a file counts as written, since the map already holds the change.
    if (!db_) return true;
    // Outside a transaction one statement is its own committed transaction.
    sqlite3_stmt* st = value ? upsert_ : delete_;
    const int rc = Step(key, value);
    if (rc != SQLITE_DONE) {
        const std::string what = sqlite3_errmsg(db_);
        // The low byte is the primary code: an extended 267 gives 267 & 0xff = 11, SQLITE_CORRUPT,
        // which OnWriteError can compare directly.
        const int code = sqlite3_extended_errcode(db_) & 0xff;
        // Must come before OnWriteError, which may close the database and finalize this statement.
        sqlite3_reset(st);
        OnWriteError(what, code);
        return false;
    }
    sqlite3_reset(st);
    return true;
}

void StoredSettings::SetInts(std::span<const std::pair<std::string, std::int32_t>> entries) {
    std::lock_guard lock(mutex_);
    // For entries {a, 1} and {a, 2} the map ends with 2, and so does the table, because the loop
    // below keeps the same order.
    for (const auto& [key, value] : entries) values_[key] = value;
    if (!db_ || entries.empty()) return;
    std::string error;
    // IMMEDIATE takes the write lock at the start, so a competing writer shows up here and not
    // halfway through the entries.
    if (!Exec("BEGIN IMMEDIATE", error)) {
        OnWriteError(error, sqlite3_errcode(db_));
        return;
    }
    for (const auto& [key, value] : entries) {
        const Value v = value;
        const int rc = Step(key, &v);
        sqlite3_reset(upsert_);
        if (rc != SQLITE_DONE) {
            // Message and code are read before ROLLBACK, which would replace them on the
            // connection. The rollback drops the whole batch from the file; left open, the
            // transaction would swallow later single writes uncommitted.
            const std::string what = sqlite3_errmsg(db_);
            const int code = sqlite3_extended_errcode(db_) & 0xff;
            std::string ignored;
            Exec("ROLLBACK", ignored);
            OnWriteError(what, code);
            return;
        }
    }
    // A COMMIT that fails as busy leaves the transaction open, hence the rollback here too.
    if (!Exec("COMMIT", error)) {
        const int code = sqlite3_extended_errcode(db_) & 0xff;
        std::string ignored;
        Exec("ROLLBACK", ignored);
        OnWriteError(error, code);
    }
}

std::int32_t StoredSettings::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* i = std::get_if<std::int32_t>(&it->second);
    return i ? *i : defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string(defaultValue);
}

bool StoredSettings::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

std::size_t StoredSettings::Count() const {
    std::lock_guard lock(mutex_);
    return values_.size();
}

void StoredSettings::SetInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(mutex_);
    auto& slot = values_[std::string(key)];
    slot = value;
    Write(key, &slot);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    auto& slot = values_[std::string(key)];
    slot = std::string(value);
    Write(key, &slot);
}

void StoredSettings::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // An unknown key costs no write.
    if (it == values_.end()) return;
    // Erased before the write, so that a rebuild in OnWriteError does not bring the key back.
    values_.erase(it);
    Write(key, nullptr);
}

void StoredSettings::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    if (!db_) return;
    std::string error;
    // sqlite3_exec stops at the first failing statement, so a failed DELETE leaves BEGIN's
    // transaction open for the ROLLBACK to end.
    if (!Exec("BEGIN IMMEDIATE; DELETE FROM settings; COMMIT;", error)) {
        std::string ignored;
        Exec("ROLLBACK", ignored);
        OnWriteError(error, sqlite3_errcode(db_));
    }
}

void StoredSettings::Save() {}

}  // namespace engine
