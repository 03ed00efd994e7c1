/*
 * Loads the four ledger queries with their edition's SQL and runs them with parameters read from
 * globals, not passed as arguments. The dialog's SetSQLParam therefore has to run before an Open
 * method, or the query is bound to the previous request's values. Two report datasets stand
 * between queries and template, and the one for the period rows can be switched between two
 * queries.
 */
#include "reports/genledg/datamodule.h"

namespace genledg {

std::string PERIOD_NAME, MStatus;

void ResetFamilyGlobals() {
  PERIOD_NAME.clear();
  MStatus.clear();
}

TDM::TDM(const Edition& edition)
    : frame::TDM(frame::BookSetsText::Plain),
      AcctCode(&OraSession1, "AcctCode"),
      AcctBalance(&OraSession1, "AcctBalance"),
      AcctBooks(&OraSession1, "AcctBooks"),
      AcctBooksU(&OraSession1, "AcctBooksU"),
      frxDBDataset1("AcctBooks", &AcctBooks),
      frxDBDataset2("AcctBalance", &AcctBalance),
      edition_(edition) {
  // The cast relies on GenledgQuery running from 0 to 3 without gaps; a further query needs
  // kGenledgQueryCount raised and its own case in QueryOf.
  for (int i = 0; i < kGenledgQueryCount; ++i) {
    const auto q = static_cast<GenledgQuery>(i);
    QueryOf(q).LoadSql(QueryText(edition, q));
  }
}

data::Query& TDM::QueryOf(GenledgQuery q) {
  switch (q) {
    case GenledgQuery::AcctCode: return AcctCode;
    case GenledgQuery::AcctBalance: return AcctBalance;
    case GenledgQuery::AcctBooks: return AcctBooks;
    case GenledgQuery::AcctBooksU: return AcctBooksU;
  }
  return AcctCode;
}

// Needs only YEAR and COA_ID, so the account list can be read before a range is chosen.
bool TDM::OpenAcctCode() {
  AcctCode.Close();
  AcctCode.ParamByName("YEAR").AsString(frame::YEAR);
  AcctCode.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  AcctCode.Open();
  return DataIsEmpty(AcctCode);
}

bool TDM::OpenAcctBalance() {
  AcctBalance.Close();
  AcctBalance.ParamByName("YEAR").AsString(frame::YEAR);
  AcctBalance.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  AcctBalance.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  AcctBalance.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  AcctBalance.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  // The first period of the year, whatever last month was chosen: year 2015 gives "01-2015".
  AcctBalance.ParamByName("PERIOD_NAME0").AsString("01-" + frame::YEAR);
  AcctBalance.ParamByName("SELE_CODE1").AsString(frame::SeleCode1);
  AcctBalance.ParamByName("SELE_CODE2").AsString(frame::SeleCode2);
  AcctBalance.ParamByName("MStatus").AsString(MStatus);
  AcctBalance.Open();
  return DataIsEmpty(AcctBalance);
}

// Both period queries take the same parameters. MStatus is not among them: the choice of query
// decides whether unposted lines count.
bool TDM::OpenBooks(data::Query& q) {
  q.Close();
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("SELE_CODE1").AsString(frame::SeleCode1);
  q.ParamByName("SELE_CODE2").AsString(frame::SeleCode2);
  q.ParamByName("YEAR").AsString(frame::YEAR);
  q.ParamByName("PERIOD_NAME1").AsString("01-" + frame::YEAR);
  q.ParamByName("PERIOD_NAME2").AsString(PERIOD_NAME);
  q.Open();
  return DataIsEmpty(q);
}

bool TDM::OpenAcctBooks() { return OpenBooks(AcctBooks); }
bool TDM::OpenAcctBooksU() { return OpenBooks(AcctBooksU); }

void TDM::CloseDB() {
  BookSets.Close();
  AcctCode.Close();
  AcctBalance.Close();
  AcctBooks.Close();
  AcctBooksU.Close();
  frame::TDM::CloseDB();
}

}  // namespace genledg
