// The real batch host with real packages: its exit codes, damaged ledgers, and the
// ledger file, which no run may change.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ledger/facts.h"
#include "tests/dialogs/host_runs.h"
#include "tests/support/support.h"

namespace dialogs_test {
namespace {

namespace fs = std::filesystem;

// Binary mode gives the bytes as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RealHost : public ::testing::Test {
 protected:
  void SetUp() override {
    small_ = testsupport::SmallLedger();
    if (small_.empty()) GTEST_SKIP() << "small ledger not built";
    if (!fs::exists(testsupport::BinDir() + "/nrvhost")) GTEST_SKIP() << "nrvhost not built";
    // The process id and the test name keep the directory apart from those of other tests and of
    // test processes running at the same time.
    dir_ = fs::temp_directory_path() /
           ("dialogs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, when dir_ is still empty.
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // A copy of the small ledger with `sql` run on it.
  std::string DamagedCopy(const std::string& name, const char* sql) {
    const fs::path copy = dir_ / name;
    fs::copy_file(small_, copy);
    sqlite3* db = nullptr;
    // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a function
    // that returns a string.
    EXPECT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return copy.string();
  }

  std::string small_;
  fs::path dir_;
};

const std::vector<std::string> kGenledgRequest = {"set:YearCB=2016", "choose:MonthCB=12", "set:CodeCB1=1001",
                                                  "set:CodeCB2=1002", "click:Button1"};

// head is taken by value, so the shared request constant is never altered.
std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Each exit code of the host, from the runs that give it.
TEST_F(RealHost, ExitCodesTellTheTruth) {
  // This local does not hide the namespace ledger used below: a name before :: is looked up among
  // namespaces and types only.
  const std::string ledger = "sqlite:" + small_;
  const std::string no_table = "sqlite:" + DamagedCopy("no-balances.db", "DROP TABLE GL_BALANCES;");
  // A directory under the PDF's own name blocks the write even for root, whom file permissions
  // would not stop.
  fs::create_directories(dir_ / "out" / "Genledg_N-1.pdf");  // the PDF cannot be written
  const std::string out = (dir_ / "out").string();
  struct Case {
    const char* what;
    std::string logon;
    int resp;
    std::vector<std::string> args;
    int code;
    std::string expect;  // in the output
  };
  const int main_resp = ledger::kRespMain;
  // The same missing ledger gives 4 for Jevchprint_N, whose dialog closes itself, and 5 for
  // Genledg_N, which ends the application. A database error gives 1 in both of its cases, whether
  // later steps still run or the application is ended.
  const Case cases[] = {
      {"success", ledger, main_resp, With({"--batch", "Genledg_N"}, kGenledgRequest), 0, "report 1: 总分类账"},
      {"bad arguments", ledger, main_resp, {"--batch", "--pdf", "--now", "2016-12-31", "Genledg_N"}, 2,
       "is not a date and time"},
      {"unknown package", ledger, main_resp, {"--batch", "Genledg_X"}, 2, "unknown package Genledg_X"},
      {"failed step", ledger, main_resp, {"--batch", "Genledg_N", "choose:MonthCB=14"}, 3, "has no item \"14\""},
      {"dialog closed itself (no connection, silent family)", "sqlite:" + (dir_ / "missing.db").string(), main_resp,
       {"--batch", "Jevchprint_N", "click:Button1"}, 4, "the dialog closed itself"},
      {"application ended (no connection)", "sqlite:" + (dir_ / "missing.db").string(), main_resp,
       {"--batch", "Genledg_N", "click:Button1"}, 5, "无法连接数据库!"},
      {"application ended (no access right)", ledger, ledger::kRespNone, {"--batch", "Genledg_N", "click:Button1"}, 5,
       "您没有访问权限!"},
      // The error is shown, the dialog stays usable and the later steps run; the run
      // still ends with 1.
      {"database error during a request", no_table, main_resp,
       With({"--batch", "Genledg_N"}, With(kGenledgRequest, {"set:CodeCB2=1001", "click:Button2"})), 1,
       "no such table"},
      {"database error, then the application is ended", no_table, main_resp,
       With({"--batch", "Genledg_N"}, kGenledgRequest), 1, "error: "},
      {"export failure", ledger, main_resp, With({"--batch", "--pdf", "--out", out, "Genledg_N"}, kGenledgRequest),
       1, "cannot write report 1"},
  };
  for (const Case& c : cases) {
    const HostOutput run = RunHost(c.logon, c.resp, ledger::kOrgMain, c.args);
    EXPECT_EQ(run.code, c.code) << c.what << "\n" << run.All();
    EXPECT_NE(run.All().find(c.expect), std::string::npos) << c.what << ": no \"" << c.expect << "\" in\n"
                                                           << run.All();
  }
}

// Ledgers damaged in ways a disk or a copy can damage them: every run ends with a
// message and a non-zero exit, none with a crash or an empty report.
TEST_F(RealHost, DamagedLedgersAreErrorsNotReports) {
  const fs::path half = dir_ / "half.db";
  {
    const std::string bytes = FileBytes(small_);
    std::ofstream(half, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
  }
  const fs::path garbage = dir_ / "garbage.db";
  {
    std::string bytes = FileBytes(small_);
    // Bytes before 4096 stay as they are, so SQLite still finds its file header and the damage has
    // to be noticed while pages are read. XOR with a nonzero value changes each byte it hits, and
    // the step of 509 moves the hits about within pages: 4096, 4605, 5114.
    for (size_t i = 4096; i < bytes.size(); i += 509) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    std::ofstream(garbage, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const fs::path text = dir_ / "text.db";
  std::ofstream(text) << "this is not a ledger\n";
  // Sound as a database but short of one table, so the failure comes from a statement, not from
  // the file format.
  const std::string no_lines = DamagedCopy("no-lines.db", "DROP TABLE GL_JE_LINES;");
  for (const fs::path& ledger : {half, garbage, text, fs::path(no_lines)}) {
    const HostOutput run = RunHost("sqlite:" + ledger.string(), ledger::kRespMain, ledger::kOrgMain,
                            With({"--batch", "--pdf", "--out", (dir_ / "out").string(), "Genledg_N"},
                                 With(kGenledgRequest, {"click:Button2"})));
    EXPECT_NE(run.code, 0) << ledger << "\n" << run.All();
    // A shell reports death by a signal as 128 plus its number, 139 for SIGSEGV, so a code below
    // 128 rules out a crash.
    EXPECT_LT(run.code, 128) << ledger << "\n" << run.All();
    EXPECT_FALSE(fs::exists(dir_ / "out" / "Genledg_N-1.pdf")) << ledger << "\n" << run.All();
  }
}

// A run of every kind above leaves the ledger file as it was, byte for byte.
TEST_F(RealHost, TheLedgerFileStaysByteIdentical) {
  const std::string before = FileBytes(small_);
  // A rewrite with the same bytes would pass the byte comparison but move this time.
  const auto mtime = fs::last_write_time(small_);
  const std::string ledger = "sqlite:" + small_;
  // These runs use the small ledger itself, not a copy. Some of the typed texts are SQL fragments,
  // which must act as plain values: run as SQL, the DROP and DELETE would change the file.
  const std::vector<std::vector<std::string>> runs = {
      With({"--batch", "--pdf", "--xlsx", "--out", (dir_ / "out").string(), "Genledg_N"}, kGenledgRequest),
      {"--batch", "Trialbal_N", "set:YearCB=2016", "set:ComboBox2=" + std::string(1000, '9'), "click:Button1",
       "set:CodeCB1=' OR 1=1 --", "set:ComboBox2=6", "click:Button1", "click:Button2"},
      {"--batch", "Projfundbal_N", "set:YearCB=2016'; DROP TABLE GL_BALANCES; --", "click:Button1",
       "set:CB1=x'); DELETE FROM GL_JE_LINES; --", "set:YearCB=2016", "click:Button1"},
      {"--batch", "Vchsummary_N", "set:sobCB=没有的帐套", "click:Button1", "click:RadioButton2", "click:Button1"},
  };
  // Exit codes are not looked at: a refused input is fine here as long as the file stays the same.
  for (const auto& args : runs) RunHost(ledger, ledger::kRespMain, ledger::kOrgMain, args);
  // EXPECT_EQ would print both copies of the file on failure.
  EXPECT_TRUE(FileBytes(small_) == before) << "the ledger file changed";
  EXPECT_EQ(fs::last_write_time(small_), mtime);
  // SQLite keeps such files beside a database while writing to it, so one left here would be the
  // trace of a write.
  EXPECT_FALSE(fs::exists(small_ + "-journal"));
  EXPECT_FALSE(fs::exists(small_ + "-wal"));
}

}  // namespace
}  // namespace dialogs_test
