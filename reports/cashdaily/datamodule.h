#pragma once
// The Cashdaily data module: the frame's session, set-of-books query and session script,
// the day list DateList, the daily report queries AcctBooks and AcctBooksU and the report
// dataset "AcctBooks"; and the family's parameter globals.
#include <string>

#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/cashdaily/edition.h"

namespace cashdaily {

// Parameter globals of the family (COA_NAME is the frame's).
extern std::string CASH_CODE;   // code prefix of the cash accounts
extern std::string SelePeriod;  // the chosen period: month "-" year
extern std::string SeleDate;    // the chosen day, "YYYY-MM-DD"
extern std::string MStatus;     // "A" with unposted lines, else "P"
// Puts them back to their load-time values (tests).
void ResetFamilyGlobals();

class TDM : public frame::TDM {
 public:
  explicit TDM(const Edition& edition);

  const Edition& GetEdition() const { return edition_; }

  data::Query DateList;               // the days of the period with cash entries
  data::Query AcctBooks, AcctBooksU;  // the daily report, posted only / unposted too
  // The template's "AcctBooks"; pointed at the query of each request.
  data::ReportDataset frxDBDataset2;

  // Each closes its query, binds its parameters from the globals, executes it and
  // returns true when rows came back. Database errors propagate.
  bool OpenDateList();
  bool OpenAcctBooks() { return OpenDaily(AcctBooks); }
  bool OpenAcctBooksU() { return OpenDaily(AcctBooksU); }

  // BookSets, DateList, AcctBooks and AcctBooksU, then the frame's own.
  void CloseDB() override;

 private:
  bool OpenDaily(data::Query& q);

  const Edition& edition_;
};

}  // namespace cashdaily
