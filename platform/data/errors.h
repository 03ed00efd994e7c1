#pragma once
// Database errors. A failed statement raises EDatabaseError naming the query (or
// script) and giving the database's own message; the logon text never appears.
#include "platform/runtime/api.h"
#include <string>

#include "platform/runtime/exceptions.h"

namespace data {

class NRV_API EDatabaseError : public rt::Exception {
 public:
  // The message reads "<source>: <database message>".
  EDatabaseError(const std::string& source, const std::string& db_message);
  ~EDatabaseError() override;
  const std::string& Source() const { return source_; }
  const std::string& DbMessage() const { return db_message_; }

 private:
  std::string source_;
  std::string db_message_;
};

}  // namespace data
