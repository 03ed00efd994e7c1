#pragma once
// The Projmulticol data module: the frame's session, set-of-books queries (the project
// form of BookSets, which carries PROJ_ID) and session script, the two project list
// queries, the four header and four line queries of the project multi-column ledger
// with the detail links of the line queries to their header queries, the report
// datasets "ProjBooksH" and "ProjBooksL", and the family's range globals.
#include <string>

#include "frame/chosen_books.h"
#include "frame/datamodule.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/projmulticol/edition.h"

namespace projmulticol {

// The first and last project code of the range (SetSQLParam).
extern std::string SeleProj1, SeleProj2;
// Puts the family's globals back to their load-time values (tests).
void ResetFamilyGlobals();

class TDM : public frame::TDM {
 public:
  explicit TDM(const Edition& edition);
  ~TDM() override;

  const Edition& GetEdition() const { return edition_; }

  data::Query SeleList, SeleListJJ;  // columns PROJCODE, PROJNAME
  // The chosen set of books with the project value set of its own chart.
  frame::ChosenBooks ChosenSetOfBooks{*this};
  data::Query ProjBooksH, ProjBooksHU, ProjBooksJJH, ProjBooksJJHU;
  data::Query ProjBooksL, ProjBooksLU, ProjBooksJJL, ProjBooksJJLU;
  // Over the four header queries: the master sources of the matching line queries.
  data::DataSource OraDataSource1, OraDataSource3, OraDataSource5, OraDataSource7;
  // The template's "ProjBooksH" and "ProjBooksL"; pointed at the queries of each request.
  data::ReportDataset frxDBDataset2, frxDBDataset3;

  data::Query& QueryOf(MultiQuery q);
  // The data source over the header query that a line query is the detail of.
  data::DataSource& MasterOf(MultiQuery line);

  // Close the list query, bind ACCT_ID, INS_CODE and PROJ_ID, execute; true when rows
  // came back.
  bool OpenSeleList();
  bool OpenSeleListJJ();

  bool OpenProjBooksH() { return OpenMulti(MultiQuery::ProjBooksH); }
  bool OpenProjBooksHU() { return OpenMulti(MultiQuery::ProjBooksHU); }
  bool OpenProjBooksJJH() { return OpenMulti(MultiQuery::ProjBooksJJH); }
  bool OpenProjBooksJJHU() { return OpenMulti(MultiQuery::ProjBooksJJHU); }
  bool OpenProjBooksL() { return OpenMulti(MultiQuery::ProjBooksL); }
  bool OpenProjBooksLU() { return OpenMulti(MultiQuery::ProjBooksLU); }
  bool OpenProjBooksJJL() { return OpenMulti(MultiQuery::ProjBooksJJL); }
  bool OpenProjBooksJJLU() { return OpenMulti(MultiQuery::ProjBooksJJLU); }
  // Closes one query, binds its parameters from the globals and executes it; true when
  // rows came back. A line query is linked to its header query as it opens: its
  // ProjCode is the header's current row's, and it runs again on every move of the
  // header. Opening a header query unlinks and closes its line query. Database errors
  // propagate.
  bool OpenMulti(MultiQuery q);

  // BookSets, SeleList, ProjBooksH, ProjBooksL, ProjBooksHU, ProjBooksLU, then the
  // frame's own.
  void CloseDB() override;

 private:
  bool OpenList(data::Query& list);
  const Edition& edition_;
};

}  // namespace projmulticol
