/*
 * Loads the texts of the list and balance queries once, at construction, for the edition given,
 * and later runs them on request. Each open function closes its query, binds the parameters from
 * the frame's and the family's globals and executes it, so the dialog must fill those globals
 * first. The result stays in the query object, where the dialog walks the lists and the templates
 * read the balance rows through frxDBDataset2.
 */
#include "reports/trialbal/datamodule.h"

namespace trialbal {

std::string P1, P2, SeleProj1, SeleProj2;

void ResetFamilyGlobals() {
  P1.clear();
  P2.clear();
  SeleProj1.clear();
  SeleProj2.clear();
}

// frxDBDataset2 starts on ProjAcctBalance only as a placeholder: the templates know it as
// "AcctBalance", and the dialog points it at the query of each request before showing a report.
TDM::TDM(const Edition& edition)
    : frame::TDM(frame::BookSetsText::WithSegment),
      AcctCode(&OraSession1, "AcctCode"),
      SeleList(&OraSession1, "SeleList"),
      AcctBalance(&OraSession1, "AcctBalance"),
      AcctBalanceU(&OraSession1, "AcctBalanceU"),
      AcctBalanceJJ(&OraSession1, "AcctBalanceJJ"),
      AcctBalanceJJU(&OraSession1, "AcctBalanceJJU"),
      ProjAcctBalance(&OraSession1, "ProjAcctBalance"),
      ProjAcctBalanceU(&OraSession1, "ProjAcctBalanceU"),
      ProjAcctBalanceJJ(&OraSession1, "ProjAcctBalanceJJ"),
      ProjAcctBalanceJJU(&OraSession1, "ProjAcctBalanceJJU"),
      frxDBDataset2("AcctBalance", &ProjAcctBalance),
      edition_(edition) {
  AcctCode.LoadSql(AcctCodeText(edition));
  SeleList.LoadSql(SeleListText());
  // The loop casts 0 to 7 straight to BalanceQuery, so kBalanceQueryCount must grow with the
  // enumeration or a new query would stay without text.
  for (int i = 0; i < kBalanceQueryCount; ++i) {
    const auto q = static_cast<BalanceQuery>(i);
    BalanceQueryOf(q).LoadSql(BalanceQueryText(edition, q));
  }
}

data::Query& TDM::BalanceQueryOf(BalanceQuery q) {
  switch (q) {
    case BalanceQuery::AcctBalance: return AcctBalance;
    case BalanceQuery::AcctBalanceU: return AcctBalanceU;
    case BalanceQuery::AcctBalanceJJ: return AcctBalanceJJ;
    case BalanceQuery::AcctBalanceJJU: return AcctBalanceJJU;
    case BalanceQuery::ProjAcctBalance: return ProjAcctBalance;
    case BalanceQuery::ProjAcctBalanceU: return ProjAcctBalanceU;
    case BalanceQuery::ProjAcctBalanceJJ: return ProjAcctBalanceJJ;
    case BalanceQuery::ProjAcctBalanceJJU: return ProjAcctBalanceJJU;
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return AcctBalance;
}

bool TDM::OpenAcctCode() {
  AcctCode.Close();
  AcctCode.ParamByName("YEAR").AsString(frame::YEAR);
  AcctCode.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  AcctCode.Open();
  // DataIsEmpty gives true when rows came back, the reverse of what its name suggests; SetCodeList
  // relies on this.
  return DataIsEmpty(AcctCode);
}

bool TDM::OpenSeleList() {
  SeleList.Close();
  SeleList.ParamByName("PROJ_ID").AsInteger(frame::PROJ_ID);
  SeleList.Open();
  return DataIsEmpty(SeleList);
}

bool TDM::OpenBalance(BalanceQuery which) {
  data::Query& q = BalanceQueryOf(which);
  q.Close();
  q.ParamByName("YEAR").AsString(frame::YEAR);
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("PERIOD_NAME1").AsString(frame::SelePeriod1);
  q.ParamByName("PERIOD_NAME2").AsString(frame::SelePeriod2);
  q.ParamByName("SELE_CODE1").AsString(frame::SeleCode1);
  q.ParamByName("SELE_CODE2").AsString(frame::SeleCode2);
  // Only the four per-project queries get the project range and PROJ_ID.
  if (IsPerProject(which)) {
    q.ParamByName("SeleProj1").AsString(SeleProj1);
    q.ParamByName("SeleProj2").AsString(SeleProj2);
  }
  q.ParamByName("P1").AsString(P1);
  q.ParamByName("P2").AsString(P2);
  if (IsPerProject(which)) q.ParamByName("PROJ_ID").AsInteger(frame::PROJ_ID);
  q.Open();
  return DataIsEmpty(q);
}

void TDM::CloseDB() {
  BookSets.Close();
  AcctBalance.Close();
  AcctBalanceU.Close();
  frame::TDM::CloseDB();
}

}  // namespace trialbal
