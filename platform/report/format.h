#pragma once
// Display formats of memos: how an expression's value turns into the printed text.
#include <string>
#include <string_view>

#include "platform/report/value.h"
#include "platform/runtime/api.h"

namespace report {

// Formats a value with a memo's display format:
//   "%2.2n"            number with thousands separators and two decimals ("-1,234.50")
//   "#,##0.00", "0.00" numeric picture formats (as FormatFloat)
//   "yyyy年mm月dd日"     date formats (as FormatDateTime); a text date is read first
//   ""                 the value's plain text (a number in its shortest form)
// With hide_zeros, a number that rounds to 0.00 prints as "". Values that do not fit the
// format (a text under a numeric format) print as their plain text.
NRV_API std::string FormatValue(const Value& v, std::string_view display_format, bool hide_zeros);

// True when the format is a date format rather than a numeric one.
NRV_API bool IsDateFormat(std::string_view display_format);

// Today's date from the runtime clock, as the engine prints [Date] ("yyyy-mm-dd").
NRV_API Value Today();

}  // namespace report
