#pragma once
// Stored settings: 32-bit integers and strings by key, kept on the device in one SQLite file per
// profile. Every write is its own committed transaction (synchronous, rolled back journal), so a
// crash or a kill after a Set returns loses nothing that was set. Reads are served from memory.
//
// A file that cannot be opened or read as a settings store (not a database, failed integrity
// check, foreign schema) is never deleted: it is renamed to "<file>.damaged-<UTC time>" (with its
// journal), an error is logged and kept in LastError(), and a fresh, empty store is made in its
// place. A key holds one value; reading it as the other kind gives the default.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoredSettings {
public:
    // An in-memory store (nothing is written anywhere) until Open is called.
    StoredSettings();
    // Opens (or creates) the store in that file; see Open.
    explicit StoredSettings(const std::filesystem::path& file);
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // "<directory>/<profile>.settings.db"
    static std::filesystem::path ProfilePath(const std::filesystem::path& directory, std::string_view profile);

    // Opens the file, replacing whatever store was open. Returns false when the file was damaged
    // (set aside, see above) or could not be made at all (the store then stays in memory).
    bool Open(const std::filesystem::path& file);
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }
    // The last error (opening, recovering or writing), empty when none.
    const std::string& LastError() const { return lastError_; }
    // Where the damaged file was moved, empty when none was.
    const std::filesystem::path& DamagedCopy() const { return damagedCopy_; }

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, std::int32_t value);
    void SetString(std::string_view key, std::string_view value);
    // Sets every entry in order (a later entry of a key wins) in one committed transaction: as
    // durable as that many SetInt calls, at the cost of one. A failed write keeps the values in
    // memory and reports as a single write does.
    void SetInts(std::span<const std::pair<std::string, std::int32_t>> entries);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every write is already durable; kept for callers that save explicitly.
    void Save();
    std::size_t Count() const;

private:
    using Value = std::variant<std::int32_t, std::string>;
    bool OpenFile(const std::filesystem::path& file, std::string& error);
    void SetAside(const std::filesystem::path& file);
    void Close();
    bool Write(std::string_view key, const Value* value);  // null: delete
    int Step(std::string_view key, const Value* value);    // one statement, its SQLite result
    bool Exec(const char* sql, std::string& error);
    void OnWriteError(const std::string& what, int code);

    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;  // prepared once per open file
    sqlite3_stmt* delete_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path damagedCopy_;
    std::string lastError_;
};

}  // namespace engine
