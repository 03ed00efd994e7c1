#pragma once
// The Genledg data module: the frame's session and set-of-books queries, the level-1
// account list, the opening balances, the period rows (posted only, or unposted lines
// included) and the report datasets "AcctBooks" and "AcctBalance" (the frame's
// "BookSetsF" is the third); and the family's parameter globals.
#include <string>

#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/genledg/edition.h"

namespace genledg {

// Parameter globals of the family (the common ones are the frame's; SeleCode1/2 too).
extern std::string PERIOD_NAME;  // the chosen last period: month, "-", year
extern std::string MStatus;      // "A" with unposted lines included, else "P"
// Puts them back to their load-time values (tests).
void ResetFamilyGlobals();

class TDM : public frame::TDM {
 public:
  explicit TDM(const Edition& edition);

  const Edition& GetEdition() const { return edition_; }

  data::Query AcctCode;     // level-1 accounts of the dialog's lists
  data::Query AcctBalance;  // level-1 accounts of the range with their year-opening balance
  data::Query AcctBooks;    // period rows, posted lines
  data::Query AcctBooksU;   // period rows, posted and unposted lines
  // "AcctBooks", pointed at AcctBooks or AcctBooksU by each request.
  data::ReportDataset frxDBDataset1;
  // "AcctBalance" over AcctBalance.
  data::ReportDataset frxDBDataset2;

  data::Query& QueryOf(GenledgQuery q);

  // Each closes its query, binds the parameters from the globals, executes; true when
  // rows came back. Database errors propagate.
  bool OpenAcctCode();
  bool OpenAcctBalance();
  bool OpenAcctBooks();
  bool OpenAcctBooksU();

  // BookSets, AcctCode, AcctBalance, AcctBooks and AcctBooksU, then the frame's own.
  void CloseDB() override;

 private:
  bool OpenBooks(data::Query& q);
  const Edition& edition_;
};

}  // namespace genledg
