/*
 * Holds the list and balance queries of the project funds report and runs them with values taken
 * from the frame's globals. The constructor loads every query text once; after that an Open method
 * only binds parameters and executes. The caller must therefore set the globals first, which the
 * dialog does in SetSQLParam.
 */
#include "reports/projfundbal/datamodule.h"

namespace projfundbal {

// The edition is kept by reference and must outlive the module. The report dataset starts on
// ProjBooks only as an initial target.
TDM::TDM(const Edition& edition)
    : frame::TDM(frame::BookSetsText::Segment5),
      SeleList1(&OraSession1, "SeleList1"),
      SeleList2(&OraSession1, "SeleList2"),
      SeleList3(&OraSession1, "SeleList3"),
      ProjBooks(&OraSession1, "ProjBooks"),
      ProjBooksU(&OraSession1, "ProjBooksU"),
      ProjBooksP(&OraSession1, "ProjBooksP"),
      ProjBooksPU(&OraSession1, "ProjBooksPU"),
      ProJ(&OraSession1, "ProJ"),
      ProJU(&OraSession1, "ProJU"),
      frxDBDataset3("AcctBooks", &ProjBooks),
      edition_(edition) {
  SeleList1.LoadSql(SeleList1Text());
  SeleList2.LoadSql(SeleList2Text());
  SeleList3.LoadSql(SeleList3Text());
  // The cast relies on the FundsQuery values running from 0 to kFundsQueryCount - 1 without gaps.
  for (int i = 0; i < kFundsQueryCount; ++i) {
    const auto q = static_cast<FundsQuery>(i);
    FundsQueryOf(q).LoadSql(FundsQueryText(edition, q));
  }
}

data::Query& TDM::FundsQueryOf(FundsQuery q) {
  switch (q) {
    case FundsQuery::ProjBooks: return ProjBooks;
    case FundsQuery::ProjBooksU: return ProjBooksU;
    case FundsQuery::ProjBooksP: return ProjBooksP;
    case FundsQuery::ProjBooksPU: return ProjBooksPU;
    case FundsQuery::ProJ: return ProJ;
    case FundsQuery::ProJU: return ProJU;
  }
  // Reached only by a value outside the six cases, for instance a bad cast from an integer.
  return ProjBooks;
}

bool TDM::OpenSeleList1() {
  SeleList1.Open();
  return DataIsEmpty(SeleList1);
}

bool TDM::OpenSeleList2() {
  // Closed first so that the query runs again with the new parameter values.
  SeleList2.Close();
  SeleList2.ParamByName("PROJ_ID").AsInteger(frame::PROJ_ID);
  SeleList2.Open();
  return DataIsEmpty(SeleList2);
}

bool TDM::OpenSeleList3() {
  SeleList3.Close();
  SeleList3.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  SeleList3.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  SeleList3.ParamByName("PROJ_ID").AsInteger(frame::PROJ_ID);
  SeleList3.Open();
  return DataIsEmpty(SeleList3);
}

bool TDM::OpenFunds(FundsQuery which) {
  data::Query& q = FundsQueryOf(which);
  q.Close();
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("YEAR").AsString(frame::YEAR);
  // The period names are month first: year 2015 with month 03 binds "01-2015" here and "03-2015"
  // to both PERIOD_NAME and PERIOD_NAME1.
  q.ParamByName("PERIOD_NAME0").AsString("01-" + frame::YEAR);
  q.ParamByName("PERIOD_NAME").AsString(frame::SelePeriod1);
  q.ParamByName("PERIOD_NAME1").AsString(frame::SelePeriod1);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("PROJ_ID").AsInteger(frame::PROJ_ID);
  // For funding sources and departments these hold the whole item text, code and name; for
  // projects only the code.
  q.ParamByName("SeleCode1").AsString(frame::SeleCode1);
  q.ParamByName("SeleCode2").AsString(frame::SeleCode2);
  q.Open();
  return DataIsEmpty(q);
}

void TDM::CloseDB() {
  BookSets.Close();
  SeleList1.Close();
  SeleList2.Close();
  ProjBooks.Close();
  ProjBooksU.Close();
  ProjBooksP.Close();
  ProjBooksPU.Close();
  frame::TDM::CloseDB();
}

}  // namespace projfundbal
