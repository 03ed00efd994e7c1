/*
 * Reads the closing balances back out of a prepared report and computes the ledger's own figure to
 * hold against them. GroupClosings walks the printed pages and turns their texts into numbers
 * through PrintedAmount. LedgerBalance adds up GL_BALANCES rows in a plain loop and takes its sign
 * from a type letter, which a caller can get from AccountType. The two database readers each open
 * their own LedgerDb on `path`, so the functions share no state and can be called in any order.
 */
#include "tests/acctmulticol/closings.h"

#include "tests/acctmulticol/ledger_db.h"

namespace multicol_test {

std::vector<Closing> GroupClosings(const report::PreparedReport& r, const std::string& sum_memo,
                                   const std::string& dir_memo) {
  std::vector<Closing> out;
  for (size_t g = 0; g < r.outline.size(); ++g) {
    const size_t first = static_cast<size_t>(r.outline[g].page);
    // A group ends where the next outline item starts, and the last one at the end of the report:
    // items on pages 0, 2 and 3 of 5 pages give 0-1, 2 and 3-4.
    const size_t end =
        g + 1 < r.outline.size() ? static_cast<size_t>(r.outline[g + 1].page) : r.pages.size();
    Closing c;
    c.first_page = static_cast<int>(first);
    for (size_t p = first; p < end && p < r.pages.size(); ++p)
      for (const auto& o : r.pages[p].objects) {
        // Each later match overwrites the earlier one, so the group's last printed total is what
        // stays.
        if (o.memo_name() == sum_memo) c.balance = PrintedAmount(std::string(o.text()));
        if (o.memo_name() == dir_memo) c.direction = o.text();
      }
    out.push_back(c);
  }
  return out;
}

double PrintedAmount(const std::string& text) {
  std::string digits;
  for (char ch : text)
    if (ch != ',' && ch != ' ') digits += ch;
  // std::stod throws on text without a number, so an all-blank cell has to be caught first.
  return digits.empty() ? 0 : std::stod(digits);
}

double LedgerBalance(const std::string& path, int sob_id, const std::string& period,
                     const std::string& code_prefix, const std::string& project,
                     const std::string& sign_type) {
  LedgerDb db(path);
  double sum = 0;
  db.Each("SELECT CC.SEGMENT3, CC.SEGMENT5, B.BEGIN_BALANCE_DR, B.BEGIN_BALANCE_CR, "
          "B.PERIOD_NET_DR, B.PERIOD_NET_CR, B.PERIOD_NAME "
          "FROM GL_BALANCES B JOIN GL_CODE_COMBINATIONS CC "
          "ON CC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID "
          "WHERE B.SET_OF_BOOKS_ID = " + std::to_string(sob_id) +
              " AND B.ACTUAL_FLAG = 'A' AND B.CURRENCY_CODE = 'CNY' "
              "AND CC.CHART_OF_ACCOUNTS_ID = 50101 AND CC.SEGMENT1 = '0101' "
              "AND CC.SUMMARY_FLAG = 'N'",
          [&](sqlite3_stmt* st) {
            const std::string code = ColumnText(st, 0);
            if (ColumnText(st, 6) != period) return;
            if (code.compare(0, code_prefix.size(), code_prefix) != 0) return;
            // Keeps "1002" (even length) and "90001" (begins with 9), drops "10021".
            if (code.size() % 2 != 0 && code[0] != '9') return;
            if (!project.empty() && ColumnText(st, 1) != project) return;
            // Opening balance plus the period's movement: 100 debit brought forward, 50 debit and
            // 30 credit in the period add 120.
            sum += sqlite3_column_double(st, 2) - sqlite3_column_double(st, 3) +
                   sqlite3_column_double(st, 4) - sqlite3_column_double(st, 5);
          });
  return (sign_type == "A" || sign_type == "E") ? sum : -sum;
}

std::string AccountType(const std::string& path, const std::string& code) {
  LedgerDb db(path);
  std::string type;
  db.Each("SELECT FLEX_VALUE, COMPILED_VALUE_ATTRIBUTES FROM FND_FLEX_VALUES "
          "WHERE FLEX_VALUE_SET_ID = 1003",
          [&](sqlite3_stmt* st) {
            // Segment qualifiers separated by line breaks: the fifth character is the type.
            const std::string cva = ColumnText(st, 1);
            // A value shorter than five characters leaves the type empty, which LedgerBalance then
            // signs like a credit-normal account.
            if (ColumnText(st, 0) == code && cva.size() >= 5) type = cva.substr(4, 1);
          });
  return type;
}

}  // namespace multicol_test
