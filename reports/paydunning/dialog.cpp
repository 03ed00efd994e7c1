/*
 * Supplies the shared dunning dialog with this report's query texts, two templates and title
 * through virtual overrides. The edition is looked up once from the package and then drives both
 * SQL and layout.
 */
#include "reports/paydunning/dialog.h"

#include "reports/paydunning/templates.h"

namespace paydunning {

TFrm_Paydunning::TFrm_Paydunning(const frame::PackageIdentity& package)
    : dunning::TFrm_Dunning(package, recvpay::Family::Paydunning),
      edition_(EditionOf(package.edition)) {}

TFrm_Paydunning::~TFrm_Paydunning() = default;

recvpay::QueryTexts TFrm_Paydunning::Texts() const { return QueryTextsOf(edition_.edition); }

void TFrm_Paydunning::BuildTemplates(recvpay::TDM& dm) {
  // Both layouts read the same two datasets; the flag alone separates them.
  BuildTemplate(frxReport1, edition_, false, dm.frxDBDataset2, dm.BookSetsF);
  BuildTemplate(frxReport2, edition_, true, dm.frxDBDataset2, dm.BookSetsF);
}

std::string TFrm_Paydunning::ReportTitle() const { return kTitle; }

}  // namespace paydunning
