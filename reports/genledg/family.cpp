// The family's entry points for the package it is linked into.
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/genledg/dialog.h"
#include "reports/genledg/edition.h"

namespace frame {

// The package is handed on to the dialog, whose class alone ties this factory to the family.
std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<genledg::TFrm_Genledg>(package);
}

std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  const genledg::Edition& e = genledg::EditionOf(package.edition);
  std::vector<QueryText> out = FrameQueries(BookSetsText::Plain);
  // Walks the queries by numeric value, so the enum must run from 0 to kGenledgQueryCount - 1
  // without gaps.
  for (int i = 0; i < genledg::kGenledgQueryCount; ++i) {
    const auto q = static_cast<genledg::GenledgQuery>(i);
    out.push_back({std::string(genledg::QueryName(q)), genledg::QueryText(e, q)});
  }
  return out;
}

}  // namespace frame
