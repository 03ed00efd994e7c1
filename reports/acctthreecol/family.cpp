// The family's entry points for the package it is linked into.
#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/acctthreecol/dialog.h"
#include "reports/acctthreecol/edition.h"

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<acctthreecol::TFrm_Acctthreecol>(package);
}

// Lists the frame's shared queries first, then the ledger texts for the package's edition, then
// the code dictionary's query.
std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  const acctthreecol::Edition& e = acctthreecol::EditionOf(package.edition);
  std::vector<QueryText> out = FrameQueries(BookSetsText::Plain);
  // The index is cast to LedgerQuery, so kLedgerQueryCount must grow with the enum; otherwise a
  // new query never reaches this list.
  for (int i = 0; i < acctthreecol::kLedgerQueryCount; ++i) {
    const auto q = static_cast<acctthreecol::LedgerQuery>(i);
    out.push_back({std::string(acctthreecol::QueryName(q)), acctthreecol::LedgerQueryText(e, q)});
  }
  out.push_back(CodeDictQuery(CodeDictSettingsFor(package.family, package.edition)));
  return out;
}

}  // namespace frame
