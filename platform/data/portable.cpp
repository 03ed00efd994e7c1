/*
 * Scans the tokens of a SQL text once and collects the names of forms that do not run on both
 * databases. Banned words and backticks show in a single token, but an alias written with AS needs
 * context, so a small state machine follows the FROM clause, with one state per open parenthesis.
 * Nothing is parsed in full or run.
 */
#include "platform/data/portable.h"

#include "platform/data/sql_lexer.h"

namespace data {

using sqllex::IEquals;
using sqllex::Kind;
using sqllex::Token;

std::vector<std::string> CheckPortable(std::string_view sql) {
  std::vector<std::string> problems;
  auto add = [&](std::string p) {
    // A form found several times is reported once, at its first place.
    for (auto& q : problems)
      if (q == p) return;
    problems.push_back(std::move(p));
  };

  // Significant tokens only.
  std::vector<Token> toks;
  for (auto& t : sqllex::Tokenize(sql))
    if (t.kind != Kind::Space && t.kind != Kind::Comment) toks.push_back(t);

  // Per parenthesis depth: where a FROM list item stands.
  //   None: not in a FROM clause; ItemStart: a table or sub-query comes next;
  //   AfterItem: the table or sub-query was read, an alias may follow; InFrom: past it.
  enum class From { None, ItemStart, InName, AfterItem, InFrom };
  // The bottom entry stands for the text outside parentheses. A "(" pushes a fresh None, so the AS
  // in CAST(x AS INTEGER) is not taken for a table alias.
  std::vector<From> state(1, From::None);

  auto is_word = [](const Token& t, std::string_view w) {
    return t.kind == Kind::Word && IEquals(t.text, w);
  };

  for (size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    // Refers into the vector, so it must not be used after a push or pop.
    From& st = state.back();
    if (t.kind == Kind::Backtick) {
      add("backtick quotes");
      continue;
    }
    if (t.kind == Kind::Punct && t.text == "(") {
      if (i + 2 < toks.size() && toks[i + 1].text == "+" && toks[i + 2].text == ")") {
        add("(+) outer join");
        i += 2;
        continue;
      }
      state.push_back(From::None);
      continue;
    }
    if (t.kind == Kind::Punct && t.text == ")") {
      // An unmatched ")" leaves the bottom entry, as back() needs a non-empty vector.
      if (state.size() > 1) state.pop_back();
      From& outer = state.back();
      if (outer == From::ItemStart) outer = From::AfterItem;  // a sub-query in FROM
      continue;
    }
    if (t.kind == Kind::Word) {
      static const char* kBanned[][2] = {{"EXCEPT", "EXCEPT"}, {"MINUS", "MINUS"},
                                         {"LIMIT", "LIMIT"},   {"ROWNUM", "ROWNUM"},
                                         {"IFNULL", "IFNULL"}, {"STRFTIME", "strftime"},
                                         {"PRINTF", "printf"}};
      for (auto& b : kBanned)
        if (IEquals(t.text, b[0])) add(b[1]);
      if (is_word(t, "FROM") || is_word(t, "JOIN")) {
        st = From::ItemStart;
        continue;
      }
      // In "FROM emp AS e", emp gives InName and AS is reported. In "SELECT a AS b" the state is
      // None, so a column alias passes.
      if (is_word(t, "AS") && (st == From::AfterItem || st == From::InName)) {
        add("AS before a table alias");
        st = From::InFrom;
        continue;
      }
      static const char* kEnds[] = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT",
                                    "ON",    "USING", "SELECT", "CONNECT", "START"};
      bool ends = false;
      for (auto* e : kEnds) ends = ends || IEquals(t.text, e);
      if (ends) {
        st = From::None;
        continue;
      }
      if (st == From::ItemStart) {
        st = From::InName;
        continue;
      }
      if (st == From::InName) {
        st = From::InFrom;  // the alias (written without AS) or a join keyword
        continue;
      }
      if (st == From::AfterItem) st = From::InFrom;
      continue;
    }
    if (t.kind == Kind::QuotedName) {
      if (st == From::ItemStart) st = From::InName;
      else if (st == From::InName || st == From::AfterItem) st = From::InFrom;
      continue;
    }
    if (t.kind == Kind::Punct && t.text == ".") {
      // "FROM hr.emp e" goes InName at hr, ItemStart at the dot, InName at emp, InFrom at e.
      if (st == From::InName) st = From::ItemStart;  // schema.table: the name goes on
      continue;
    }
    if (t.kind == Kind::Punct && t.text == ",") {
      if (st != From::None) st = From::ItemStart;
      continue;
    }
  }
  return problems;
}

}  // namespace data
