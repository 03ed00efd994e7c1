#include "platform/report/format.h"

namespace report {

std::string FormatValue(const Value& v, std::string_view, bool) { return v.AsString(); }
bool IsDateFormat(std::string_view) { return false; }
Value Today() { return Value(); }

}  // namespace report
