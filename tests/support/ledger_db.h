#pragma once
// A read-only connection to a ledger file for the families' references: raw rows read
// with plain statements, apart from the data layer under test.
#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace testsupport {

struct LedgerDb {
  sqlite3* db = nullptr;
  explicit LedgerDb(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      throw std::runtime_error("cannot open " + path);
    }
  }
  ~LedgerDb() { sqlite3_close(db); }
  LedgerDb(const LedgerDb&) = delete;
  LedgerDb& operator=(const LedgerDb&) = delete;
  // Calls `fn` for every row of the statement.
  void Each(const std::string& sql, const std::function<void(sqlite3_stmt*)>& fn) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW) fn(st);
    sqlite3_finalize(st);
  }
};

// A text column; '' for NULL.
inline std::string ColumnText(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

}  // namespace testsupport
