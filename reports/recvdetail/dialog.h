#pragma once
// The Recvdetail parameter dialog TFrm_Recvdetail_N (TFrm_Recvdetail_J,
// TFrm_Recvdetail): the shared receivables and payables dialog with this family's
// query texts and its two templates.
#include <string>

#include "reports/recvdetail/edition.h"
#include "reports/recvpaycommon/dialog.h"

namespace recvdetail {

class TFrm_Recvdetail : public recvpay::TFrm_RecvPay {
 public:
  explicit TFrm_Recvdetail(const frame::PackageIdentity& package);
  ~TFrm_Recvdetail() override;

  const Edition& GetEdition() const { return edition_; }

 protected:
  recvpay::QueryTexts Texts() const override;
  void BuildTemplates(recvpay::TDM& dm) override;
  std::string ReportTitle() const override;

 private:
  const Edition& edition_;
};

}  // namespace recvdetail
