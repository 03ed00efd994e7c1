#pragma once
// Checks that a SQL text keeps to the forms both Oracle and the embedded database
// run. Each problem is one line of text naming the form found. String literals,
// quoted names and comments are skipped.
#include "platform/runtime/api.h"
#include <string>
#include <string_view>
#include <vector>

namespace data {

// Problems: "(+)" outer joins, AS before a table alias, EXCEPT, MINUS, LIMIT,
// ROWNUM, IFNULL, strftime, printf, backticks. Empty when the text is portable.
NRV_API std::vector<std::string> CheckPortable(std::string_view sql);

}  // namespace data
