/*
 * Prepares and runs the queries behind the cash and bank journals. The constructor loads the
 * edition's texts once; after that the dialog fills the frame's and this family's globals, and the
 * Open methods bind them as they stand at that moment, so the globals must be set before a query
 * is opened. The four journal queries share one set of parameters, which lets OpenJournal serve
 * them.
 */
#include "reports/cashbankjnl/datamodule.h"

namespace cashbankjnl {

std::string CodeType, ListCode1, ListCode2, SELE_CODE;

void ResetFamilyGlobals() {
  CodeType.clear();
  ListCode1.clear();
  ListCode2.clear();
  SELE_CODE.clear();
}

TDM::TDM(const Edition& edition)
    : frame::TDM(frame::BookSetsText::Plain),
      AcctCode(&OraSession1, "AcctCode"),
      AcctBooks(&OraSession1, "AcctBooks"),
      AcctBooksU(&OraSession1, "AcctBooksU"),
      AcctBooksJJ(&OraSession1, "AcctBooksJJ"),
      AcctBooksJJU(&OraSession1, "AcctBooksJJU"),
      frxDBDataset3("AcctBooks", &AcctBooks),
      edition_(edition) {
  AcctCode.LoadSql(AcctCodeText(edition));
  AcctBooks.LoadSql(AcctBooksText(edition, false));
  AcctBooksU.LoadSql(AcctBooksText(edition, true));
  AcctBooksJJ.LoadSql(AcctBooksText(edition, false, true));
  AcctBooksJJU.LoadSql(AcctBooksText(edition, true, true));
}

data::Query& TDM::JournalQuery(bool jj_chart, bool unposted) {
  if (jj_chart) return unposted ? AcctBooksJJU : AcctBooksJJ;
  return unposted ? AcctBooksU : AcctBooks;
}

bool TDM::OpenAcctCode() {
  // Closed first so that a reopened query runs again with the new values.
  AcctCode.Close();
  AcctCode.ParamByName("YEAR").AsString(frame::YEAR);
  AcctCode.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  AcctCode.ParamByName("ListCode1").AsString(ListCode1);
  AcctCode.ParamByName("ListCode2").AsString(ListCode2);
  AcctCode.Open();
  // True stands for rows found: SetCodeList fills its list just in that case.
  return DataIsEmpty(AcctCode);
}

bool TDM::OpenJournal(data::Query& q) {
  q.Close();
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("YEAR").AsString(frame::YEAR);
  // PERIOD_NAME0 is the year's first month in the month-year form of the other two periods: year
  // 2015 gives "01-2015".
  q.ParamByName("PERIOD_NAME0").AsString("01-" + frame::YEAR);
  q.ParamByName("PERIOD_NAME1").AsString(frame::SelePeriod1);
  q.ParamByName("PERIOD_NAME2").AsString(frame::SelePeriod2);
  q.ParamByName("SELE_CODE").AsString(SELE_CODE);
  q.ParamByName("CodeType").AsString(CodeType);
  q.Open();
  return DataIsEmpty(q);
}

void TDM::CloseDB() {
  BookSets.Close();
  AcctCode.Close();
  AcctBooks.Close();
  AcctBooksU.Close();
  AcctBooksJJ.Close();
  AcctBooksJJU.Close();
  frame::TDM::CloseDB();
}

}  // namespace cashbankjnl
