/*
 * Plugs the receivables dunning report into the shared dunning dialog by overriding its hooks for
 * texts, templates and title.
 */
#include "reports/recvdunning/dialog.h"

#include "reports/recvdunning/templates.h"

namespace recvdunning {

TFrm_Recvdunning::TFrm_Recvdunning(const frame::PackageIdentity& package)
    : dunning::TFrm_Dunning(package, recvpay::Family::Recvdunning),
      edition_(EditionOf(package.edition)) {}

TFrm_Recvdunning::~TFrm_Recvdunning() = default;

recvpay::QueryTexts TFrm_Recvdunning::Texts() const { return QueryTextsOf(edition_.edition); }

// Both reports read the same dataset, so one opened query can feed either; the flag selects the
// one-page-per-counterparty layout.
void TFrm_Recvdunning::BuildTemplates(recvpay::TDM& dm) {
  BuildTemplate(frxReport1, edition_, false, dm.frxDBDataset2, dm.BookSetsF);
  BuildTemplate(frxReport2, edition_, true, dm.frxDBDataset2, dm.BookSetsF);
}

std::string TFrm_Recvdunning::ReportTitle() const { return kTitle; }

}  // namespace recvdunning
