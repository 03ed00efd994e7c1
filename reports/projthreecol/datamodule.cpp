/*
 * Holds the project ledger's queries and the globals that carry a request to them. The constructor
 * loads the SQL once; after that a request sets the globals and opens a query, which binds their
 * values at that moment. Globals changed later reach a query only when it is opened again.
 */
#include "reports/projthreecol/datamodule.h"

#include "reports/projlists/projlists.h"

namespace projthreecol {

std::string SeleProj1, SeleProj2, UStatus;

void ResetFamilyGlobals() {
  SeleProj1.clear();
  SeleProj2.clear();
  UStatus.clear();
}

TDM::TDM(const Edition& edition)
    : frame::TDM(frame::BookSetsText::WithSegment),
      SeleList(&OraSession1, "SeleList"),
      SeleListJJ(&OraSession1, "SeleListJJ"),
      AcctBooks(&OraSession1, "AcctBooks"),
      AcctBooksU(&OraSession1, "AcctBooksU"),
      AcctBooksJJ(&OraSession1, "AcctBooksJJ"),
      AcctBooksUJJ(&OraSession1, "AcctBooksUJJ"),
      frxDBDataset3("AcctBooks", &AcctBooks),
      edition_(edition) {
  SeleList.LoadSql(projlists::SeleListText());
  // Both lists load the same text and bind the same PROJ_ID, but each keeps its own result.
  SeleListJJ.LoadSql(projlists::SeleListText());
  for (int i = 0; i < kLedgerQueryCount; ++i) {
    const auto q = static_cast<LedgerQuery>(i);
    LedgerQueryOf(q).LoadSql(LedgerQueryText(edition, q));
  }
}

bool TDM::OpenSeleList() { return projlists::OpenList(SeleList, frame::PROJ_ID); }

bool TDM::OpenSeleListJJ() { return projlists::OpenList(SeleListJJ, frame::PROJ_ID); }

data::Query& TDM::LedgerQueryOf(LedgerQuery q) {
  switch (q) {
    case LedgerQuery::AcctBooks: return AcctBooks;
    case LedgerQuery::AcctBooksU: return AcctBooksU;
    case LedgerQuery::AcctBooksJJ: return AcctBooksJJ;
    case LedgerQuery::AcctBooksUJJ: return AcctBooksUJJ;
  }
  // A value outside the enum falls back to AcctBooks, so the reference is valid in any case.
  return AcctBooks;
}

bool TDM::OpenLedger(LedgerQuery which) {
  data::Query& q = LedgerQueryOf(which);
  // The earlier result is closed before new values are bound, so a repeated request runs afresh.
  q.Close();
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("SELE_CODE1").AsString(frame::SeleCode1);
  q.ParamByName("SELE_CODE2").AsString(frame::SeleCode2);
  q.ParamByName("YEAR").AsString(frame::YEAR);
  // The first period of the year, "01-2015" for 2015, whatever month the chosen range starts with.
  q.ParamByName("PERIOD_NAME0").AsString("01-" + frame::YEAR);
  q.ParamByName("PERIOD_NAME1").AsString(frame::SelePeriod1);
  q.ParamByName("PERIOD_NAME2").AsString(frame::SelePeriod2);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("PROJ_ID").AsInteger(frame::PROJ_ID);
  q.ParamByName("SeleProj1").AsString(SeleProj1);
  q.ParamByName("SeleProj2").AsString(SeleProj2);
  q.Open();
  return DataIsEmpty(q);
}

void TDM::CloseDB() {
  BookSets.Close();
  AcctBooks.Close();
  AcctBooksU.Close();
  frame::TDM::CloseDB();
}

}  // namespace projthreecol
