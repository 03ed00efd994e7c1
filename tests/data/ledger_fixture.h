/*
 * Builds a throwaway SQLite ledger with fixed rows whose values the tests rely on. TempLedger
 * makes a fresh folder through TempDir, fills a file in it by running kLedgerSql through WriteSql,
 * and hands out the path and the logon text. Tests also call WriteSql to make further databases
 * and ReadFile to compare a ledger byte for byte. Sessions on the file should end before the
 * TempLedger does, since its destructor deletes the folder.
 */
#pragma once
// A small ledger file written with sqlite3 directly, for the data-layer tests.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace datatest {

// The process id separates test programs running at the same time, and the counter separates
// folders within one process.
inline std::filesystem::path TempDir() {
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("nrv_data_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs SQL on a writable connection to the file.
inline void WriteSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open " + path);
  char* err = nullptr;
  // Without an explicit transaction each statement commits by itself, so a failure leaves the
  // earlier ones in the file.
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    // The message is copied first, because SQLite allocated it and it must be released with
    // sqlite3_free.
    std::string m = err ? err : "?";
    sqlite3_free(err);
    sqlite3_close(db);
    throw std::runtime_error(m);
  }
  sqlite3_close(db);
}

// The tables the driver and the tests read, with a few rows.
inline const char* kLedgerSql = R"SQL(
CREATE TABLE GL_SETS_OF_BOOKS (SET_OF_BOOKS_ID INTEGER PRIMARY KEY, NAME TEXT,
  LATEST_OPENED_PERIOD_NAME TEXT);
INSERT INTO GL_SETS_OF_BOOKS VALUES (1, '主账套', '03-2016'), (2, '附属账套', '12-2015');
CREATE TABLE FND_PROFILE_OPTIONS (PROFILE_OPTION_ID INTEGER, APPLICATION_ID INTEGER,
  PROFILE_OPTION_NAME TEXT);
CREATE TABLE FND_PROFILE_OPTION_VALUES (PROFILE_OPTION_ID INTEGER, APPLICATION_ID INTEGER,
  LEVEL_ID INTEGER, LEVEL_VALUE INTEGER, PROFILE_OPTION_VALUE TEXT);
INSERT INTO FND_PROFILE_OPTIONS VALUES (1, 101, 'GL_MONITOR'), (2, 101, 'gl_chuna'),
  (3, 101, 'GLJJ_CHUNA');
INSERT INTO FND_PROFILE_OPTION_VALUES VALUES
  (1, 101, 10004, 7, '用户级'), (1, 101, 10001, 0, '王主任'),
  (2, 101, 10001, 0, '李出纳'), (3, 101, 10003, 50, '应用级');
CREATE TABLE FND_FLEX_VALUES_VL (FLEX_VALUE_SET_ID INTEGER, FLEX_VALUE TEXT,
  DESCRIPTION TEXT, START_DATE_ACTIVE TEXT, END_DATE_ACTIVE TEXT, SUMMARY_FLAG TEXT);
INSERT INTO FND_FLEX_VALUES_VL VALUES
  (10, '1001', '现金', NULL, NULL, 'Y'),
  (10, '100101', '人民币', NULL, NULL, 'Y'),
  (10, '10010101', '库存', NULL, NULL, 'N'),
  (10, '1002', '银行存款', NULL, NULL, 'Y'),
  (10, '1002010', '旧户', NULL, '2006-12-31 00:00:00', 'N'),
  (10, '10020101', '新户', '2007-01-01 00:00:00', NULL, 'N'),
  (10, '5001', '支出', NULL, NULL, 'N'),
  (11, '1001', '别的值集', NULL, NULL, 'Y'),
  (11, '100', '短', NULL, NULL, 'N');
CREATE TABLE AP_AE_LINES_ALL (AE_LINE_ID INTEGER, REFERENCE5 TEXT, REFERENCE6 TEXT,
  SUBLEDGER_DOC_SEQUENCE_VALUE INTEGER);
INSERT INTO AP_AE_LINES_ALL VALUES
  (1, 'INV-001', 'AP Payments', 9001), (2, NULL, 'AP Payments', 9001),
  (3, NULL, 'AP Payments', 9002), (4, 'INV-002', 'AP Invoices', 9003);
CREATE TABLE ACCT (CODE TEXT, NAME TEXT, LVL INTEGER, AMOUNT REAL, OPENED TEXT
  CHECK (OPENED IS NULL OR OPENED GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'));
INSERT INTO ACCT VALUES
  ('1001', '现金', 1, 0.1, '2016-01-05 00:00:00'),
  ('1002', '银行存款', 1, 0.2, '2016-02-29 13:45:10'),
  ('100101', '人民币', 2, -0.3, NULL),
  ('ABC01', 'Mixed', 3, 100.25, '2015-12-31 23:59:59'),
  ('abc02', 'lower', 2, NULL, NULL);
CREATE TABLE HDR (HEAD_ID INTEGER, TITLE TEXT);
INSERT INTO HDR VALUES (1, 'one'), (2, 'two'), (3, 'three');
CREATE TABLE LIN (HEAD_ID INTEGER, LINE_NO INTEGER, AMT REAL);
INSERT INTO LIN VALUES (1, 1, 10), (1, 2, 20), (2, 1, 5), (3, 1, 1), (3, 2, 2), (3, 3, 3);
)SQL";

// A ledger file with the tables above; removed with its folder at destruction.
class TempLedger {
 public:
  // If the script fails, the constructor throws and the destructor does not run, so the folder
  // stays behind for inspection.
  TempLedger() : dir_(TempDir()), path_((dir_ / "ledger.db").string()) { WriteSql(path_, kLedgerSql); }
  ~TempLedger() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& path() const { return path_; }
  // The prefix is part of the logon form; the session tests expect the bare path to be refused.
  std::string logon() const { return "sqlite:" + path_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  // Must stay declared before path_, which is computed from it: members are initialised in
  // declaration order.
  std::filesystem::path dir_;
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes unchanged, so two reads can be compared exactly.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace datatest
