/*
 * Loads the three query texts of an edition and runs them with parameters taken from the globals.
 * The dialog must therefore set the globals before it opens a query; nothing is read from the
 * controls here.
 */
#include "reports/cashdaily/datamodule.h"

namespace cashdaily {

std::string CASH_CODE, SelePeriod, SeleDate, MStatus;

void ResetFamilyGlobals() {
  CASH_CODE.clear();
  SelePeriod.clear();
  SeleDate.clear();
  MStatus.clear();
}

// The edition is kept by reference and must outlive the module.
TDM::TDM(const Edition& edition)
    : frame::TDM(frame::BookSetsText::Plain),
      DateList(&OraSession1, "DateList"),
      AcctBooks(&OraSession1, "AcctBooks"),
      AcctBooksU(&OraSession1, "AcctBooksU"),
      frxDBDataset2("AcctBooks", &AcctBooks),
      edition_(edition) {
  DateList.LoadSql(DateListText(edition));
  AcctBooks.LoadSql(AcctBooksText(edition, false));
  AcctBooksU.LoadSql(AcctBooksText(edition, true));
}

bool TDM::OpenDateList() {
  DateList.Close();
  DateList.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  DateList.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  DateList.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  DateList.ParamByName("CASH_CODE").AsString(CASH_CODE);
  DateList.ParamByName("PERIOD_NAME").AsString(SelePeriod);
  // Bound but not a condition: the list holds the days of lines of every status.
  DateList.ParamByName("MStatus").AsString(MStatus);
  DateList.Open();
  // Despite the name, true means that rows came back; SetDateList stops on false.
  return DataIsEmpty(DateList);
}

// Shared by both daily queries, so their texts must keep the same parameters.
bool TDM::OpenDaily(data::Query& q) {
  q.Close();
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("CASH_CODE").AsString(CASH_CODE);
  q.ParamByName("YEAR").AsString(frame::YEAR);
  // The year's first period in the form of SelePeriod: YEAR "2015" gives "01-2015".
  q.ParamByName("PERIOD_NAME0").AsString("01-" + frame::YEAR);
  q.ParamByName("SELE_DATE").AsString(SeleDate);
  q.Open();
  return DataIsEmpty(q);
}

void TDM::CloseDB() {
  BookSets.Close();
  DateList.Close();
  AcctBooks.Close();
  AcctBooksU.Close();
  frame::TDM::CloseDB();
}

}  // namespace cashdaily
