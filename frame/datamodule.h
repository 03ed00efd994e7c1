#pragma once
// The data module base TDM and the parameter globals every package shares.
//
// Each package has its own copy of this code (the frame is linked statically into
// every package), so the globals below are one set per loaded package, shared by all
// dialog instances of that package. Families derive their data module from TDM, add
// their queries and Open<Query> operations, and extend CloseDB.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/family.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "platform/data/session.h"

namespace frame {

class TDM;

// Which set-of-books text the package's BookSets runs.
enum class BookSetsText {
  Plain,        // sets of books of the responsibility and unit (parameters RESP_ID, ORG_ID)
  WithSegment,  // the same plus PROJ_ID, the value set of column :SEGMENT (Trialbal,
                // Projthreecol, Projmulticol, Jevchprint, Payvchprint); BookSet holds
                // the plain text
  Segment5,     // the same plus PROJ_ID of column SEGMENT5, no SEGMENT parameter
                // (Projfundbal)
};

// ---- Parameter globals common to all packages ----
extern TDM* DM;                 // the data module of the current dialog
extern std::int32_t SOB_ID;     // chosen set of books
extern std::string SOB_NAME;
extern std::int32_t SOB_NO;     // 1-based position of the chosen set of books (initially 1)
extern std::string YEAR;        // fiscal year, four digits
extern std::int32_t ORG_ID;     // the user's operating unit (from the host)
extern std::int32_t RESP_ID;    // the user's responsibility (from the host)
extern std::int32_t ACCT_ID;    // chart of accounts of the set of books
extern std::string INS_CODE;    // unit code
extern std::string INS_NAME;    // unit name
extern std::int32_t COA_ID;     // account value set
// Globals several families add and the shared start-up reads or writes.
extern std::string SEGMENT;     // project segment column: "SEGMENT5" or "SEGMENT2"
extern std::string COA_NAME;    // name of the unit value set of the chosen set of books
extern std::int32_t PROJ_ID;    // project value set
extern std::string SeleCode1, SeleName1, SeleCode2, SeleName2;
extern std::string SelePeriod1, SelePeriod2;

// Puts every global above back to its value at load time (DM null, SOB_NO 1, texts
// empty, numbers 0). A package never needs it; programs that run several dialogs of a
// directly linked family in one process (tests) do.
void ResetGlobals();

// The final texts of the frame's set-of-books queries for a package of that kind:
// "BookSets", and "BookSet" for BookSetsText::WithSegment.
std::vector<QueryText> FrameQueries(BookSetsText kind);

class TDM {
 public:
  explicit TDM(BookSetsText kind = BookSetsText::Plain);
  virtual ~TDM();
  TDM(const TDM&) = delete;
  TDM& operator=(const TDM&) = delete;

  BookSetsText Kind() const { return kind_; }

  // The session every query and script of the data module uses (and the code
  // dictionary's own query).
  data::Session OraSession1;
  // The sets of books the user may see (columns SOB_ID, SOB_NAME, ACCT_ID, INS_CODE,
  // INS_NAME, COA_ID, COA_NAME, LPERIOD_NAME, and PROJ_ID where the kind has it).
  data::Query BookSets;
  // The plain text, read once at start-up for COA_NAME (used by the WithSegment
  // families only; present in every data module, idle in the others).
  data::Query BookSet;
  // "ALTER SESSION SET NLS_LANGUAGE='SIMPLIFIED CHINESE';" then "COMMIT;".
  data::Script OraScript1;
  // The current set-of-books row for the report templates.
  data::ReportDataset BookSetsF;

  // Hands the logon text to the session as its connect string and connects; any
  // failure yields false (no message; the text is never shown or logged).
  virtual bool ConnDB(const std::string& logon);

  // True when the query holds at least one row (the negation of its end-of-data flag).
  static bool DataIsEmpty(const data::DataSet& query);

  // Closes BookSets, binds RESP_ID and ORG_ID (and SEGMENT for the WithSegment kind)
  // from the globals, executes; true when rows came back. Database errors propagate.
  virtual bool OpenBookSets();

  // Closes BookSet, binds RESP_ID and ORG_ID, executes and goes to the first row.
  // Database errors propagate.
  virtual void OpenBookSet();

  // The common part of the families' SetSQLParam: moves BookSets to row `sob_no`
  // (1-based, as SOB_NO) and copies its SOB_ID, SOB_NAME, ACCT_ID, INS_CODE, INS_NAME
  // and COA_ID into the globals. Families copy COA_NAME and PROJ_ID themselves where
  // their Part says so.
  void TakeSetOfBooks(int sob_no);

  // Executes OraScript1.
  virtual void ExecuteScript();

  // Closes BookSets and BookSet; families extend it with their report queries (and call
  // this base).
  virtual void CloseDB();

 private:
  BookSetsText kind_;
};

}  // namespace frame
