// The family's entry points for the package it is linked into.
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/jevchprint/dialog.h"
#include "reports/jevchprint/edition.h"
#include "reports/voucherform/voucher_lists.h"

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<jevchprint::TFrm_Jevchprint>(package);
}

// The package argument goes unused, so both editions list the same texts; FrameQueries comes first
// with the WithSegment set-of-books text.
std::vector<QueryText> FamilyQueries(const PackageIdentity&) {
  std::vector<QueryText> out = FrameQueries(BookSetsText::WithSegment);
  out.push_back({"AcctBatches", voucherform::AcctBatchesText()});
  out.push_back({"VoucherHead", voucherform::VoucherHeadText()});
  out.push_back({"User", jevchprint::UserText()});
  // Names and texts derive from the same q, so they cannot drift apart. Index 7, for example,
  // gives mode 7 / 4 = 1 (ANo) and remainder 3 (unposted and JJ), hence "Voucher_By_ANoUJJ".
  for (int i = 0; i < jevchprint::kVoucherQueryCount; ++i) {
    const jevchprint::VoucherQuery q = jevchprint::VoucherQueryAt(i);
    out.push_back({jevchprint::QueryName(q), jevchprint::VoucherQueryText(q)});
  }
  return out;
}

}  // namespace frame
