// The family's entry points for the package it is linked into.
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/paydunning/dialog.h"
#include "reports/paydunning/edition.h"

namespace frame {

// One dialog class serves every edition; the package carries the edition.
std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<paydunning::TFrm_Paydunning>(package);
}

std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  const recvpay::QueryTexts t = paydunning::QueryTextsOf(package.edition);
  // The frame's own query texts come first, then the family's.
  std::vector<QueryText> out = FrameQueries(BookSetsText::Plain);
  out.push_back({"AcctCode1", t.acct_code1});
  out.push_back({"AcctCode2", t.acct_code2});
  out.push_back({"Vendor", t.vendor});
  out.push_back({"AP_Invoices", t.ap_invoices});
  // AcctValue is not part of QueryTexts and takes no edition, so it is fetched separately.
  out.push_back({"AcctValue", recvpay::AcctValueText()});
  return out;
}

}  // namespace frame
