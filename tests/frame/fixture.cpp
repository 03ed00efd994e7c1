/*
 * Builds a throwaway SQLite ledger on disk and fills it through small helpers that compose INSERT
 * statements. The constructor makes a private folder and runs the schema, and the destructor
 * removes both file and folder. Everything goes through Exec, which opens and closes its own
 * connection, so a session on the same path sees the rows once the call returns. A start-up
 * scenario needs AddUserContext, AddChart, AddSetOfBooks and GrantSetOfBooks with matching ids.
 */
#include "tests/frame/fixture.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace frametest {
namespace {

// The ledger schema, read from the source tree.
std::string Schema() {
  // NRV_SOURCE_DIR is fixed at build time but the file is read at run time, so the tests need the
  // source tree to be present and use its current schema.
  std::ifstream in(std::string(NRV_SOURCE_DIR) + "/ledger/schema.sql");
  if (!in) throw std::runtime_error("cannot read ledger/schema.sql");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

LedgerFixture::LedgerFixture() {
  // A writable array and not a literal, because mkdtemp replaces the X characters in place.
  char tmpl[] = "/tmp/nrv_frame_fixture_XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) throw std::runtime_error("cannot create a temporary folder");
  dir_ = dir;
  path_ = dir_ + "/ledger.db";
  Exec(Schema());
}

LedgerFixture::~LedgerFixture() {
  // The file has to go first, since rmdir removes only an empty folder.
  std::remove(path_.c_str());
  rmdir(dir_.c_str());
}

void LedgerFixture::Exec(const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path_.c_str(), &db) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, so it is closed on this path too.
    sqlite3_close(db);
    throw std::runtime_error("cannot open the fixture ledger");
  }
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // The text is copied before sqlite3_free releases it; err stays null when the statements
  // succeed.
  std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("fixture: " + message);
}

// Profile option 1001 of application 101, inserted here, is the one that the rows of
// GrantSetOfBooks refer to.
void LedgerFixture::AddUserContext(const std::string& unit) {
  Exec("INSERT INTO HR_ALL_ORGANIZATION_UNITS (ORGANIZATION_ID, NAME, ATTRIBUTE1) VALUES "
       "(81, '某研究所', '" + unit + "');"
       "INSERT INTO FND_RESPONSIBILITY (APPLICATION_ID, RESPONSIBILITY_ID, RESPONSIBILITY_NAME)"
       " VALUES (101, 50001, '总账会计');"
       "INSERT INTO FND_PROFILE_OPTIONS (APPLICATION_ID, PROFILE_OPTION_ID, PROFILE_OPTION_NAME)"
       " VALUES (101, 1001, 'GL_SET_OF_BKS_ID');");
}

void LedgerFixture::GrantSetOfBooks(int resp, int sob_id, int level_id, int resp_app) {
  // The application of the responsibility is stored only at level 10003; at other levels the
  // column is NULL and resp_app is ignored.
  Exec("INSERT INTO FND_PROFILE_OPTION_VALUES (APPLICATION_ID, PROFILE_OPTION_ID, LEVEL_ID,"
       " LEVEL_VALUE, LEVEL_VALUE_APPLICATION_ID, PROFILE_OPTION_VALUE) VALUES (101, 1001, " +
       std::to_string(level_id) + ", " + std::to_string(resp) + ", " +
       (level_id == 10003 ? std::to_string(resp_app) : std::string("NULL")) + ", '" + std::to_string(sob_id) + "');");
}

std::string LedgerFixture::Segment(int chart_id, const std::string& column, int value_set) {
  return "INSERT INTO FND_ID_FLEX_SEGMENTS (APPLICATION_ID, ID_FLEX_CODE, ID_FLEX_NUM,"
         " APPLICATION_COLUMN_NAME, FLEX_VALUE_SET_ID) VALUES (101, 'GL#', " +
         std::to_string(chart_id) + ", '" + column + "', " + std::to_string(value_set) + ");";
}

void LedgerFixture::AddChart(int chart_id, const std::string& structure,
                             const std::string& unit, int coa_id,
                             const std::string& proj_column, int proj_id) {
  const std::string chart = std::to_string(chart_id);
  // The unit value set id comes from the chart id: chart 1 gets 11 and chart 12 gets 121. The
  // account set coa_id must be a different number.
  const std::string ins_set = std::to_string(chart_id * 10 + 1);
  std::string sql =
      "INSERT INTO FND_ID_FLEX_STRUCTURES (APPLICATION_ID, ID_FLEX_CODE, ID_FLEX_NUM,"
      " ID_FLEX_STRUCTURE_CODE) VALUES (101, 'GL#', " + chart + ", '" + structure + "');"
      "INSERT INTO FND_FLEX_VALUE_SETS (FLEX_VALUE_SET_ID, FLEX_VALUE_SET_NAME) VALUES (" +
      ins_set + ", '" + structure + "_INS');"
      "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG,"
      " SUMMARY_FLAG) VALUES (" + ins_set + ", '" + unit + "', '单位" + unit + "', 'Y', 'N');" +
      Segment(chart_id, "SEGMENT3", coa_id);
  // Segment only returns text, so the optional project segment joins the same script and Exec runs
  // it all in one go.
  if (!proj_column.empty())
    sql += Segment(chart_id, proj_column, proj_id);
  Exec(sql);
}

void LedgerFixture::AddSetOfBooks(int sob_id, const std::string& name, int chart_id) {
  Exec("INSERT INTO GL_SETS_OF_BOOKS (SET_OF_BOOKS_ID, NAME, CHART_OF_ACCOUNTS_ID, CURRENCY_CODE,"
       " LATEST_OPENED_PERIOD_NAME) VALUES (" + std::to_string(sob_id) + ", '" + name + "', " +
       std::to_string(chart_id) + ", 'CNY', '12-2016');");
}

}  // namespace frametest
