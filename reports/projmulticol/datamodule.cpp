/*
 * Opens two project list queries and four pairs of header and line queries, where a line query
 * gives the rows of its header's current project. The request travels in globals: the frame's and
 * this family's SeleProj1 and SeleProj2 are bound anew at each opening of a pair's query, so they
 * have to be set first. A header must be opened before its line query, which takes ProjCode from
 * it and then follows its moves. Reopening a header unlinks and closes its line query, which then
 * has to be opened again.
 */
#include "reports/projmulticol/datamodule.h"

#include "platform/data/sqlfile.h"

namespace projmulticol {

std::string SeleProj1, SeleProj2;

// Clears this family's project range only; the frame's globals keep their values.
void ResetFamilyGlobals() {
  SeleProj1.clear();
  SeleProj2.clear();
}

TDM::TDM(const Edition& edition)
    : frame::TDM(frame::BookSetsText::WithSegment),
      SeleList(&OraSession1, "SeleList"),
      SeleListJJ(&OraSession1, "SeleListJJ"),
      ProjBooksH(&OraSession1, "ProjBooksH"),
      ProjBooksHU(&OraSession1, "ProjBooksHU"),
      ProjBooksJJH(&OraSession1, "ProjBooksJJH"),
      ProjBooksJJHU(&OraSession1, "ProjBooksJJHU"),
      ProjBooksL(&OraSession1, "ProjBooksL"),
      ProjBooksLU(&OraSession1, "ProjBooksLU"),
      ProjBooksJJL(&OraSession1, "ProjBooksJJL"),
      ProjBooksJJLU(&OraSession1, "ProjBooksJJLU"),
      OraDataSource1(&ProjBooksH),
      OraDataSource3(&ProjBooksHU),
      OraDataSource5(&ProjBooksJJH),
      OraDataSource7(&ProjBooksJJHU),
      frxDBDataset2("ProjBooksH", &ProjBooksH),
      frxDBDataset3("ProjBooksL", &ProjBooksL),
      edition_(edition) {
  SeleList.LoadSql(SeleListText(false));
  SeleListJJ.LoadSql(SeleListText(true));
  for (int i = 0; i < kMultiQueryCount; ++i) {
    const auto q = static_cast<MultiQuery>(i);
    // Every query gets its ordinary text here. A line query also gets a second, batch text, from
    // which ParseSqlFile keeps the statement alone.
    QueryOf(q).LoadSql(QueryText(edition, q));
    // Linked to its header, a line query runs once for all projects and steps through
    // them, rather than once per header row (per column page of every project).
    if (!IsHeader(q))
      QueryOf(q).SetDetailBatch("ProjCode",
                                data::ParseSqlFile(QueryText(edition, q, true)).statement);
  }
}

// The line queries are linked to data sources that are members too. Cutting the links first means
// no line query refers to a data source while the members are destroyed one after another.
TDM::~TDM() {
  for (data::Query* q : {&ProjBooksL, &ProjBooksLU, &ProjBooksJJL, &ProjBooksJJLU})
    q->SetMasterSource(nullptr);
}

data::Query& TDM::QueryOf(MultiQuery q) {
  switch (q) {
    case MultiQuery::ProjBooksH: return ProjBooksH;
    case MultiQuery::ProjBooksHU: return ProjBooksHU;
    case MultiQuery::ProjBooksJJH: return ProjBooksJJH;
    case MultiQuery::ProjBooksJJHU: return ProjBooksJJHU;
    case MultiQuery::ProjBooksL: return ProjBooksL;
    case MultiQuery::ProjBooksLU: return ProjBooksLU;
    case MultiQuery::ProjBooksJJL: return ProjBooksJJL;
    case MultiQuery::ProjBooksJJLU: return ProjBooksJJLU;
  }
  return ProjBooksH;
}

// The remainder picks the variant: 1 gives OraDataSource3, which stands on ProjBooksHU. This needs
// the enum to list the line queries in the same order as their headers, or a line query would
// follow the header of another variant.
data::DataSource& TDM::MasterOf(MultiQuery line) {
  switch (static_cast<int>(line) % 4) {
    case 0: return OraDataSource1;
    case 1: return OraDataSource3;
    case 2: return OraDataSource5;
    default: return OraDataSource7;
  }
}

bool TDM::OpenList(data::Query& list) {
  list.Close();
  list.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  list.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  list.ParamByName("PROJ_ID").AsInteger(frame::PROJ_ID);
  list.Open();
  return DataIsEmpty(list);
}

bool TDM::OpenSeleList() { return OpenList(SeleList); }
bool TDM::OpenSeleListJJ() { return OpenList(SeleListJJ); }

bool TDM::OpenMulti(MultiQuery which) {
  data::Query& q = QueryOf(which);
  if (IsHeader(which)) {
    // The line query follows this header from its own opening on: opening the header
    // runs no line query.
    data::Query& line = QueryOf(LineOf(which));
    line.SetMasterSource(nullptr);
    line.Close();
  }
  q.Close();
  q.ParamByName("SOB_ID").AsInteger(frame::SOB_ID);
  q.ParamByName("INS_CODE").AsString(frame::INS_CODE);
  q.ParamByName("ACCT_ID").AsInteger(frame::ACCT_ID);
  q.ParamByName("COA_ID").AsInteger(frame::COA_ID);
  q.ParamByName("PROJ_ID").AsInteger(frame::PROJ_ID);
  q.ParamByName("YEAR").AsString(frame::YEAR);
  q.ParamByName("YEAR1").AsString(Year1(frame::YEAR));
  q.ParamByName("PERIOD_NAME1").AsString(frame::SelePeriod1);
  q.ParamByName("PERIOD_NAME2").AsString(frame::SelePeriod2);
  q.ParamByName("SeleProj1").AsString(SeleProj1);
  q.ParamByName("SeleProj2").AsString(SeleProj2);
  q.ParamByName("SeleCode1").AsString(frame::SeleCode1);
  q.ParamByName("SeleCode2").AsString(frame::SeleCode2);
  if (!IsHeader(which)) {
    // The detail link: ProjCode of the header's current row now and after every move.
    data::DataSource& master = MasterOf(which);
    q.SetMasterSource(&master);
    data::DataSet* h = master.GetDataSet();
    // FieldByName reads the current row, so with a header that is closed or has no rows ProjCode
    // is not bound here.
    if (h && h->Active() && h->RecordCount() > 0)
      q.ParamByName("ProjCode").AsString(h->FieldByName("ProjCode").AsString());
  }
  q.Open();
  return DataIsEmpty(q);
}

void TDM::CloseDB() {
  BookSets.Close();
  SeleList.Close();
  ProjBooksH.Close();
  ProjBooksL.Close();
  ProjBooksHU.Close();
  ProjBooksLU.Close();
  frame::TDM::CloseDB();
}

}  // namespace projmulticol
