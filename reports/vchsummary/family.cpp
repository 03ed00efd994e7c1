// The family's entry points for the package it is linked into.
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/vchsummary/dialog.h"
#include "reports/vchsummary/edition.h"
#include "reports/voucherform/voucher_lists.h"

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<vchsummary::TFrm_Vchsummary>(package);
}

// The frame's queries come first, then the two voucher lists, then one summary per mode. A missing
// summary text makes SummaryQueryText throw, so no partial list is returned.
std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  const vchsummary::Edition& e = vchsummary::EditionOf(package.edition);
  std::vector<QueryText> out = FrameQueries(BookSetsText::Plain);
  out.push_back({"AcctBatches", voucherform::AcctBatchesText()});
  out.push_back({"VoucherHead", voucherform::VoucherHeadText()});
  // The name depends on the mode alone: an edition with two halves takes its text from
  // Voucher_By_ABatch_J.sql but still lists it as Voucher_By_ABatch.
  for (vchsummary::Mode m : {vchsummary::Mode::ABatch, vchsummary::Mode::ANo})
    out.push_back({vchsummary::QueryName(m), vchsummary::SummaryQueryText(e, m)});
  return out;
}

}  // namespace frame
