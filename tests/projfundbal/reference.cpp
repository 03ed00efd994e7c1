/*
 * Each public function opens the ledger at the given path and calls Load, which reads tables into
 * a Ledger of plain vectors and maps that are then joined in loops. For the funds table, Projects
 * gives the rows and their order, Groups the project groups, and Amounts the sums per project
 * code. ReferenceFunds ties at most one task to each project code, builds the range text from it,
 * and last drops rows outside the range or without amounts. Nothing is kept between calls. Dates
 * and codes are compared as text, so dates must be in year-first form.
 */
#include "tests/projfundbal/reference.h"
#include "tests/support/ledger_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace projfundbal_test {
namespace {

using Db = testsupport::LedgerDb;

// sqlite3 returns a null pointer for SQL NULL, and a std::string may not be built from one. NULL
// and '' both come out as "", which is what Nvl relies on.
std::string Text(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
// NULL reads as 0.0, so an empty debit or credit adds nothing to a sum.
double Real(sqlite3_stmt* st, int i) { return sqlite3_column_double(st, i); }
// NULL reads as 0 here; a column where 0 and NULL differ needs its own IS NULL test in the query,
// as the hierarchy level has in Load.
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }

// Oracle's NVL over texts where NULL reads as ''.
std::string Nvl(const std::string& a, const std::string& b) { return a.empty() ? b : a; }

struct Value {
  long long set = 0;
  std::string code, desc, summary, enabled;
  // -1 stands for a NULL level, so that it is not mistaken for a level 0.
  long long hier = -1;
};

// A task row already joined to its project and people: project_type comes from the project,
// manager from the person rows, and service is the code later matched against the service type
// lookups.
struct Task {
  long long id = 0;
  std::string number, name, manager, project_type, service;
};

// Filled once by Load and read-only afterwards. Code combinations, balances and journals are not
// held here; Projects and Amounts read those from the database themselves.
struct Ledger {
  std::vector<Value> values;
  std::vector<Task> tasks;  // tasks of enabled, non-summary, non-template projects whose
                            // number begins with the project's, in id order; the manager
                            // is the current person's name, else ''
  std::set<long long> group_levels;     // HIERARCHY_IDs named 课题组
  // Both ends belong to the range and are compared as text. The set must be tested too, since the
  // same code can occur in several value sets.
  struct Range { long long set; std::string parent, low, high; };
  std::vector<Range> ranges;
  struct Lookup { std::string code, meaning, start, end; };
  std::vector<Lookup> service_types;  // 'SERVICE TYPE', session language
  std::map<std::string, std::string> value_set_names;  // id text -> name
};

// The moment passed in affects only which person rows count for a task's manager; the other parts
// of the result do not depend on it.
Ledger Load(Db& db, const std::string& now) {
  Ledger g;
  // Midnight of the given day: '2016-05-03 14:20:00' becomes '2016-05-03 00:00:00'. An end date
  // stored at midnight therefore still covers its whole last day.
  const std::string today = now.substr(0, 10) + " 00:00:00";
  db.Each("SELECT FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, SUMMARY_FLAG, ENABLED_FLAG, "
          "STRUCTURED_HIERARCHY_LEVEL, STRUCTURED_HIERARCHY_LEVEL IS NULL FROM FND_FLEX_VALUES",
          [&](sqlite3_stmt* st) {
            // Column 6 is the IS NULL test as 1 or 0, and it decides whether column 5 is a real
            // level.
            Value v{Int(st, 0), Text(st, 1), Text(st, 2), Text(st, 3), Text(st, 4),
                    Int(st, 6) ? -1 : Int(st, 5)};
            g.values.push_back(v);
          });
  db.Each("SELECT HIERARCHY_ID FROM FND_FLEX_HIERARCHIES WHERE HIERARCHY_NAME = '课题组'",
          [&](sqlite3_stmt* st) { g.group_levels.insert(Int(st, 0)); });
  db.Each("SELECT FLEX_VALUE_SET_ID, PARENT_FLEX_VALUE, CHILD_FLEX_VALUE_LOW, "
          "CHILD_FLEX_VALUE_HIGH FROM FND_FLEX_VALUE_NORM_HIERARCHY",
          [&](sqlite3_stmt* st) {
            g.ranges.push_back({Int(st, 0), Text(st, 1), Text(st, 2), Text(st, 3)});
          });
  db.Each("SELECT LOOKUP_CODE, MEANING, START_DATE_ACTIVE, END_DATE_ACTIVE FROM "
          "FND_LOOKUP_VALUES WHERE LOOKUP_TYPE = 'SERVICE TYPE' AND LANGUAGE = 'ZHS'",
          [&](sqlite3_stmt* st) {
            g.service_types.push_back({Text(st, 0), Text(st, 1), Text(st, 2), Text(st, 3)});
          });
  // Projects and people are read before the tasks, because the task callback joins against both
  // lists in memory.
  struct Project { long long id; std::string number, type, enabled, summary, templ; };
  std::vector<Project> projects;
  db.Each("SELECT PROJECT_ID, SEGMENT1, PROJECT_TYPE, ENABLED_FLAG, SUMMARY_FLAG, "
          "TEMPLATE_FLAG FROM PA_PROJECTS_ALL",
          [&](sqlite3_stmt* st) {
            projects.push_back({Int(st, 0), Text(st, 1), Text(st, 2), Text(st, 3), Text(st, 4),
                                Text(st, 5)});
          });
  struct Person { long long id; std::string start, end, last; };
  std::vector<Person> people;
  db.Each("SELECT PERSON_ID, EFFECTIVE_START_DATE, EFFECTIVE_END_DATE, LAST_NAME FROM "
          "PER_ALL_PEOPLE_F",
          [&](sqlite3_stmt* st) {
            people.push_back({Int(st, 0), Text(st, 1), Text(st, 2), Text(st, 3)});
          });
  db.Each("SELECT PROJECT_ID, TASK_NUMBER, TASK_NAME, TASK_MANAGER_PERSON_ID, "
          "SERVICE_TYPE_CODE, TASK_ID FROM PA_TASKS ORDER BY TASK_ID",
          [&](sqlite3_stmt* st) {
            const long long pid = Int(st, 0);
            const std::string number = Text(st, 1);
            for (const Project& p : projects) {
              if (p.id != pid || p.enabled != "Y" || p.summary != "N" || p.templ != "N") continue;
              // An empty project number would be a prefix of every task number, so it is refused
              // first. Project '12345678' accepts tasks '12345678' and '1234567801' but not
              // '1234', because the shorter text does not compare equal.
              if (p.number.empty() || number.compare(0, p.number.size(), p.number) != 0)
                continue;
              Task t{Int(st, 5), number, Text(st, 2), "", p.type, Text(st, 4)};
              for (const Person& pe : people) {
                if (pe.id != Int(st, 3) || pe.start.empty() || pe.end.empty()) continue;
                if (pe.start > today || pe.end < today) continue;
                // A person can have several dated rows. Taking the greatest name among those valid
                // today keeps one task row instead of one per person row; with no valid row the
                // manager stays ''.
                t.manager = std::max(t.manager, pe.last);
              }
              g.tasks.push_back(t);
            }
          });
  db.Each("SELECT FLEX_VALUE_SET_ID, FLEX_VALUE_SET_NAME FROM FND_FLEX_VALUE_SETS",
          [&](sqlite3_stmt* st) { g.value_set_names[std::to_string(Int(st, 0))] = Text(st, 1); });
  return g;
}

bool Active(const Ledger::Lookup& l, const std::string& now) {
  const std::string today = now.substr(0, 10) + " 00:00:00";
  // The start is held against the exact moment and the end against midnight, so a lookup ending
  // today is still active. A missing start means not active, while a missing end means open-ended.
  return !l.start.empty() && l.start <= now && (l.end.empty() || l.end >= today);
}

// The enabled summary values of the project value set on the 课题组 level that parent a
// hierarchy row, distinct.
std::vector<Item> Groups(const Ledger& g, int proj_id) {
  // The set removes duplicates and also puts the groups in code order, which the fallback search
  // in ReferenceFunds needs.
  std::set<std::pair<std::string, std::string>> out;
  for (const Value& v : g.values) {
    if (v.set != proj_id || v.summary != "Y" || v.enabled != "Y") continue;
    if (!g.group_levels.count(v.hier)) continue;
    bool parent = false;
    for (const auto& r : g.ranges) parent = parent || (r.set == proj_id && r.parent == v.code);
    if (parent) out.insert({v.code, v.desc});
  }
  std::vector<Item> items;
  for (const auto& [c, n] : out) items.push_back({c, n});
  return items;
}

// Lists the non-summary project values that occur in at least one non-summary account combination
// of this chart and unit. The value's enabled flag is not tested, so a disabled project with
// postings stays listed.
std::vector<Item> Projects(Db& db, const Ledger& g, int acct_id, const std::string& ins,
                           int proj_id) {
  std::set<std::string> used;
  db.Each("SELECT CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT5, SUMMARY_FLAG FROM "
          "GL_CODE_COMBINATIONS",
          [&](sqlite3_stmt* st) {
            if (Int(st, 0) == acct_id && Text(st, 1) == ins && Text(st, 3) == "N")
              used.insert(Text(st, 2));
          });
  std::vector<Item> items;
  for (const Value& v : g.values)
    if (v.set == proj_id && v.summary == "N" && used.count(v.code)) items.push_back({v.code, v.desc});
  // This order by code text is also the row order of the funds table.
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.code < b.code; });
  return items;
}

// An empty bound matches nothing; it does not mean an open end. Since texts are compared, '01-abc'
// lies above an upper bound of '01', so a bound must carry the full code and name to include its
// own entry.
bool Within(const std::string& x, const std::string& lo, const std::string& hi) {
  return !lo.empty() && !hi.empty() && lo <= x && x <= hi;
}

// Per project code: the six sums.
struct Sums {
  double ncjy = 0, bnhtk = 0, bnsr = 0, bnzc = 0, jkwbx = 0;
};

// Project codes that no balance or journal row reaches are missing from the result, and the caller
// reads them as zeros.
std::map<std::string, Sums> Amounts(Db& db, const Ledger& g, const Request& r,
                                    const Rules& rules) {
  struct Combo { std::string proj, acct; };
  std::map<long long, Combo> cc;
  db.Each("SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT3, SEGMENT5, "
          "SUMMARY_FLAG FROM GL_CODE_COMBINATIONS",
          [&](sqlite3_stmt* st) {
            // The same filter as in Projects, so amounts are gathered for the same combinations
            // that put a project on the list.
            if (Int(st, 1) == r.acct_id && Text(st, 2) == r.ins_code && Text(st, 5) == "N")
              cc[Int(st, 0)] = {Text(st, 4), Text(st, 3)};
          });
  // The parents an account lies under, each once however many of its ranges hold it.
  std::map<std::string, std::set<std::string>> memo;
  // Returns a reference into memo, which stays valid while later accounts are added because
  // std::map does not move its elements.
  auto parents = [&](const std::string& acct) -> const std::set<std::string>& {
    auto found = memo.find(acct);
    if (found != memo.end()) return found->second;
    std::set<std::string>& out = memo[acct];
    // Only ranges holding the account itself count; a parent's own parents are not followed. As
    // text, '500101' lies between '5001' and '5002'.
    for (const auto& rg : g.ranges)
      if (rg.set == r.coa_id && rg.low <= acct && acct <= rg.high) out.insert(rg.parent);
    return out;
  };
  std::map<std::string, Sums> sums;
  // For year '2016' and month '05' these are '01-2016' and '05-2016', the periods whose opening
  // balances are read below.
  const std::string p0 = "01-" + r.year, p1 = r.month + "-" + r.year;
  const std::string m = p1.substr(0, 2);
  db.Each("SELECT SET_OF_BOOKS_ID, ACTUAL_FLAG, CURRENCY_CODE, PERIOD_NAME, "
          "CODE_COMBINATION_ID, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR FROM GL_BALANCES",
          [&](sqlite3_stmt* st) {
            if (Int(st, 0) != r.sob_id || Text(st, 1) != "A" || Text(st, 2) != "CNY") return;
            auto it = cc.find(Int(st, 4));
            if (it == cc.end()) return;
            const std::string period = Text(st, 3);
            const double dr = Real(st, 5), cr = Real(st, 6);
            const std::set<std::string>& under = parents(it->second.acct);
            Sums& s = sums[it->second.proj];
            // The carried-over funds: an account under either parent, once.
            if (period == p0 && (under.count("9700106") || under.count("9700104")))
              s.ncjy += cr - dr;
            // Debit less credit, the reverse of ncjy. This is a separate test because for month
            // '01' both periods are the same and one row may have to serve both sums.
            if (period == p1 && under.count("9700103")) s.jkwbx += dr - cr;
          });
  // Journal lines are matched by header id, so the ids of the headers flagged 'A' must be known
  // before the lines are read.
  std::set<long long> actual_headers;
  db.Each("SELECT JE_HEADER_ID, ACTUAL_FLAG FROM GL_JE_HEADERS", [&](sqlite3_stmt* st) {
    if (Text(st, 1) == "A") actual_headers.insert(Int(st, 0));
  });
  db.Each("SELECT SET_OF_BOOKS_ID, PERIOD_NAME, STATUS, CODE_COMBINATION_ID, JE_HEADER_ID, "
          "ACCOUNTED_DR, ACCOUNTED_CR FROM GL_JE_LINES",
          [&](sqlite3_stmt* st) {
            if (Int(st, 0) != r.sob_id) return;
            const std::string period = Text(st, 1);
            // Periods read 'MM-YYYY', so the year starts at position 3. The length test comes
            // first because substr throws when the start lies past the end of the text.
            if (period.size() < 7 || period.substr(3, 4) != r.year) return;
            if (rules.posted_only && Text(st, 2) != "P") return;
            if (!actual_headers.count(Int(st, 4))) return;
            auto it = cc.find(Int(st, 3));
            if (it == cc.end()) return;
            const std::string mn = period.substr(0, 2);
            const double dr = Real(st, 5), cr = Real(st, 6);
            // Two-digit months compare correctly as text: with m = '05', '01' to '05' pass. Period
            // '13' needs both m = '13' and year_includes_13.
            const bool in_year = mn <= m && (rules.year_includes_13 || mn != "13");
            // Loans: the opening of the chosen month already holds the months before it.
            const bool in_loan = mn == m;
            const std::set<std::string>& under = parents(it->second.acct);
            Sums& s = sums[it->second.proj];
            // Four independent tests, because an account may lie under several of these parents
            // and then counts in each sum.
            if (under.count("9700104") && in_year) s.bnhtk += cr - dr;
            if (under.count("9700105") && in_year) s.bnsr += cr - dr;
            if (under.count("9700102") && in_year) s.bnzc += dr - cr;
            if (under.count("9700103") && in_loan) s.jkwbx += dr - cr;
          });
  return sums;
}

// Sums of doubles can miss zero by a tiny rounding error; the limit absorbs that and is still far
// below 0.01.
bool Zero(double x) { return std::fabs(x) < 5e-7; }

}  // namespace

// The project list drives the result: each project gives at most one row, and a project without a
// task still gets one from its value description and placeholders.
std::vector<Row> ReferenceFunds(const std::string& path, const Request& r, const Rules& rules,
                                const std::string& now) {
  Db db(path);
  const Ledger g = Load(db, now);
  const std::vector<Item> projects = Projects(db, g, r.acct_id, r.ins_code, r.proj_id);
  const std::vector<Item> groups = Groups(g, r.proj_id);
  const std::map<std::string, Sums> sums = Amounts(db, g, r, rules);

  // The task of each project code with its group (code, name): the first task (tasks
  // are in id order) that the variant accepts, with the lowest group code it gives.
  struct TaskRow { Task task; std::string code, name; };
  std::map<std::string, TaskRow> task_of;
  for (const Task& t : g.tasks) {
    // Only an accepted task closes its number. A task rejected further down leaves the number free
    // for the next task that has it.
    if (task_of.count(t.number)) continue;
    std::vector<std::pair<std::string, std::string>> found;  // (code, name)
    if (rules.selection == 1) {
      for (const auto& l : g.service_types)
        if (l.code == t.service && Active(l, now)) found.push_back({l.code, l.meaning});
    } else if (rules.selection == 2) {
      for (const auto& rg : g.ranges) {
        // The task number, not the project code, is tested against the ranges, and the range's
        // parent counts only if it is one of the groups.
        if (rg.set != r.proj_id || !(rg.low <= t.number && t.number <= rg.high)) continue;
        for (const Item& d : groups)
          if (d.code == rg.parent) found.push_back({d.code, d.name});
      }
    } else {
      // No group is needed here, so an empty pair accepts every task and the one with the lowest
      // id wins.
      found.push_back({"", ""});
    }
    if (found.empty()) continue;
    // Pairs compare by code first and by name only when codes are equal.
    const auto first = *std::min_element(found.begin(), found.end());
    task_of[t.number] = {t, first.first, first.second};
  }

  std::vector<Row> out;
  for (const Item& p : projects) {
    auto found = task_of.find(p.code);
    const TaskRow* t = found == task_of.end() ? nullptr : &found->second;
    // The fallback department: the lowest group code sharing the first six characters
    // (groups are in code order).
    const Item* d = nullptr;
    // Codes shorter than six characters are compared whole. Group '12345601' serves project
    // '12345678', as both begin with '123456'.
    if (rules.selection == 2)
      for (const Item& gr : groups)
        if (!d && gr.code.substr(0, 6) == p.code.substr(0, 6)) d = &gr;
    const auto s = sums.count(p.code) ? sums.at(p.code) : Sums{};
    Row row;
    row.period = r.year + "年01月--" + r.month.substr(0, 2) + "月";
    row.proj_code = p.code;
    row.proj_name = Nvl(t ? t->task.name : "", p.name);
    row.manager = Nvl(t ? t->task.manager : "", " ");
    row.project_type = Nvl(t ? t->task.project_type : "", " ");
    if (rules.selection == 1) {
      row.type_code = Nvl(t ? t->code : "", "00000");
      row.type_name = Nvl(t ? t->name : "", "虚拟课题");
    } else if (rules.selection == 2) {
      // The task's group comes first, then the fallback group, then the fixed placeholder. Code
      // and name fall back separately, so an empty name is replaced even where the code was found.
      row.type_code = Nvl(t ? t->code : "", Nvl(d ? d->code : "", "000000"));
      row.type_name = Nvl(t ? t->name : "", Nvl(d ? d->name : "", "虚拟课题组"));
    }
    // The range test below works on this text, so type_code and type_name must be settled first.
    row.sele_code = rules.selection == 3 ? p.code : row.type_code + "-" + row.type_name;
    row.ncjy = s.ncjy;
    row.bnhtk = s.bnhtk;
    row.bnsr = s.bnsr;
    row.bnzc = s.bnzc;
    row.jkwbx = s.jkwbx;
    // With 100 carried over, 50 and 30 received, 60 spent and 20 on loan, the balance is 100 + 50
    // + 30 - 60 - 20 = 100.
    row.qmkyye = s.ncjy + s.bnhtk + s.bnsr - s.bnzc - s.jkwbx;
    row.status = rules.posted_only ? "P" : "A";
    if (!Within(row.sele_code, r.sele1, r.sele2)) continue;
    // The single amounts are tested as well as the balance: a project with 50 in and 50 out ends
    // at zero but keeps its row.
    if (Zero(row.ncjy) && Zero(row.bnhtk) && Zero(row.bnsr) && Zero(row.bnzc) &&
        Zero(row.jkwbx) && Zero(row.qmkyye))
      continue;
    out.push_back(row);
  }
  return out;
}

// Lists only the active service types that at least one loaded task uses, each code and meaning
// once and in code order.
std::vector<Item> ReferenceSources(const std::string& path, const std::string& now) {
  Db db(path);
  const Ledger g = Load(db, now);
  std::set<std::pair<std::string, std::string>> out;
  for (const Task& t : g.tasks)
    for (const auto& l : g.service_types)
      if (l.code == t.service && Active(l, now)) out.insert({l.code, l.meaning});
  std::vector<Item> items;
  for (const auto& [c, n] : out) items.push_back({c, n});
  return items;
}

std::vector<Item> ReferenceDepartments(const std::string& path, int proj_id) {
  Db db(path);
  // The fixed date is harmless to the result, since it only decides task managers and no tasks are
  // read here.
  const Ledger g = Load(db, "2000-01-01 00:00:00");
  std::vector<Item> items;
  for (const Value& v : g.values) {
    auto it = g.value_set_names.find(std::to_string(v.set));
    if (it != g.value_set_names.end() && it->second == "NRV_COA_CC" && v.summary == "Y")
      items.push_back({v.code, v.desc});
  }
  for (const Item& d : Groups(g, proj_id)) items.push_back(d);
  // On equal codes the stable sort keeps the values of the named set ahead of the project groups,
  // in the order they were added.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.code < b.code; });
  return items;
}

// Gives the same project list that ReferenceFunds starts from, before its range and zero tests.
std::vector<Item> ReferenceProjects(const std::string& path, int acct_id,
                                    const std::string& ins_code, int proj_id) {
  Db db(path);
  const Ledger g = Load(db, "2000-01-01 00:00:00");
  return Projects(db, g, acct_id, ins_code, proj_id);
}

}  // namespace projfundbal_test
