// The family's entry points for the package it is linked into.
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/jesumvch/dialog.h"
#include "reports/jesumvch/edition.h"

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<jesumvch::TFrm_Jesumvch>(package);
}

// The package is ignored because both editions run the same texts.
std::vector<QueryText> FamilyQueries(const PackageIdentity&) {
  // Plain is also what the data module passes to its base, so the list shows the texts it loads.
  std::vector<QueryText> out = FrameQueries(BookSetsText::Plain);
  out.push_back({"VoucherHead", jesumvch::VoucherHeadText()});
  out.push_back({"Voucher_By_ANo", jesumvch::VoucherSummaryText(false)});
  out.push_back({"Voucher_By_ANoU", jesumvch::VoucherSummaryText(true)});
  return out;
}

}  // namespace frame
