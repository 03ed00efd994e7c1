#include "reports/acctmulticol/datamodule.h"

#include "platform/data/sqlfile.h"

namespace acctmulticol {

TDM::TDM(const Edition& edition)
    : frame::TDM(frame::BookSetsText::Plain),
      ProjBooksH(&OraSession1, "ProjBooksH"),
      ProjBooksHU(&OraSession1, "ProjBooksHU"),
      ProjBooksL(&OraSession1, "ProjBooksL"),
      ProjBooksLU(&OraSession1, "ProjBooksLU"),
      ProjBooksLJJ(&OraSession1, "ProjBooksLJJ"),
      ProjBooksLUJJ(&OraSession1, "ProjBooksLUJJ"),
      OraDataSource1(&ProjBooksH),
      OraDataSource3(&ProjBooksHU),
      frxDBDataset2("ProjBooksH", &ProjBooksH),
      frxDBDataset3("ProjBooksL", &ProjBooksL),
      edition_(edition) {
  for (int i = 0; i < kMultiQueryCount; ++i) {
    const auto q = static_cast<MultiQuery>(i);
    QueryOf(q).LoadSql(QueryText(edition, q));
    // Linked to its header, a line query runs once for all head accounts and steps
    // through them, rather than once per header row.
    if (!IsHeader(q))
      QueryOf(q).SetDetailBatch("AcctCodeH",
                                data::ParseSqlFile(QueryText(edition, q, true)).statement);
  }
}

data::DataSource& TDM::MasterOf(MultiQuery line) {
  return IsUnposted(line) ? OraDataSource3 : OraDataSource1;
}

// Members are destroyed in reverse order of declaration, so the data sources go before the
// queries; unlinking first leaves no line query pointing at a dead master.
TDM::~TDM() {
  for (data::Query* q : {&ProjBooksL, &ProjBooksLU, &ProjBooksLJJ, &ProjBooksLUJJ})
    q->SetMasterSource(nullptr);
}

data::Query& TDM::QueryOf(MultiQuery q) {
  switch (q) {
    case MultiQuery::ProjBooksH: return ProjBooksH;
    case MultiQuery::ProjBooksHU: return ProjBooksHU;
    case MultiQuery::ProjBooksL: return ProjBooksL;
    case MultiQuery::ProjBooksLU: return ProjBooksLU;
    case MultiQuery::ProjBooksLJJ: return ProjBooksLJJ;
    case MultiQuery::ProjBooksLUJJ: return ProjBooksLUJJ;
  }
  return ProjBooksH;
}

bool TDM::OpenMulti(MultiQuery which) {
  data::Query& q = QueryOf(which);
  if (IsHeader(which)) {
    // The line queries follow this header from their own opening on: opening the
    // header runs none of them (an empty header ends the request before its lines).
    for (int i = 0; i < kMultiQueryCount; ++i) {
      const auto line = static_cast<MultiQuery>(i);
      // IsHeader is tested first because MasterOf gives a header its own source, and q would match
      // itself. Opening ProjBooksHU thus resets ProjBooksLU and ProjBooksLUJJ and leaves the other
      // two line queries alone.
      if (IsHeader(line) || MasterOf(line).GetDataSet() != &q) continue;
      QueryOf(line).SetMasterSource(nullptr);
      QueryOf(line).Close();
    }
  }
  q.Close();
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("YEAR").AsString(frame::YEAR);
  q.ParamByName("YEAR1").AsString(Year1(frame::YEAR));
  q.ParamByName("PERIOD_NAME1").AsString(frame::SelePeriod1);
  q.ParamByName("PERIOD_NAME2").AsString(frame::SelePeriod2);
  q.ParamByName("SeleCode1").AsString(frame::SeleCode1);
  q.ParamByName("SeleCode2").AsString(frame::SeleCode2);
  if (!IsHeader(which)) {
    // The detail link: AcctCodeH of the header's current row now and after every move.
    data::DataSource& master = MasterOf(which);
    q.SetMasterSource(&master);
    data::DataSet* h = master.GetDataSet();
    if (h && h->Active() && h->RecordCount() > 0)
      q.ParamByName("AcctCodeH").AsString(h->FieldByName("AcctCodeH").AsString());
  }
  q.Open();
  return DataIsEmpty(q);
}

void TDM::CloseDB() {
  BookSets.Close();
  ProjBooksH.Close();
  ProjBooksL.Close();
  ProjBooksHU.Close();
  ProjBooksLU.Close();
  ProjBooksLJJ.Close();
  ProjBooksLUJJ.Close();
  frame::TDM::CloseDB();
}

}  // namespace acctmulticol
