#pragma once
// The Paydunning parameter dialog TFrm_Paydunning_N (TFrm_Paydunning_J,
// TFrm_Paydunning): the shared dunning dialog with this family's query texts and its
// two templates.
#include <string>

#include "reports/dunningcommon/dialog.h"
#include "reports/paydunning/edition.h"

namespace paydunning {

class TFrm_Paydunning : public dunning::TFrm_Dunning {
 public:
  explicit TFrm_Paydunning(const frame::PackageIdentity& package);
  ~TFrm_Paydunning() override;

  const Edition& GetEdition() const { return edition_; }

 protected:
  recvpay::QueryTexts Texts() const override;
  void BuildTemplates(recvpay::TDM& dm) override;
  std::string ReportTitle() const override;

 private:
  const Edition& edition_;
};

}  // namespace paydunning
