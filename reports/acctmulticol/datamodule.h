#pragma once
// The Acctmulticol data module: the frame's session, set-of-books query and session
// script, the header and line queries of the multi-column ledger with the detail links
// of the line queries to their header query, and the report datasets "ProjBooksH" and
// "ProjBooksL".
#include "frame/datamodule.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/acctmulticol/edition.h"

namespace acctmulticol {

class TDM : public frame::TDM {
 public:
  explicit TDM(const Edition& edition);
  ~TDM() override;

  const Edition& GetEdition() const { return edition_; }

  data::Query ProjBooksH, ProjBooksHU, ProjBooksL, ProjBooksLU, ProjBooksLJJ, ProjBooksLUJJ;
  data::DataSource OraDataSource1;  // over ProjBooksH: master of ProjBooksL, ProjBooksLJJ
  data::DataSource OraDataSource3;  // over ProjBooksHU: master of ProjBooksLU, ProjBooksLUJJ
  // The template's "ProjBooksH" and "ProjBooksL"; pointed at the queries of each request.
  data::ReportDataset frxDBDataset2, frxDBDataset3;

  data::Query& QueryOf(MultiQuery q);
  // The data source a line query is the detail of.
  data::DataSource& MasterOf(MultiQuery line);

  bool OpenProjBooksH() { return OpenMulti(MultiQuery::ProjBooksH); }
  bool OpenProjBooksHU() { return OpenMulti(MultiQuery::ProjBooksHU); }
  bool OpenProjBooksL() { return OpenMulti(MultiQuery::ProjBooksL); }
  bool OpenProjBooksLU() { return OpenMulti(MultiQuery::ProjBooksLU); }
  // Closes one query, binds its ten parameters from the globals and executes it; true
  // when rows came back. A line query is linked to its header query as it opens: its
  // AcctCodeH is the header's current row's, and it runs again on every move of the
  // header. Opening a header query unlinks and closes its line queries. Database errors
  // propagate.
  bool OpenMulti(MultiQuery q);

  // BookSets and the report queries, then the frame's own.
  void CloseDB() override;

 private:
  const Edition& edition_;
};

}  // namespace acctmulticol
