#pragma once
// A small ledger file for the frame tests: the tables the set-of-books, code
// dictionary and ledger block queries read, created empty in a temporary folder;
// each test inserts the rows it needs.
#include <string>

namespace frametest {

class LedgerFixture {
 public:
  LedgerFixture();
  ~LedgerFixture();
  LedgerFixture(const LedgerFixture&) = delete;
  LedgerFixture& operator=(const LedgerFixture&) = delete;

  // Runs statements on the file (raises std::runtime_error on an error).
  void Exec(const std::string& sql);
  const std::string& Path() const { return path_; }
  // The logon text that opens the file.
  std::string Logon() const { return "sqlite:" + path_; }

  // A chart `chart_id` with structure code `structure` (unit value set
  // "<structure>_INS" holding unit code `unit`), the account value set `coa_id` on
  // SEGMENT3, and a project value set `proj_id` on `proj_column` (none when empty).
  void AddChart(int chart_id, const std::string& structure, const std::string& unit,
                int coa_id, const std::string& proj_column = "SEGMENT5", int proj_id = 0);
  // A set of books on a chart.
  void AddSetOfBooks(int sob_id, const std::string& name, int chart_id);
  // The statement that adds segment `column` of chart `chart_id` on a value set.
  static std::string Segment(int chart_id, const std::string& column, int value_set);
  // The organisation 81 with unit code `unit`, responsibility 50001 and the profile
  // option; called once per fixture by the tests that need them.
  void AddUserContext(const std::string& unit);
  // A value of GL_SET_OF_BKS_ID at `level_id` whose LEVEL_VALUE is `resp` (the
  // responsibility level by default, of the application `resp_app`).
  void GrantSetOfBooks(int resp, int sob_id, int level_id = 10003, int resp_app = 101);

 private:
  std::string dir_;
  std::string path_;
};

}  // namespace frametest
