/*
 * Builds one shell command from the logon, the ids and the step arguments, runs nrvhost with it
 * and gathers exit code, output lines and error text in a HostOutput. RunOnSmallLedger only fixes
 * the ledger, user and unit. PickAccount runs nothing: it returns steps for a caller to splice
 * into its arguments.
 */
#include "tests/dialogs/host_runs.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ledger/facts.h"
#include "tests/support/support.h"

namespace dialogs_test {

std::string HostOutput::All() const {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s + errors;
}

HostOutput RunHost(const std::string& logon, int resp, int org, const std::vector<std::string>& args) {
  namespace fs = std::filesystem;
  // The process id and this counter keep the error files of parallel test processes and of
  // successive runs apart.
  static int serial = 0;
  const fs::path err = fs::temp_directory_path() /
                       ("dialogs-host-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".err");
  std::string cmd = "env -u XDG_RUNTIME_DIR NRV_SETTINGS=/dev/null NRV_LOGON=" + testsupport::Quote(logon) +
                    " NRV_RESP_ID=" + std::to_string(resp) + " NRV_ORG_ID=" + std::to_string(org) +
                    " QT_QPA_PLATFORM=offscreen " + testsupport::Quote(testsupport::BinDir() + "/nrvhost");
  for (const std::string& a : args) cmd += " " + testsupport::Quote(a);
  // With /dev/null as its input the host meets end of file at once and cannot wait for a terminal.
  cmd += " 2>" + testsupport::Quote(err.string()) + " </dev/null";
  HostOutput run;
  std::string out;
  run.code = testsupport::Shell(cmd, out);
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  std::ifstream e(err);
  run.errors.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  fs::remove(err);
  return run;
}

HostOutput RunOnSmallLedger(const std::vector<std::string>& args) {
  return RunHost("sqlite:" + testsupport::SmallLedger(), ledger::kRespMain, ledger::kOrgMain, args);
}

std::vector<std::string> PickAccount(const char* button, const std::string& item) {
  return {std::string("click:") + button, "set:CodeDictForm.EditCode1=" + item,
          "click:CodeDictForm.FindCodeBtn1", "click:CodeDictForm.Button1"};
}

}  // namespace dialogs_test
