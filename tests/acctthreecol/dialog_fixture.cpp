/*
 * Drives the report dialog without a screen. SetUp installs the recording frontend, Open resets
 * the shared state and shows a new dialog, and the Pick methods queue a code before clicking,
 * since the click itself runs the modal dictionary that takes it from the queue. Recorded messages
 * and reports cover only the time since the last Open.
 */
#include "tests/acctthreecol/dialog_fixture.h"

#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "tests/acctthreecol/common.h"

namespace acct3_test {

int Capture::RunModal(forms::Form& form) {
  auto* dict = dynamic_cast<frame::TCodeDictForm*>(&form);
  // Any other modal form, or a dictionary with nothing queued, is cancelled.
  if (!dict || picks.empty()) return forms::mrCancel;
  const std::string code = picks.front();
  picks.pop_front();
  if (code.empty()) {
    dict->Button2.UserClick();
    return form.ModalResult();
  }
  // The hyphen ends the code, so "1001-" does not match a longer code such as 100101.
  dict->EditCode1.UserSetText(code + "-");
  dict->FindCodeBtn1.UserClick();
  dict->Button1.UserClick();
  return form.ModalResult();
}

void DialogFixture::SetUp() {
  path_ = SmallLedger();
  if (path_.empty()) GTEST_SKIP() << "small ledger not built";
  previous_ = rt::App().SetFrontend(&capture_);
}

void DialogFixture::TearDown() {
  // The dialog closes while the recording frontend is still installed.
  Close();
  rt::App().SetFrontend(previous_);
  rt::App().Reset();
}

void DialogFixture::Close() {
  if (dlg_ && dlg_->Visible()) dlg_->Close();
  dlg_.reset();
}

acctthreecol::TFrm_Acctthreecol& DialogFixture::Open(frame::Edition ed, int resp, int org,
                                                     const std::string& ledger_file) {
  Close();
  frame::ResetGlobals();
  frame::ResetCodeDictGlobals();
  acctthreecol::ResetFamilyGlobals();
  rt::App().Reset();
  capture_.messages.clear();
  capture_.reports.clear();
  const std::string logon = "sqlite:" + (ledger_file.empty() ? path_ : ledger_file);
  // The callbacks capture by value because they are kept after this call returns.
  frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                      [org] { return std::to_string(org); }});
  frame::PackageIdentity pkg;
  pkg.family = "Acctthreecol";
  pkg.edition = ed;
  pkg.name = "Acctthreecol" + std::string(frame::EditionSuffix(ed));
  dlg_ = forms::CreateForm<acctthreecol::TFrm_Acctthreecol>(pkg);
  dlg_->Show();
  return *dlg_;
}

void DialogFixture::PickFirst(const std::string& code) {
  capture_.picks.push_back(code);
  dlg_->SpeedButton1.UserClick();
}

void DialogFixture::PickLast(const std::string& code) {
  capture_.picks.push_back(code);
  dlg_->SpeedButton2.UserClick();
}

}  // namespace acct3_test
