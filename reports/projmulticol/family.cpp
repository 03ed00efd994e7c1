// The family's entry points for the package it is linked into.
#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/projmulticol/dialog.h"
#include "reports/projmulticol/edition.h"

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<projmulticol::TFrm_Projmulticol>(package);
}

std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  // The edition shapes the ledger and code dictionary texts; the project lists take only the chart
  // flag, so both editions get the same two.
  const projmulticol::Edition& e = projmulticol::EditionOf(package.edition);
  std::vector<QueryText> out = FrameQueries(BookSetsText::WithSegment);
  out.push_back({"SeleList", projmulticol::SeleListText(false)});
  out.push_back({"SeleListJJ", projmulticol::SeleListText(true)});
  // Walks the enum by number, which works because its values run from 0 without gaps. A new
  // variant stays out of the list until kMultiQueryCount is raised.
  for (int i = 0; i < projmulticol::kMultiQueryCount; ++i) {
    const auto q = static_cast<projmulticol::MultiQuery>(i);
    out.push_back({std::string(projmulticol::QueryName(q)), projmulticol::QueryText(e, q)});
  }
  out.push_back(CodeDictQuery(CodeDictSettingsFor(package.family, package.edition)));
  return out;
}

}  // namespace frame
