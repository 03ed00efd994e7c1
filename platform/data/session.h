#pragma once
// A database session. The connect string is the host's logon text; the only form
// understood is "sqlite:<path>", which opens an existing ledger file read-only
// (never creating one). Any other text is refused and never tried as a file name.
// The connect string may hold a password: it is never logged, shown or put into an
// error message.
#include "platform/runtime/api.h"
#include <string>

struct sqlite3;

namespace data {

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
  bool Connected() const { return db_ != nullptr; }
  void SetConnected(bool on) { on ? Connect() : Disconnect(); }

  // The open connection (nullptr when disconnected); for the query layer.
  sqlite3* Handle() const { return db_; }
  // Path of the open ledger file ('' when disconnected).
  const std::string& DatabasePath() const { return path_; }

 private:
  std::string connect_string_;
  std::string path_;
  sqlite3* db_ = nullptr;
};

}  // namespace data
