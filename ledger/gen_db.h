// Thin layer over the sqlite3 C API for writing the ledger: prepared inserts bound by
// position, empty texts stored as NULL, amounts kept in cents until they are written.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ledgergen {

struct Null {};
inline constexpr Null kNull{};

// An amount in cents; `null` writes NULL (a side of a line with no amount).
struct Money {
  int64_t cents = 0;
  bool null = false;
};
inline Money Cents(int64_t c) { return Money{c, false}; }
inline Money CentsOrNull(int64_t c) { return Money{c, c == 0}; }

// An id or number that may be NULL.
struct OptInt {
  int64_t value = 0;
  bool null = true;
};
inline OptInt Some(int64_t v) { return OptInt{v, false}; }
inline OptInt NonZero(int64_t v) { return OptInt{v, v == 0}; }

class Db {
 public:
  explicit Db(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error("cannot create " + path + ": " + msg);
    }
  }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      throw std::runtime_error("SQL failed: " + msg);
    }
  }
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// "INSERT INTO <table> (<columns>) VALUES (?, ...)", one placeholder per column.
class Insert {
 public:
  Insert(Db& db, std::string_view table, std::string_view columns) : db_(db.handle()) {
    int n = 1;
    for (char c : columns) n += (c == ',');
    std::string sql = "INSERT INTO " + std::string(table) + " (" + std::string(columns) +
                      ") VALUES (";
    for (int i = 0; i < n; ++i) sql += (i ? ",?" : "?");
    sql += ")";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot prepare insert into " + std::string(table) + ": " +
                               sqlite3_errmsg(db_));
    columns_ = n;
    table_ = table;
  }
  ~Insert() { sqlite3_finalize(stmt_); }
  Insert(const Insert&) = delete;
  Insert& operator=(const Insert&) = delete;

  template <typename... Args>
  void Row(const Args&... args) {
    if (static_cast<int>(sizeof...(Args)) != columns_)
      throw std::logic_error("wrong value count for " + table_);
    int i = 0;
    (Bind(++i, args), ...);
    if (sqlite3_step(stmt_) != SQLITE_DONE)
      throw std::runtime_error("insert into " + table_ + " failed: " + sqlite3_errmsg(db_));
    sqlite3_reset(stmt_);
  }

 private:
  void Bind(int i, Null) { sqlite3_bind_null(stmt_, i); }
  void Bind(int i, int v) { sqlite3_bind_int64(stmt_, i, v); }
  // A single character is a one-letter code (an account type), written as text.
  void Bind(int i, char c) { sqlite3_bind_text(stmt_, i, &c, 1, SQLITE_TRANSIENT); }
  void Bind(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  void Bind(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
  void Bind(int i, OptInt v) {
    if (v.null)
      sqlite3_bind_null(stmt_, i);
    else
      sqlite3_bind_int64(stmt_, i, v.value);
  }
  void Bind(int i, Money m) {
    if (m.null)
      sqlite3_bind_null(stmt_, i);
    else
      sqlite3_bind_double(stmt_, i, static_cast<double>(m.cents) / 100.0);
  }
  // Oracle reads an empty text as NULL: the ledger stores NULL, never ''.
  void Bind(int i, std::string_view s) {
    if (s.empty())
      sqlite3_bind_null(stmt_, i);
    else
      sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  void Bind(int i, const std::string& s) { Bind(i, std::string_view(s)); }
  void Bind(int i, const char* s) { Bind(i, std::string_view(s)); }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int columns_ = 0;
  std::string table_;
};

}  // namespace ledgergen
