/*
 * Turns .sql text into declarations plus a statement, fills in placeholders, and lists a
 * statement's parameters. ParseSqlFile walks the leading lines one at a time, passes the words of
 * each declaration to ParseType and ParseDefault, and stops at the first line that is neither
 * blank nor a comment. Parameter names are upper-cased both there and in SqlParamNames, so the two
 * lists can be matched by plain comparison. Errors in the header or in a placeholder surface as
 * std::invalid_argument.
 */
#include "platform/data/sqlfile.h"

#include <stdexcept>

#include "platform/data/sql_lexer.h"

namespace data {

namespace {

// Line feeds are not trimmed: ParseSqlFile has already cut them off, and inside a placeholder one
// remains part of the name.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the next blank-separated word.
std::string_view NextWord(std::string_view* rest) {
  *rest = Trim(*rest);
  size_t e = 0;
  while (e < rest->size() && (*rest)[e] != ' ' && (*rest)[e] != '\t') ++e;
  // Empty when no word is left, which the callers test for to report a missing part.
  std::string_view w = rest->substr(0, e);
  *rest = Trim(rest->substr(e));
  return w;
}

FieldType ParseType(std::string_view t, std::string_view line) {
  const std::string u = sqllex::Upper(t);
  if (u == "INTEGER") return FieldType::Integer;
  if (u == "TEXT") return FieldType::Text;
  if (u == "FLOAT") return FieldType::Float;
  if (u == "DATE") return FieldType::Date;
  throw std::invalid_argument("unknown type '" + std::string(t) + "' in header line: " +
                              std::string(line));
}

// Turns the rest of a param line into a typed value. The literal may hold blanks, as in
// '2016-03-01 10:00', because the caller passes everything after the type.
Value ParseDefault(FieldType type, std::string_view lit, std::string_view line) {
  auto bad = [&]() {
    return std::invalid_argument("bad default '" + std::string(lit) +
                                 "' in header line: " + std::string(line));
  };
  if (lit.empty()) throw bad();
  // Only the bare word means NULL; 'null' in quotes goes on as four letters of text.
  if (sqllex::IEquals(lit, "null")) return Value();
  std::string text;
  bool quoted = false;
  if (lit.front() == '\'') {
    // The size test refuses a lone quote, which would otherwise serve as both its own opener and
    // closer.
    if (lit.size() < 2 || lit.back() != '\'') throw bad();
    std::string_view inner = lit.substr(1, lit.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
      // Skips the first quote of a pair so that one is kept: it''s becomes it's. A single quote
      // inside the literal is an error.
      if (inner[i] == '\'') {
        if (i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
        else throw bad();
      }
      text += inner[i];
    }
    quoted = true;
  } else {
    text = std::string(lit);
  }
  // This comes before the type switch, so '' is accepted for integer and float as well, although
  // those refuse any other quoted literal.
  if (text.empty()) return Value();  // '' is NULL, as Oracle reads it
  try {
    switch (type) {
      case FieldType::Integer: {
        if (quoted) throw bad();
        Value v(text);
        double f = v.AsFloat();
        // Refuses a fraction instead of rounding it: 2.5 casts to 2 and differs, while 1e3 gives
        // 1000 and passes.
        if (f != static_cast<double>(static_cast<std::int64_t>(f))) throw bad();
        return Value(v.AsInteger());
      }
      case FieldType::Float:
        if (quoted) throw bad();
        return Value(Value(text).AsFloat());
      case FieldType::Date: {
        DateTime d;
        if (!rt::TryParseDateTime(text, d)) throw bad();
        // Dates are kept as text in the runtime's own form, whichever accepted spelling the header
        // used.
        return Value(d.ToText());
      }
      default:
        return Value(text);
    }
  } catch (const std::invalid_argument&) {
    throw;
  } catch (const std::exception&) {
    // Other standard exceptions are replaced, so the message shows the header line and not just
    // the failed conversion.
    throw bad();
  }
}

}  // namespace

SqlFile ParseSqlFile(std::string_view text) {
  SqlFile out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    const size_t next = eol == std::string_view::npos ? text.size() : eol + 1;
    std::string_view line = Trim(text.substr(pos, next - pos - (eol == std::string_view::npos ? 0 : 1)));
    if (line.empty()) {
      pos = next;
      continue;
    }
    // Leaves pos at the start of this line, so the statement keeps its indentation and any later
    // comments. Text with only a header gives an empty statement.
    if (line.substr(0, 2) != "--") break;
    std::string_view body = Trim(line.substr(2));
    auto starts = [&](std::string_view key) {
      return body.size() >= key.size() && sqllex::IEquals(body.substr(0, key.size()), key);
    };
    if (starts("param:")) {
      std::string_view rest = body.substr(6);
      SqlParamDecl p;
      p.name = sqllex::Upper(NextWord(&rest));
      if (p.name.empty()) throw std::invalid_argument("header line without a name: " + std::string(line));
      std::string_view type = NextWord(&rest);
      if (type.empty()) throw std::invalid_argument("header line without a type: " + std::string(line));
      p.type = ParseType(type, line);
      if (rest.empty()) throw std::invalid_argument("header line without a default: " + std::string(line));
      p.default_value = ParseDefault(p.type, rest, line);
      out.params.push_back(std::move(p));
    } else if (starts("column:")) {
      std::string_view rest = body.substr(7);
      SqlColumnDecl c;
      c.name = std::string(NextWord(&rest));
      std::string_view type = NextWord(&rest);
      // Nothing may follow the type here, unlike a param line, where the rest is the default. The
      // column name keeps its case.
      if (c.name.empty() || type.empty() || !rest.empty())
        throw std::invalid_argument("bad header line: " + std::string(line));
      c.type = ParseType(type, line);
      out.columns.push_back(std::move(c));
    }
    pos = next;
  }
  out.statement = std::string(text.substr(pos));
  return out;
}

// Works on raw text, so placeholders inside literals and comments are replaced too. Names match
// case-sensitively, after blanks around them are trimmed.
std::string ExpandSql(std::string_view text,
                      const std::map<std::string, std::string, std::less<>>& values) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    size_t open = text.find("{{", pos);
    if (open == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    size_t close = text.find("}}", open + 2);
    if (close == std::string_view::npos)
      throw std::invalid_argument("unclosed placeholder at offset " + std::to_string(open));
    std::string_view name = Trim(text.substr(open + 2, close - open - 2));
    auto it = values.find(name);
    if (it == values.end())
      throw std::invalid_argument("unknown placeholder {{" + std::string(name) + "}}");
    out.append(text.substr(pos, open - pos));
    out.append(it->second);
    // Moves past the closing braces in the source; inserted values go only to out and are never
    // scanned. For a{{X}}b, open is 1, close is 4 and copying resumes at 6.
    pos = close + 2;
  }
  return out;
}

std::vector<std::string> SqlParamNames(std::string_view sql) {
  std::vector<std::string> out;
  for (const auto& t : sqllex::Tokenize(sql)) {
    if (t.kind != sqllex::Kind::Param) continue;
    std::string name = sqllex::Upper(t.text.substr(1));
    bool seen = false;
    for (auto& n : out) seen = seen || n == name;
    if (!seen) out.push_back(std::move(name));
  }
  return out;
}

}  // namespace data
