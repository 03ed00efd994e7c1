#pragma once
// The Paydetail parameter dialog TFrm_Paydetail_N (TFrm_Paydetail_J, TFrm_Paydetail):
// the shared receivables and payables dialog with this family's query texts and its two
// templates. Its set-of-books list re-runs OpenBookSets first (the frame's variant).
#include <string>

#include "reports/paydetail/edition.h"
#include "reports/recvpaycommon/dialog.h"

namespace paydetail {

class TFrm_Paydetail : public recvpay::TFrm_RecvPay {
 public:
  explicit TFrm_Paydetail(const frame::PackageIdentity& package);
  ~TFrm_Paydetail() override;

  const Edition& GetEdition() const { return edition_; }

 protected:
  recvpay::QueryTexts Texts() const override;
  void BuildTemplates(recvpay::TDM& dm) override;
  std::string ReportTitle() const override;

 private:
  const Edition& edition_;
};

}  // namespace paydetail
