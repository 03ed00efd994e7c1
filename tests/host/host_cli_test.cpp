// The batch host program, run as a user would: exit codes and messages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/settings.h"

namespace {

namespace fs = std::filesystem;

// Runs the nrvhost program as a child process and checks its exit code and printed text. HostCli
// gives a test its own folder with a settings file, Run builds a shell command with an emptied
// environment and returns a Result, and most tests walk a table of cases, comparing each Result
// through Check. Cases start a new process each, so no dialog state passes from one to the next.
// Many of the expected texts are messages that the test package's own handlers show. The last test
// differs: it calls the settings loader inside this process and so changes this process's
// environment.
struct Result {
  // Stays -1 when popen fails, a code no case expects, so a run that never started fails its
  // check.
  int code = -1;
  std::string output;  // stdout and stderr together
};

// Makes one shell word in which nothing is special. A quote inside ends the quoted part, adds an
// escaped quote and opens a new part: a'b becomes 'a'\''b'. An empty string becomes '', so an
// empty argument still reaches the program, as the case of --now with an empty value needs.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class HostCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("nrvhost-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers under the same name are cleared before the
    // folders are made.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "home");
    // The password is a marker: Check looks for its first letters in the output of each run it is
    // given.
    WriteSettings("logon=sqlite:/data/ledger.db?password=S3CRET-PW\nresp_id=50\norg_id=81\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before a following Run starts the host.
  void WriteSettings(const std::string& text) {
    std::ofstream(dir_ / "host.ini") << text;
  }

  // Runs nrvhost with a clean environment: the settings file, the test packages' folder,
  // plus `env` (NAME=VALUE entries).
  Result Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
             bool with_settings = true) {
    // env -i drops the caller's variables, so a DISPLAY or NRV_ setting of the developer's shell
    // cannot change a result. HOME is an empty folder for the same reason. Leak detection is off
    // because in an AddressSanitizer build its report would alter both the output and the exit
    // code.
    std::string cmd = "env -i PATH=/usr/bin:/bin HOME=" + Quote((dir_ / "home").string()) +
                      " NRV_PACKAGE_PATH=" + Quote(TESTPKG_DIR) + " ASAN_OPTIONS=detect_leaks=0";
    if (with_settings) cmd += " NRV_SETTINGS=" + Quote((dir_ / "host.ini").string());
    // Each entry is an argument of env, not a shell assignment, so NAME=VALUE can be quoted whole.
    // "NRV_LOGON=" sets an empty variable, which the tests tell apart from an unset one. These
    // come after the fixed entries, and env lets the last value of a name win.
    for (const auto& e : env) cmd += " " + Quote(e);
    cmd += " " + Quote(NRVHOST_EXE);
    for (const auto& a : args) cmd += " " + Quote(a);
    // Standard input is empty, so a host that tried to read it would get end of file instead of
    // waiting for a terminal.
    cmd += " 2>&1 </dev/null";
    Result r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = ::pclose(p);
    // pclose gives a wait status, not an exit code. A normal exit with 5 gives 5; a death by
    // signal 11 gives 128 + 11 = 139, as a shell reports it, and so cannot pass for one of the
    // expected codes.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
  }

  fs::path dir_;
};

struct CliCase {
  const char* what;
  std::vector<std::string> args;
  int code;
  std::vector<std::string> expect;  // texts the output holds
};

// Uses EXPECT, not ASSERT, so one bad case reports all its mismatches and the table goes on.
void Check(HostCli& t, const CliCase& c, const Result& r) {
  (void)t;
  EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.output;
  // Each text is searched from the start of the output, so their order is not checked. With an
  // empty list only the exit code and the password check count.
  for (const auto& e : c.expect) EXPECT_NE(r.output.find(e), std::string::npos) << c.what << ": no \"" << e << "\" in\n" << r.output;
  EXPECT_EQ(r.output.find("S3CRET"), std::string::npos) << c.what << ": the logon text was printed";
}

TEST_F(HostCli, RunsDialogsFromSteps) {
  // Steps follow the package name and run in order. Indexes after # count from zero: ComboBox1=#0
  // is 2015, and Tree=#1 is the child under the root. In the modal cases the final number is what
  // ShowModal returned, 1 for OK and 2 for Cancel; a control name without a form prefix goes to
  // the dialog on top, so Edit1=q lands in SubForm.
  const CliCase cases[] = {
      {"report", {"TestpkgA", "set:Edit1=科目", "click:Button1"}, 0, {"report 1: 测试报表 (1 page)"}},
      {"two reports", {"TestpkgA", "click:Button1", "click:Button1"}, 0, {"report 2: 测试报表"}},
      {"combo change", {"TestpkgA", "choose:ComboBox1=2016", "set:ComboBox1=2030"}, 0, {"年份：2016", "年份：2030"}},
      {"choose by index", {"TestpkgA", "choose:ComboBox1=#0"}, 0, {"年份：2015"}},
      {"question yes", {"TestpkgA", "click:Button3", "answer:yes"}, 0, {"继续吗？", "是"}},
      {"question no", {"TestpkgA", "click:Button3", "answer:no"}, 0, {"否"}},
      {"modal", {"TestpkgA", "click:Button4", "set:SubForm.Edit1=xyz", "click:SubForm.OK"}, 0, {"子窗口：xyz 1"}},
      {"modal, top form", {"TestpkgA", "click:Button4", "set:Edit1=q", "click:Cancel"}, 0, {"子窗口：q 2"}},
      {"exit button last", {"TestpkgA", "click:Button2"}, 0, {"关闭"}},
      {"closed at the end", {"TestpkgA", "set:Edit1=x"}, 0, {"关闭"}},
      {"close step", {"TestpkgA", "close"}, 0, {"关闭"}},
      {"tree", {"TestpkgA", "expand:Tree=（A）资产类", "select:Tree=#1", "choose:Tree=（A）资产类"}, 0,
       {"展开：（A）资产类", "选中：1001-现金", "选中：（A）资产类"}},
      {"enter key", {"TestpkgA", "set:Edit1=1002", "key:Edit1=Enter"}, 0, {"回车：1002"}},
      {"date picker", {"TestpkgA", "set:Picker=2016-01-31"}, 0, {"2016年01月31日"}},
      {"pages", {"TestpkgA", "choose:Pages=列表方式", "set:EditCode2=x", "choose:Pages=#0"}, 0, {"页：1", "页：0"}},
      {"terminate", {"TestpkgA", "click:Button5"}, 5, {"the application was ended"}},
      {"steps after close", {"TestpkgA", "click:Button2", "click:Button1"}, 4, {"1 step(s) left"}},
  };
  for (const auto& c : cases) Check(*this, c, Run(c.args));
}

// The exit codes, one case each; an error in a handler is shown, the dialog stays usable
// and the later steps run, and the run still exits 1.
TEST_F(HostCli, ExitCodesTellWhatHappened) {
  // A folder under the report's file name makes the export fail. Only the case with --pdf and
  // --out meets it; the others write no file.
  fs::create_directories(dir_ / "out" / "TestpkgA-1.pdf");  // the report file cannot be written
  const std::string out = (dir_ / "out").string();
  // A handler's error outranks a later end of the application: click:Button5 alone exits 5, but
  // after click:Button6 the run exits 1.
  const CliCase cases[] = {
      {"success", {"TestpkgA", "click:Button1", "click:Button2"}, 0, {"report 1"}},
      {"handler error", {"TestpkgA", "click:Button6", "set:Edit1=x", "click:Button1"}, 1,
       {"'12a' is not a valid integer value", "step 1 \"click:Button6\": error:", "report 1"}},
      {"handler error, then the dialog closes", {"TestpkgA", "click:Button6", "click:Button2"}, 1, {"关闭"}},
      {"handler error, then the application ends", {"TestpkgA", "click:Button6", "click:Button5"}, 1, {}},
      {"export failure", {"--pdf", "--out", out, "TestpkgA", "click:Button1"}, 1, {"cannot write report 1"}},
      {"bad arguments", {"--frob", "TestpkgA"}, 2, {"unknown option"}},
      {"failed step", {"TestpkgA", "click:NoSuch"}, 3, {"has no control named NoSuch"}},
      {"dialog closed with steps left", {"TestpkgA", "click:Button2", "click:Button1"}, 4, {"1 step(s) left"}},
      {"application ended", {"TestpkgA", "click:Button5"}, 5, {"the application was ended"}},
  };
  for (const auto& c : cases) Check(*this, c, Run(c.args));
}

// What a newcomer meets: help, no display, no output format, files that are not
// packages, the clock option and Qt's runtime folder.
TEST_F(HostCli, TellsANewcomerWhatToDo) {
  // The --now cases separate a wrong form from a wrong value: 2016-02-30 00:00:00 is well formed,
  // yet refused because February has no such day.
  const CliCase cases[] = {
      {"help", {"--help"}, 0,
       {"logon=", "NRV_LOGON", "resp_id=", "NRV_RESP_ID", "org_id=", "NRV_ORG_ID", "Exit codes",
        "5  the application was ended", "Example:", "--batch --out out --pdf --xlsx Trialbal_N"}},
      {"no display, no steps", {"TestpkgA"}, 2, {"no display and no steps", "--batch"}},
      {"--batch without steps", {"--batch", "TestpkgA"}, 0, {"关闭"}},
      {"no output format", {"TestpkgA", "click:Button1", "click:Button1"}, 0,
       {"report 2", "no file was written: give --pdf or --xlsx"}},
      {"not a package", {"TestNotAPackage"}, 2, {"is not a report package (exports no Finalize)"}},
      {"--now, date only", {"--now", "2016-12-31", "TestpkgA", "close"}, 2, {"is not a date and time YYYY-MM-DD HH:MM:SS"}},
      {"--now, empty", {"--now", "", "TestpkgA", "close"}, 2, {"--now needs a date and time"}},
      {"--now, no such day", {"--now", "2016-02-30 00:00:00", "TestpkgA", "close"}, 2, {"--now"}},
      {"--now", {"--now", "2016-12-31 23:59:59", "TestpkgA", "close"}, 0, {}},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args);
    Check(*this, c, r);
    // The library that is not a package prints this text from a constructor as soon as it is
    // loaded, so its absence shows that the host refused the file without running its code.
    EXPECT_EQ(r.output.find("WAS LOADED"), std::string::npos) << c.what << "\n" << r.output;
  }

  // Run passes no DISPLAY, so --gui must be refused. The output is compared whole, so an extra
  // line from Qt would fail the test too.
  Result r = Run({"--gui", "TestpkgA"});
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_EQ(r.output, "nrvhost: --gui needs a display, and DISPLAY (or WAYLAND_DISPLAY) is not set\n");

  r = Run({"TestpkgA", "close"}, {"NRV_NOW="});
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("NRV_NOW is set but empty"), std::string::npos) << r.output;

  // Outside a desktop session the run gets a runtime folder of its own, removes it, and
  // prints nothing of Qt's.
  fs::create_directories(dir_ / "tmp");
  r = Run({"--pdf", "--out", (dir_ / "out").string(), "TestpkgA", "click:Button1"},
          {"TMPDIR=" + (dir_ / "tmp").string()});
  EXPECT_EQ(r.code, 0) << r.output;
  // No step closes the dialog; the second line comes from the host closing it once the steps are
  // used up.
  EXPECT_EQ(r.output, "report 1: 测试报表 (1 page)\n关闭\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

TEST_F(HostCli, FailedStepsExitWithTheirMessage) {
  // These steps are well formed but fail against the dialog, which gives 3. The bad key is the
  // exception: a key name that does not exist gives 2, like a bad argument. In the modal case
  // without steps the handler still goes on after ShowModal, with an empty text and result 2,
  // hence the space before the 2.
  const CliCase cases[] = {
      {"unknown control", {"TestpkgA", "click:NoSuch"}, 3, {"has no control named NoSuch"}},
      {"does not apply", {"TestpkgA", "check:Button1"}, 3, {"\"check\" does not apply to Button1"}},
      {"unknown item", {"TestpkgA", "choose:ComboBox1=1999"}, 3, {"has no item \"1999\""}},
      {"disabled", {"TestpkgA", "set:EditOff=x"}, 3, {"disabled"}},
      {"unanswered question", {"TestpkgA", "click:Button3"}, 3, {"no answer step"}},
      {"wrong answer", {"TestpkgA", "click:Button3", "answer:ok"}, 3, {"does not offer"}},
      {"stray answer", {"TestpkgA", "answer:yes"}, 3, {"no message box to answer"}},
      {"modal without steps", {"TestpkgA", "click:Button4"}, 3, {"no steps are left", "子窗口： 2"}},
      {"sub-dialog not open", {"TestpkgA", "set:SubForm.Edit1=x"}, 3, {"no open dialog is named SubForm"}},
      {"bad key", {"TestpkgA", "set:Edit1=ok", "key:Edit1=NotAKey"}, 2, {"unknown key"}},
      {"bad date", {"TestpkgA", "set:Picker=2016-02-30"}, 3, {"is not a date"}},
      {"inactive page", {"TestpkgA", "set:EditCode2=x"}, 3, {"not visible"}},
      {"no such node", {"TestpkgA", "expand:Tree=#7"}, 3, {"has no node #7"}},
  };
  for (const auto& c : cases) Check(*this, c, Run(c.args));
}

TEST_F(HostCli, BadInputIsOneMessageAndNonZeroExit) {
  // Here 2 covers the command line, the step texts and packages that cannot be loaded. For
  // TestpkgMissing the message has to name the library that was not found, not just the package.
  const CliCase cases[] = {
      {"no package", {}, 2, {"no package named"}},
      {"unknown option", {"--frob", "TestpkgA"}, 2, {"unknown option --frob"}},
      {"unknown package", {"Nosuch"}, 2, {"unknown package Nosuch"}},
      {"path as package", {"../testpkg/TestpkgA"}, 2, {"unknown package"}},
      {"malformed step", {"TestpkgA", "frobnicate:x"}, 2, {"unknown step"}},
      {"step without value", {"TestpkgA", "set:Edit1"}, 2, {"needs a value"}},
      {"missing steps file", {"--steps", "/nonexistent/steps.txt", "TestpkgA"}, 2, {"cannot read the step file"}},
      {"missing host library", {"TestpkgMissing"}, 2, {"libtestpkg_dep.so"}},
      {"bad --now", {"--now", "yesterday", "TestpkgA"}, 2, {"--now"}},
  };
  for (const auto& c : cases) Check(*this, c, Run(c.args));
}

TEST_F(HostCli, SettingsProblems) {
  struct Case {
    const char* what;
    const char* settings;  // file text, or null for no settings file at all
    std::vector<std::string> env;
    int code;
    // An empty text is found in any output, so such a case checks the exit code alone.
    const char* expect;
  };
  // A variable replaces the file's value before that value is judged: resp_id=12a passes once
  // NRV_RESP_ID=7 is given. The logon texts "fail" and "close" are read by the test dialog itself,
  // which then ends the application (5) or closes with a step still left (4).
  const Case cases[] = {
      {"no settings at all", nullptr, {}, 2, "no logon text"},
      {"env only", nullptr, {"NRV_LOGON=sqlite:/x.db", "NRV_RESP_ID=1", "NRV_ORG_ID=2"}, 0, ""},
      {"unreadable file", nullptr, {"NRV_SETTINGS=/nonexistent/host.ini"}, 2, "cannot read the settings file"},
      {"resp id not decimal", "logon=sqlite:/x\nresp_id=12a\norg_id=81\n", {}, 2, "resp_id is not a decimal number"},
      {"org id missing", "logon=sqlite:/x\nresp_id=12\n", {}, 2, "no org_id"},
      {"env overrides file", "logon=sqlite:/x\nresp_id=12a\norg_id=81\n", {"NRV_RESP_ID=7"}, 0, ""},
      {"malformed line", "logon=sqlite:/x\nresp_id 12\norg_id=81\n", {}, 2, "line 2"},
      {"failed logon", "logon=fail\nresp_id=1\norg_id=2\n", {}, 5, "无法连接数据库!"},
      {"dialog closes itself", "logon=close\nresp_id=1\norg_id=2\n", {}, 4, "the dialog closed itself"},
      {"empty logon variable", "logon=sqlite:/x\nresp_id=1\norg_id=2\n", {"NRV_LOGON="}, 2,
       "NRV_LOGON is set but empty"},
      {"empty resp id variable", "logon=sqlite:/x\nresp_id=1\norg_id=2\n", {"NRV_RESP_ID="}, 2,
       "NRV_RESP_ID is set but empty"},
      {"endless settings file", nullptr, {"NRV_SETTINGS=/dev/zero"}, 2,
       "the settings file /dev/zero is larger than 64 KiB: refused"},
      {"ODBC timeouts", "logon=sqlite:/x\nresp_id=1\norg_id=2\nodbc_login_timeout=5\nodbc_query_timeout=0\n", {}, 0,
       ""},
      {"ODBC timeout not a number", "logon=sqlite:/x\nresp_id=1\norg_id=2\nodbc_query_timeout=10s\n", {}, 2,
       "odbc_query_timeout is not a number of seconds"},
      {"ODBC timeout variable wins", "logon=sqlite:/x\nresp_id=1\norg_id=2\nodbc_login_timeout=x\n",
       {"NRV_ODBC_LOGIN_TIMEOUT=30"}, 0, ""},
  };
  for (const auto& c : cases) {
    if (c.settings) WriteSettings(c.settings);
    // SetUp's file is still on disk when settings is null; the last argument leaves NRV_SETTINGS
    // out so that the host is not pointed to it. The one step closes the dialog, so a case with
    // good settings ends with 0.
    Result r = Run({"TestpkgA", "click:Button2"}, c.env, c.settings != nullptr);
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find(c.expect), std::string::npos) << c.what << "\n" << r.output;
  }
}

TEST_F(HostCli, StepFileAndPackageList) {
  {
    std::ofstream f(dir_ / "steps.txt");
    // Mixes what editors leave in text files: a UTF-8 byte order mark, CRLF and LF line ends, a
    // comment, a blank line and a value with a space in it. Four steps remain.
    f << "\xEF\xBB\xBF// a comment\r\nset:Edit1=现金 日记账\r\n\r\nclick:Button1\nclick:Button3\nanswer:yes\n";
  }
  Result r = Run({"TestpkgA", "--steps", (dir_ / "steps.txt").string()});
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("report 1"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("是"), std::string::npos) << r.output;

  // /dev/zero never ends, so the limit has to act while reading; a size asked for beforehand would
  // not show it.
  r = Run({"TestpkgA", "--steps", "/dev/zero"});
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("the step file /dev/zero is larger than 1024 KiB: refused"), std::string::npos) << r.output;

  std::ofstream(dir_ / "bad.txt") << "click:Button1\nfrob\n";
  r = Run({"--steps", (dir_ / "bad.txt").string(), "TestpkgA"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;

  r = Run({"--list"});
  EXPECT_EQ(r.code, 0) << r.output;
  // The tab ends the name column, so the name is matched as a list entry and not as part of a
  // message.
  EXPECT_NE(r.output.find("TestpkgA\t"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("TestpkgB\t"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("TestpkgMissing\t"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("TestNotAPackage"), std::string::npos) << r.output;
  // Listing must tell packages from other libraries without loading them.
  EXPECT_EQ(r.output.find("WAS LOADED"), std::string::npos) << r.output;
}

TEST(HostSettings, FileAndEnvironment) {
  const fs::path file = fs::temp_directory_path() / ("nrv-settings-" + std::to_string(::getpid()) + ".ini");
  // Covers a comment, spaces around a key and its value, a blank line and an unknown key, none of
  // which may cause an error.
  std::ofstream(file) << "# comment\n logon = sqlite:/l.db \nresp_id=50\n\norg_id=81\nother=1\n";
  ::setenv("NRV_SETTINGS", file.c_str(), 1);
  ::unsetenv("NRV_LOGON");
  ::unsetenv("NRV_RESP_ID");
  ::setenv("NRV_ORG_ID", "99", 1);
  std::string error;
  host::HostSettings s = host::LoadHostSettings(error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.logon, "sqlite:/l.db");
  EXPECT_EQ(s.resp_id, "50");
  // The file says 81; the variable set above wins.
  EXPECT_EQ(s.org_id, "99");
  EXPECT_EQ(host::CheckHostSettings(s), "");
  ::unsetenv("NRV_ORG_ID");
  fs::remove(file);
}

}  // namespace
