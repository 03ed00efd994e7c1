// The family's entry points for the package it is linked into.
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/payvchprint/dialog.h"
#include "reports/payvchprint/edition.h"

namespace frame {

// One dialog class serves every edition; the package passed in selects the settings.
std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<payvchprint::TFrm_Payvchprint>(package);
}

// The frame's own queries come first, then the batch list, then the four voucher queries in index
// order: APInvoices, APPayments, APInvoicesJJ, APPaymentsJJ.
std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  std::vector<QueryText> out = FrameQueries(BookSetsText::WithSegment);
  out.push_back({"APHead", payvchprint::APHeadText()});
  for (int i = 0; i < payvchprint::kVoucherQueryCount; ++i) {
    const payvchprint::VoucherQuery q = payvchprint::VoucherQueryAt(i);
    out.push_back({payvchprint::QueryName(q), payvchprint::VoucherQueryText(package.edition, q)});
  }
  return out;
}

}  // namespace frame
