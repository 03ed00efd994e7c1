#include "platform/data/session.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data/errors.h"
#include "platform/data/odbc.h"
#include "platform/data/oracle.h"
#include "platform/data/sql_lexer.h"

namespace data {

namespace {

constexpr const char* kSource = "Session";
constexpr std::string_view kPrefix = "sqlite:";
constexpr std::string_view kOdbcPrefix = "odbc:";
// How long a statement waits for a writer's lock before it fails.
constexpr int kBusyTimeoutMs = 200;

// The schema names the queries put before table names; each is the ledger again.
const char* const kSchemas[] = {"HR", "APPS", "GL", "AP", "PO", "PA", "FND"};

// A file: URI for the path, so it can be opened and attached read-only.
std::string FileUri(const std::string& path) {
  std::string abs = path;
  if (!abs.empty() && abs[0] != '/') {
    if (char* cwd = realpath(".", nullptr)) {
      abs = std::string(cwd) + "/" + abs;
      std::free(cwd);
    }
  }
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : abs) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?mode=ro";
}

// Denies what a query through a read-only session has no business doing once the
// session is set up: attaching other files, detaching the schemas, pragmas.
int Authorizer(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:
      return SQLITE_DENY;
    default:
      return SQLITE_OK;
  }
}

}  // namespace

Session::Session() = default;

Session::~Session() { Disconnect(); }

namespace {

bool HasPrefix(const std::string& text, std::string_view prefix) {
  return text.size() > prefix.size() && sqllex::IEquals(std::string_view(text).substr(0, prefix.size()), prefix);
}

}  // namespace

void Session::SetConnectString(std::string text) {
  if (Connected()) Disconnect();
  connect_string_ = std::move(text);
}

void Session::Connect() {
  if (Connected()) return;
  // Only "sqlite:<path>" and "odbc:<connection string>" are understood; the text itself
  // never goes into a message.
  if (HasPrefix(connect_string_, kOdbcPrefix)) {
    odbc_ = std::make_unique<OdbcConnection>(connect_string_.substr(kOdbcPrefix.size()),
                                             OdbcTimeoutsFromEnvironment());
    return;
  }
  if (!HasPrefix(connect_string_, kPrefix))
    throw EDatabaseError(kSource,
                         "unsupported logon text (expected sqlite:<ledger file> or odbc:<connection string>)");
  const std::string path = connect_string_.substr(kPrefix.size());
  struct stat sb {};
  if (stat(path.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode))
    throw EDatabaseError(kSource, "ledger file not found");

  const std::string uri = FileUri(path);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  auto fail = [&](const std::string& msg) {
    sqlite3_close_v2(db);
    throw EDatabaseError(kSource, msg);
  };
  if (rc != SQLITE_OK) fail(db ? sqlite3_errmsg(db) : "cannot open the ledger");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  auto exec = [&](const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : sqlite3_errmsg(db);
      sqlite3_free(err);
      fail(msg);
    }
  };
  // Oracle compares LIKE patterns case-sensitively; no statement may change data.
  exec("PRAGMA case_sensitive_like = ON");
  // Oracle's one-row table, for SELECT ... FROM DUAL (a ledger's own DUAL reads the same).
  exec("CREATE TEMP VIEW DUAL AS SELECT 'X' AS DUMMY");
  exec("PRAGMA query_only = ON");

  // A ledger has the set-of-books table; this read also meets a writer's lock.
  {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db,
                            "SELECT count(*) FROM main.sqlite_master WHERE type IN ('table', 'view') "
                            "AND upper(name) = 'GL_SETS_OF_BOOKS'",
                            -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
    std::string msg = rc == SQLITE_ROW ? "the file is not a ledger (no GL_SETS_OF_BOOKS)" : sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (!ok) fail(msg);
  }

  for (const char* schema : kSchemas) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("ATTACH DATABASE ?1 AS ") + schema;
    rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(st, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
      rc = sqlite3_step(st);
    }
    std::string msg = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail(msg);
  }

  try {
    RegisterOracleFunctions(db);
  } catch (const std::exception& e) {
    fail(e.what());
  }
  sqlite3_set_authorizer(db, Authorizer, nullptr);
  db_ = db;
  path_ = path;
}

void Session::Disconnect() {
  odbc_.reset();
  if (!db_) return;
  sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

}  // namespace data
