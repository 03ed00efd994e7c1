#include "tests/acctmulticol/closings.h"

#include <sqlite3.h>

#include <stdexcept>

namespace multicol_test {
namespace {

struct Db {
  sqlite3* db = nullptr;
  explicit Db(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
  }
  ~Db() { sqlite3_close(db); }
};

std::string Text(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

}  // namespace

std::vector<Closing> GroupClosings(const report::PreparedReport& r, const std::string& sum_memo,
                                   const std::string& dir_memo) {
  std::vector<Closing> out;
  for (size_t g = 0; g < r.outline.size(); ++g) {
    const size_t first = static_cast<size_t>(r.outline[g].page);
    const size_t end =
        g + 1 < r.outline.size() ? static_cast<size_t>(r.outline[g + 1].page) : r.pages.size();
    Closing c;
    c.first_page = static_cast<int>(first);
    for (size_t p = first; p < end && p < r.pages.size(); ++p)
      for (const auto& o : r.pages[p].objects) {
        if (o.memo_name == sum_memo) c.balance = PrintedAmount(o.text);
        if (o.memo_name == dir_memo) c.direction = o.text;
      }
    out.push_back(c);
  }
  return out;
}

double PrintedAmount(const std::string& text) {
  std::string digits;
  for (char ch : text)
    if (ch != ',' && ch != ' ') digits += ch;
  return digits.empty() ? 0 : std::stod(digits);
}

double LedgerBalance(const std::string& path, int sob_id, const std::string& period,
                     const std::string& code_prefix, const std::string& project,
                     const std::string& sign_type) {
  Db db(path);
  sqlite3_stmt* st = nullptr;
  const std::string sql =
      "SELECT CC.SEGMENT3, CC.SEGMENT5, B.BEGIN_BALANCE_DR, B.BEGIN_BALANCE_CR, "
      "B.PERIOD_NET_DR, B.PERIOD_NET_CR "
      "FROM GL_BALANCES B JOIN GL_CODE_COMBINATIONS CC "
      "ON CC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID "
      "WHERE B.SET_OF_BOOKS_ID = ? AND B.PERIOD_NAME = ? AND B.ACTUAL_FLAG = 'A' "
      "AND B.CURRENCY_CODE = 'CNY' AND CC.CHART_OF_ACCOUNTS_ID = 50101 "
      "AND CC.SEGMENT1 = '0101' AND CC.SUMMARY_FLAG = 'N'";
  if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db.db));
  sqlite3_bind_int(st, 1, sob_id);
  sqlite3_bind_text(st, 2, period.c_str(), -1, SQLITE_TRANSIENT);
  double sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string code = Text(st, 0);
    if (code.compare(0, code_prefix.size(), code_prefix) != 0) continue;
    if (code.size() % 2 != 0 && code[0] != '9') continue;
    if (!project.empty() && Text(st, 1) != project) continue;
    sum += sqlite3_column_double(st, 2) - sqlite3_column_double(st, 3) +
           sqlite3_column_double(st, 4) - sqlite3_column_double(st, 5);
  }
  sqlite3_finalize(st);
  return (sign_type == "A" || sign_type == "E") ? sum : -sum;
}

std::string AccountType(const std::string& path, const std::string& code) {
  Db db(path);
  sqlite3_stmt* st = nullptr;
  const char* sql =
      "SELECT COMPILED_VALUE_ATTRIBUTES FROM FND_FLEX_VALUES "
      "WHERE FLEX_VALUE_SET_ID = 1003 AND FLEX_VALUE = ?";
  if (sqlite3_prepare_v2(db.db, sql, -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db.db));
  sqlite3_bind_text(st, 1, code.c_str(), -1, SQLITE_TRANSIENT);
  std::string type;
  if (sqlite3_step(st) == SQLITE_ROW) {
    const std::string cva = Text(st, 0);
    // Segment qualifiers separated by line breaks: the fifth character is the type.
    if (cva.size() >= 5) type = cva.substr(4, 1);
  }
  sqlite3_finalize(st);
  return type;
}

}  // namespace multicol_test
