#pragma once
// The Projthreecol data module: the frame's session, set-of-books queries (the project
// form of BookSets, which carries PROJ_ID) and session script, the two project list
// queries, the four ledger queries and the report dataset "AcctBooks"; and the
// family's parameter globals.
#include <string>

#include "frame/chosen_books.h"
#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/projthreecol/edition.h"

namespace projthreecol {

// The first and last project code of the range (SetSQLParam).
extern std::string SeleProj1, SeleProj2;
// "U" when unposted lines count, else empty (set by SetSQLParam, read by no query).
extern std::string UStatus;
// Puts the family's globals back to their load-time values (tests).
void ResetFamilyGlobals();

class TDM : public frame::TDM {
 public:
  explicit TDM(const Edition& edition);

  const Edition& GetEdition() const { return edition_; }

  // The projects of the value set PROJ_ID (columns PROJCODE, PROJNAME).
  data::Query SeleList, SeleListJJ;
  data::Query AcctBooks, AcctBooksU, AcctBooksJJ, AcctBooksUJJ;
  // The template's "AcctBooks"; pointed at the query of each request.
  data::ReportDataset frxDBDataset3;
  // The chosen set of books with the project value set of its own chart.
  frame::ChosenBooks ChosenSetOfBooks{*this};

  // Close the list query, bind PROJ_ID from the global, execute; true when rows came.
  bool OpenSeleList();
  bool OpenSeleListJJ();

  data::Query& LedgerQueryOf(LedgerQuery q);

  bool OpenAcctBooks() { return OpenLedger(LedgerQuery::AcctBooks); }
  bool OpenAcctBooksU() { return OpenLedger(LedgerQuery::AcctBooksU); }
  bool OpenAcctBooksJJ() { return OpenLedger(LedgerQuery::AcctBooksJJ); }
  bool OpenAcctBooksUJJ() { return OpenLedger(LedgerQuery::AcctBooksUJJ); }
  // Closes one ledger query, binds its thirteen parameters from the globals and
  // executes it; true when rows came back. Database errors propagate.
  bool OpenLedger(LedgerQuery q);

  // BookSets, AcctBooks and AcctBooksU, then the frame's own.
  void CloseDB() override;

 private:
  const Edition& edition_;
};

}  // namespace projthreecol
