#pragma once
// The Cashbankjnl data module: the frame's session, set-of-books query and session
// script, the account list AcctCode, the journal queries AcctBooks and AcctBooksU and
// the report dataset "AcctBooks"; and the family's parameter globals.
#include <string>

#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/cashbankjnl/edition.h"

namespace cashbankjnl {

// Parameter globals of the family (COA_NAME, SelePeriod1 and SelePeriod2 are the
// frame's).
extern std::string CodeType;              // "cash" or "bank"
extern std::string ListCode1, ListCode2;  // first-level codes of the account list
extern std::string SELE_CODE;             // the chosen account's code
// Puts them back to their load-time values (tests).
void ResetFamilyGlobals();

class TDM : public frame::TDM {
 public:
  explicit TDM(const Edition& edition);

  const Edition& GetEdition() const { return edition_; }

  data::Query AcctCode;               // the cash or bank accounts of the list
  data::Query AcctBooks, AcctBooksU;  // the journal, posted only / unposted too
  // The same for a chart whose COA_NAME holds "JJ" (no even-length rule in _N).
  data::Query AcctBooksJJ, AcctBooksJJU;
  // The template's "AcctBooks"; pointed at the query of each request.
  data::ReportDataset frxDBDataset3;

  // Each closes its query, binds its parameters from the globals, executes it and
  // returns true when rows came back. Database errors propagate.
  bool OpenAcctCode();
  bool OpenAcctBooks() { return OpenJournal(AcctBooks); }
  bool OpenAcctBooksU() { return OpenJournal(AcctBooksU); }
  bool OpenAcctBooksJJ() { return OpenJournal(AcctBooksJJ); }
  bool OpenAcctBooksJJU() { return OpenJournal(AcctBooksJJU); }
  // The journal query of a request: by the chart and whether unposted lines count.
  data::Query& JournalQuery(bool jj_chart, bool unposted);
  bool OpenJournalOf(bool jj_chart, bool unposted) {
    return OpenJournal(JournalQuery(jj_chart, unposted));
  }

  // BookSets, AcctCode and the journal queries, then the frame's own.
  void CloseDB() override;

 private:
  bool OpenJournal(data::Query& q);

  const Edition& edition_;
};

}  // namespace cashbankjnl
