#pragma once
// The Acctthreecol data module: the frame's session, set-of-books query and session
// script, the four ledger queries and the report dataset "AcctBooks"; and the family's
// parameter globals.
#include <string>

#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/acctthreecol/edition.h"

namespace acctthreecol {

// "U" when unposted lines count, else empty (set by SetSQLParam, read by no query).
extern std::string UStatus;
// Puts the family's globals back to their load-time values (tests).
void ResetFamilyGlobals();

class TDM : public frame::TDM {
 public:
  explicit TDM(const Edition& edition);

  const Edition& GetEdition() const { return edition_; }

  data::Query AcctBooks, AcctBooksU, AcctBooksJJ, AcctBooksJJU;
  // The template's "AcctBooks"; pointed at the query of each request.
  data::ReportDataset frxDBDataset3;

  data::Query& LedgerQueryOf(LedgerQuery q);

  bool OpenAcctBooks() { return OpenLedger(LedgerQuery::AcctBooks); }
  bool OpenAcctBooksU() { return OpenLedger(LedgerQuery::AcctBooksU); }
  bool OpenAcctBooksJJ() { return OpenLedger(LedgerQuery::AcctBooksJJ); }
  bool OpenAcctBooksJJU() { return OpenLedger(LedgerQuery::AcctBooksJJU); }
  // Closes one ledger query, binds its ten parameters from the globals and executes
  // it; true when rows came back. Database errors propagate.
  bool OpenLedger(LedgerQuery q);

  // BookSets, AcctBooks and AcctBooksU, then the frame's own.
  void CloseDB() override;

 private:
  const Edition& edition_;
};

}  // namespace acctthreecol
