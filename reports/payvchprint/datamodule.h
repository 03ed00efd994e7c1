#pragma once
// The Payvchprint data module: the frame's session and set-of-books queries, the batch
// list query APHead with its list source DataSource1, the four voucher queries and
// the report datasets "BookSetsF" and "Voucher"; and the family's parameter globals.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "platform/forms/controls.h"
#include "reports/payvchprint/edition.h"
#include "frame/chosen_books.h"

namespace payvchprint {

// Parameter globals of the family (the common ones and COA_NAME, SEGMENT, PROJ_ID are
// the frame's).
extern std::string SELE_PERIOD;                 // batch month, year first: "YYYY-MM"
extern std::string SELE_PERIOD1, SELE_PERIOD2;  // first and last accounting date
extern std::string SELE_BATCH_ID;               // chosen batch id as text ('' for none)
extern std::string MStatus;                     // declared, never set or read
// Puts them back to their load-time values (tests).
void ResetFamilyGlobals();

// The rows of APHead as the rows of the batch list (key BATCH_ID, shown BATCH_NAME).
class BatchListSource : public forms::LookupSource {
 public:
  explicit BatchListSource(const data::Query& head) : head_(head) {}
  std::vector<forms::LookupItem> LookupRows() const override;

 private:
  const data::Query& head_;
};

class TDM : public frame::TDM {
 public:
  explicit TDM(frame::Edition edition);

  data::Query APHead;
  BatchListSource DataSource1;
  data::Query APInvoices, APPayments, APInvoicesJJ, APPaymentsJJ;
  // The template's "Voucher"; pointed at the query of each request.
  data::ReportDataset frxDBDataset2;
  // The chosen set of books with its own chart's project value set.
  frame::ChosenBooks ChosenSetOfBooks{*this};

  data::Query& VoucherQueryOf(const VoucherQuery& q);

  bool OpenAPHead();
  bool OpenAPInvoices() { return OpenVoucher({false, false}); }
  bool OpenAPPayments() { return OpenVoucher({true, false}); }
  bool OpenAPInvoicesJJ() { return OpenVoucher({false, true}); }
  bool OpenAPPaymentsJJ() { return OpenVoucher({true, true}); }
  // Closes, binds the query's parameters from the globals and executes; true when
  // rows came back. YEAR is never bound (the query's own default stands).
  bool OpenVoucher(const VoucherQuery& q);

  // BookSets only, as the family's close does.
  void CloseDB() override;
};

}  // namespace payvchprint
