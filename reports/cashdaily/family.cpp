// The family's entry points for the package it is linked into.
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/cashdaily/dialog.h"
#include "reports/cashdaily/edition.h"

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<cashdaily::TFrm_Cashdaily>(package);
}

// Builds the texts with the same functions and names as the data module's constructor, so the list
// shows what the module loads. The flag is unposted: false for AcctBooks, true for AcctBooksU.
std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  const cashdaily::Edition& e = cashdaily::EditionOf(package.edition);
  std::vector<QueryText> out = FrameQueries(BookSetsText::Plain);
  out.push_back({"DateList", cashdaily::DateListText(e)});
  out.push_back({"AcctBooks", cashdaily::AcctBooksText(e, false)});
  out.push_back({"AcctBooksU", cashdaily::AcctBooksText(e, true)});
  return out;
}

}  // namespace frame
