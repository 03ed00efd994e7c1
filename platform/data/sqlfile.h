#pragma once
// The .sql file format: header comment lines, then one statement.
//   -- param: NAME TYPE DEFAULT    TYPE integer|text|float|date; DEFAULT a literal,
//                                  null, or '' (text; binds as NULL)
//   -- column: NAME TYPE           a result column's type where SQLite cannot know it
// Other comment lines of the header are dropped with it. Text literals in the
// header use single quotes ('03-2016', 'it''s').
// {{NAME}} placeholders are expanded from constants by ExpandSql.
#include "platform/runtime/api.h"
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/value.h"

namespace data {

struct SqlParamDecl {
  std::string name;
  FieldType type = FieldType::Text;
  Value default_value;  // NULL when the default is null or ''
};

struct SqlColumnDecl {
  std::string name;
  FieldType type = FieldType::Unknown;
};

struct SqlFile {
  std::vector<SqlParamDecl> params;
  std::vector<SqlColumnDecl> columns;
  std::string statement;  // the text after the header (header lines removed)
};

// Parses a .sql file's text. A malformed header line raises std::invalid_argument
// naming the line.
NRV_API SqlFile ParseSqlFile(std::string_view text);

// Replaces every {{NAME}} with values.at(NAME). An unknown name, or an unclosed
// "{{", raises std::invalid_argument; nothing is left unexpanded. Expansion is not
// recursive: a value is inserted as it stands.
NRV_API std::string ExpandSql(std::string_view text,
                      const std::map<std::string, std::string, std::less<>>& values);

// The :NAME parameters of a statement, in order of first occurrence, upper-cased
// (Oracle binds names ignoring case). Literals, quoted names, comments and "::"
// are skipped.
NRV_API std::vector<std::string> SqlParamNames(std::string_view sql);

}  // namespace data
