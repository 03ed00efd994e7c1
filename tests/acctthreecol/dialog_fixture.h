#pragma once
// The Acctthreecol dialog over the small ledger, with a frontend that records messages
// and reports and answers the code dictionary with queued picks.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "frame/dialog.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/acctthreecol/dialog.h"

namespace acct3_test {

// Records messages and reports; a code dictionary shown modally is answered with the
// next queued pick: the account whose node text begins with the code and "-" is found
// on the tree page and taken with "确定"; an empty pick cancels.
class Capture : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  int RunModal(forms::Form& form) override;
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions&) override {
    reports.push_back(prepared);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }

  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
  std::deque<std::string> picks;
};

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new dialog of the edition, shown (start-up run) with the logon context, on the
  // small ledger or the given ledger file.
  acctthreecol::TFrm_Acctthreecol& Open(frame::Edition ed, int resp = ledger::kRespMain,
                                        int org = ledger::kOrgMain,
                                        const std::string& ledger_file = std::string());
  void Close();
  // Picks the first / last account through the dictionary.
  void PickFirst(const std::string& code);
  void PickLast(const std::string& code);

  std::string path_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<acctthreecol::TFrm_Acctthreecol> dlg_;
};

}  // namespace acct3_test
