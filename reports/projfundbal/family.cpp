// The family's entry points for the package it is linked into.
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/projfundbal/dialog.h"
#include "reports/projfundbal/edition.h"

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<projfundbal::TFrm_Projfundbal>(package);
}

// The frame's own queries come first, then the three lists, then the funds queries in enum order.
// The texts are final, with the placeholders already expanded for the package's edition.
std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  const projfundbal::Edition& e = projfundbal::EditionOf(package.edition);
  std::vector<QueryText> out = FrameQueries(BookSetsText::Segment5);
  out.push_back({"SeleList1", projfundbal::SeleList1Text()});
  out.push_back({"SeleList2", projfundbal::SeleList2Text()});
  out.push_back({"SeleList3", projfundbal::SeleList3Text()});
  // The cast needs the enum to run from 0 without gaps and kFundsQueryCount to match it.
  for (int i = 0; i < projfundbal::kFundsQueryCount; ++i) {
    const auto q = static_cast<projfundbal::FundsQuery>(i);
    out.push_back({std::string(projfundbal::QueryName(q)), projfundbal::FundsQueryText(e, q)});
  }
  return out;
}

}  // namespace frame
