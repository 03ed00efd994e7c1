#pragma once
// A database session. The connect string is the host's logon text, of two forms:
// "sqlite:<path>" opens an existing ledger file read-only (never creating one);
// "odbc:<connection string>" connects through the ODBC driver manager, read-only (see
// odbc.h). Any other text is refused and never tried as a file name. The connect
// string may hold a password: it is never logged, shown or put into an error message.
#include "platform/runtime/api.h"
#include <memory>
#include <string>

struct sqlite3;

namespace data {

class OdbcConnection;

class NRV_API Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void SetConnectString(std::string text);
  const std::string& ConnectString() const { return connect_string_; }

  // Opens the ledger. Raises EDatabaseError (source "Session") on an unknown logon
  // form, a missing file, a file that is not a ledger, or a ledger locked by a
  // writer; nothing is created and nothing stays open then. Connecting a connected
  // session does nothing.
  void Connect();
  void Disconnect();
  bool Connected() const { return db_ != nullptr || odbc_ != nullptr; }
  void SetConnected(bool on) { on ? Connect() : Disconnect(); }

  // The open embedded connection (nullptr when disconnected or on ODBC); for the query
  // layer.
  sqlite3* Handle() const { return db_; }
  // The open ODBC connection (nullptr when disconnected or embedded).
  OdbcConnection* Odbc() const { return odbc_.get(); }
  // Path of the open ledger file ('' when disconnected).
  const std::string& DatabasePath() const { return path_; }

 private:
  std::string connect_string_;
  std::string path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<OdbcConnection> odbc_;
};

}  // namespace data
