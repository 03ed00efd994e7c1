// The family's entry points for the package it is linked into.
#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/projlists/projlists.h"
#include "reports/projthreecol/dialog.h"
#include "reports/projthreecol/edition.h"

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<projthreecol::TFrm_Projthreecol>(package);
}

// Lists the query texts by name for this package: the frame's, the two project lists, the ledger
// queries and the code dictionary's.
std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  const projthreecol::Edition& e = projthreecol::EditionOf(package.edition);
  std::vector<QueryText> out = FrameQueries(BookSetsText::WithSegment);
  out.push_back({"SeleList", projlists::SeleListText()});
  // Both list names carry the same text.
  out.push_back({"SeleListJJ", projlists::SeleListText()});
  // The cast needs the LedgerQuery values to run from 0 without gaps and kLedgerQueryCount to
  // match them; a query added to the enum alone would be left out.
  for (int i = 0; i < projthreecol::kLedgerQueryCount; ++i) {
    const auto q = static_cast<projthreecol::LedgerQuery>(i);
    out.push_back({std::string(projthreecol::QueryName(q)), projthreecol::LedgerQueryText(e, q)});
  }
  out.push_back(CodeDictQuery(CodeDictSettingsFor(package.family, package.edition)));
  return out;
}

}  // namespace frame
