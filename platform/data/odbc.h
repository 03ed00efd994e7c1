#pragma once
// A session's connection through the ODBC driver manager (unixODBC), for the logon text
// "odbc:<connection string>". The driver manager is loaded when the first such session
// connects, so the embedded ledger needs no ODBC on the machine.
//
// The connection is read-only: the access mode is set read-only where the driver takes
// it, and only queries (SELECT ... / WITH ...) and the session script's statements
// (ALTER SESSION ..., COMMIT) are sent. The connection string may hold a password: it
// never appears in a message, and a driver message that echoes a password is masked.
//
// A statement is long work (see statement_progress.h): the driver's calls run on the
// connection's statement thread while the caller shows "正在查询…" once it has lasted
// half a second; a cancel stops the statement with SQLCancel and raises rt::EAbort. A
// driver that ignores SQLCancel still stops at its next block of rows, or at the query
// timeout. SQLCancel returns at once unless the driver manager serialises every call of
// the environment (unixODBC's Threading = 3 for the driver); then the cancel waits for
// the driver's call to end.
//
// Two dialects: a production server (Oracle) gets every text verbatim; the SQLite ODBC
// driver (used to test this path on the embedded ledger) gets the texts with the same
// rewrite as the embedded session, and the session statements without effect.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/data/value.h"

namespace data {

struct OdbcTimeouts {
  int login_seconds = 15;   // 0: the driver's own
  int query_seconds = 600;  // 0: none
};

class OdbcConnection {
 public:
  // Connects; raises EDatabaseError (source "Session") with the driver's message.
  OdbcConnection(const std::string& connection_string, const OdbcTimeouts& timeouts);
  ~OdbcConnection();
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  // True when the server is SQLite (the test dialect).
  bool SqliteDialect() const { return sqlite_; }

  // Runs one statement with its positional parameters (already in marker order) and
  // returns the result; `source` names the query in errors. `decls` are the column
  // types the query declares (they win over what the driver reports). Raises
  // rt::EAbort, keeping nothing, when the user cancelled.
  void Run(const std::string& source, std::string_view sql, const std::vector<Value>& params,
           const std::vector<ColumnInfo>& decls, std::vector<ColumnInfo>* cols,
           std::vector<Value>* cells);

 private:
  // One run; with `blocks`, rows come a block at a time. False (and nothing kept) when a
  // text was longer than a block's cell.
  bool RunOnce(const std::string& source, std::string_view sql, const std::vector<Value>& params,
               const std::vector<ColumnInfo>& decls, std::vector<ColumnInfo>* cols,
               std::vector<Value>* cells, bool blocks);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool sqlite_ = false;
};

// The text with each :NAME parameter replaced by '?', and the names in marker order.
// Literals, quoted names and comments are left alone.
std::string PositionalMarkers(std::string_view sql, std::vector<std::string>* names);

// The message with every password of the connection string (PWD=, PASSWORD=) and the
// string itself replaced by "***".
std::string MaskSecrets(std::string message, std::string_view connection_string);

// The timeouts from the environment (NRV_ODBC_LOGIN_TIMEOUT, NRV_ODBC_QUERY_TIMEOUT,
// whole seconds), else the defaults.
OdbcTimeouts OdbcTimeoutsFromEnvironment();

}  // namespace data
