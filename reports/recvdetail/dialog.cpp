/*
 * Plugs the receivables detail report into the shared dialog by overriding its hooks for texts,
 * templates and title.
 */
#include "reports/recvdetail/dialog.h"

#include "reports/recvdetail/templates.h"

namespace recvdetail {

TFrm_Recvdetail::TFrm_Recvdetail(const frame::PackageIdentity& package)
    : recvpay::TFrm_RecvPay(package, recvpay::Family::Recvdetail),
      edition_(EditionOf(package.edition)) {}

TFrm_Recvdetail::~TFrm_Recvdetail() = default;

recvpay::QueryTexts TFrm_Recvdetail::Texts() const { return QueryTextsOf(edition_.edition); }

// Both reports read the same dataset, so one opened query can feed either; the flag selects the
// one-page-per-counterparty layout.
void TFrm_Recvdetail::BuildTemplates(recvpay::TDM& dm) {
  BuildTemplate(frxReport1, edition_, false, dm.frxDBDataset2, dm.BookSetsF);
  BuildTemplate(frxReport2, edition_, true, dm.frxDBDataset2, dm.BookSetsF);
}

std::string TFrm_Recvdetail::ReportTitle() const { return kTitle; }

}  // namespace recvdetail
