#pragma once
// The funds balance table and the dialog's lists computed the plain way: the raw ledger
// rows read with sqlite3 and joined and summed in loops, to check every cell the
// queries return.
#include <string>
#include <vector>

namespace projfundbal_test {

struct Request {
  std::string year;   // '2016'
  std::string month;  // the chosen month as typed, '01' to '13'
  int sob_id = 0;
  std::string ins_code;
  int acct_id = 0;
  int coa_id = 0;
  int proj_id = 0;
  std::string sele1, sele2;  // the range as the dialog took it
};

struct Rules {
  int selection = 1;          // 1 funding source, 2 department, 3 project
  bool posted_only = true;
  bool year_includes_13 = false;  // plain edition
};

struct Row {
  std::string period, sele_code, type_code, type_name, proj_code, proj_name, manager,
      project_type, status;
  double ncjy = 0, bnhtk = 0, bnsr = 0, bnzc = 0, jkwbx = 0, qmkyye = 0;
};

struct Item {
  std::string code, name;
};

// `now` is the clock's moment as 'YYYY-MM-DD HH:MM:SS' (SYSDATE).
std::vector<Row> ReferenceFunds(const std::string& ledger_path, const Request& r,
                                const Rules& rules, const std::string& now);
std::vector<Item> ReferenceSources(const std::string& ledger_path, const std::string& now);
std::vector<Item> ReferenceDepartments(const std::string& ledger_path, int proj_id);
std::vector<Item> ReferenceProjects(const std::string& ledger_path, int acct_id,
                                    const std::string& ins_code, int proj_id);

}  // namespace projfundbal_test
