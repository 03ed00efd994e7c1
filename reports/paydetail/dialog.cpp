/*
 * Plugs the payables detail report into the shared dialog by overriding its hooks for query texts,
 * templates and title. The package's edition, fixed at construction, selects both the SQL and the
 * layout.
 */
#include "reports/paydetail/dialog.h"

#include "reports/paydetail/templates.h"

namespace paydetail {

TFrm_Paydetail::TFrm_Paydetail(const frame::PackageIdentity& package)
    : recvpay::TFrm_RecvPay(package, recvpay::Family::Paydetail),
      edition_(EditionOf(package.edition)) {}

TFrm_Paydetail::~TFrm_Paydetail() = default;

recvpay::QueryTexts TFrm_Paydetail::Texts() const { return QueryTextsOf(edition_.edition); }

void TFrm_Paydetail::BuildTemplates(recvpay::TDM& dm) {
  // Both layouts are bound to the same two datasets, so they print the same rows.
  BuildTemplate(frxReport1, edition_, false, dm.frxDBDataset2, dm.BookSetsF);
  BuildTemplate(frxReport2, edition_, true, dm.frxDBDataset2, dm.BookSetsF);
}

std::string TFrm_Paydetail::ReportTitle() const { return kTitle; }

}  // namespace paydetail
