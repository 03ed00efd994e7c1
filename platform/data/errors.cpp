/*
 * Joins source and database message into one exception text, without the colon when the source is
 * empty.
 */
#include "platform/data/errors.h"

namespace data {

EDatabaseError::EDatabaseError(const std::string& source, const std::string& db_message)
    : rt::Exception(source.empty() ? db_message : source + ": " + db_message),
      source_(source),
      db_message_(db_message) {}

EDatabaseError::~EDatabaseError() = default;

}  // namespace data
