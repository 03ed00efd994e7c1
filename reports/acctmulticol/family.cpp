// The family's entry points for the package it is linked into.
#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/acctmulticol/dialog.h"
#include "reports/acctmulticol/edition.h"

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<acctmulticol::TFrm_Acctmulticol>(package);
}

// Lists the frame's shared queries first, then the family's six, then the code dictionary's.
std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  const acctmulticol::Edition& e = acctmulticol::EditionOf(package.edition);
  std::vector<QueryText> out = FrameQueries(BookSetsText::Plain);
  // The loop casts each index to MultiQuery, so the enum has to run from 0 without gaps and
  // kMultiQueryCount has to match it, or a query is left out of the list.
  for (int i = 0; i < acctmulticol::kMultiQueryCount; ++i) {
    const auto q = static_cast<acctmulticol::MultiQuery>(i);
    out.push_back({std::string(acctmulticol::QueryName(q)), acctmulticol::QueryText(e, q)});
  }
  out.push_back(CodeDictQuery(CodeDictSettingsFor(package.family, package.edition)));
  return out;
}

}  // namespace frame
