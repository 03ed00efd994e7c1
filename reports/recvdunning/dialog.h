#pragma once
// The Recvdunning parameter dialog TFrm_Recvdunning_N (TFrm_Recvdunning_J,
// TFrm_Recvdunning): the shared dunning dialog with this family's query texts and its
// two templates.
#include <string>

#include "reports/dunningcommon/dialog.h"
#include "reports/recvdunning/edition.h"

namespace recvdunning {

class TFrm_Recvdunning : public dunning::TFrm_Dunning {
 public:
  explicit TFrm_Recvdunning(const frame::PackageIdentity& package);
  ~TFrm_Recvdunning() override;

  const Edition& GetEdition() const { return edition_; }

 protected:
  recvpay::QueryTexts Texts() const override;
  void BuildTemplates(recvpay::TDM& dm) override;
  std::string ReportTitle() const override;

 private:
  const Edition& edition_;
};

}  // namespace recvdunning
