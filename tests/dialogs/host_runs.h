#pragma once
// Running the real batch host on a ledger, with its standard output (the messages and
// report lines) kept apart from its own error lines.
#include <string>
#include <vector>

namespace dialogs_test {

struct HostOutput {
  int code = -1;
  std::vector<std::string> lines;  // standard output, one entry a line
  std::string errors;              // standard error
  std::string All() const;         // both, for failure messages
};

// nrvhost with `args`, the logon of `ledger` (a "sqlite:" path, or the logon text
// itself when it has no "sqlite:" form to take) as user `resp` of unit `org`.
HostOutput RunHost(const std::string& logon, int resp, int org, const std::vector<std::string>& args);
// The same on the small ledger as the main user.
HostOutput RunOnSmallLedger(const std::vector<std::string>& args);

// The steps that pick an account through the code dictionary: `button` opens it, the
// code is found and taken.
std::vector<std::string> PickAccount(const char* button, const std::string& item);

}  // namespace dialogs_test
