// The family's entry points for the package it is linked into.
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/cashbankjnl/dialog.h"
#include "reports/cashbankjnl/edition.h"

namespace frame {

// CreateForm hands the package to the dialog's constructor.
std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<cashbankjnl::TFrm_Cashbankjnl>(package);
}

// The frame's own texts come first, then the family's five. The two flags are unposted and
// jj_chart, in that order: (false, true) is AcctBooksJJ and (true, false) is AcctBooksU, so
// swapping them would exchange those two texts.
std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  const cashbankjnl::Edition& e = cashbankjnl::EditionOf(package.edition);
  std::vector<QueryText> out = FrameQueries(BookSetsText::Plain);
  out.push_back({"AcctCode", cashbankjnl::AcctCodeText(e)});
  out.push_back({"AcctBooks", cashbankjnl::AcctBooksText(e, false)});
  out.push_back({"AcctBooksU", cashbankjnl::AcctBooksText(e, true)});
  out.push_back({"AcctBooksJJ", cashbankjnl::AcctBooksText(e, false, true)});
  out.push_back({"AcctBooksJJU", cashbankjnl::AcctBooksText(e, true, true)});
  return out;
}

}  // namespace frame
