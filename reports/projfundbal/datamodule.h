#pragma once
// The Projfundbal data module: the frame's session and set-of-books query (with the
// project value set of SEGMENT5), the three list queries of the dialog, the six funds
// balance queries and the report dataset "AcctBooks".
#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/projfundbal/edition.h"

namespace projfundbal {

class TDM : public frame::TDM {
 public:
  explicit TDM(const Edition& edition);

  const Edition& GetEdition() const { return edition_; }

  data::Query SeleList1;  // funding sources
  data::Query SeleList2;  // departments
  data::Query SeleList3;  // projects
  data::Query ProjBooks, ProjBooksU, ProjBooksP, ProjBooksPU, ProJ, ProJU;
  // The templates' "AcctBooks"; pointed at the query of each request.
  data::ReportDataset frxDBDataset3;

  data::Query& FundsQueryOf(FundsQuery q);

  bool OpenSeleList1();
  bool OpenSeleList2();
  bool OpenSeleList3();
  bool OpenProjBooks() { return OpenFunds(FundsQuery::ProjBooks); }
  bool OpenProjBooksU() { return OpenFunds(FundsQuery::ProjBooksU); }
  bool OpenProjBooksP() { return OpenFunds(FundsQuery::ProjBooksP); }
  bool OpenProjBooksPU() { return OpenFunds(FundsQuery::ProjBooksPU); }
  bool OpenProj() { return OpenFunds(FundsQuery::ProJ); }
  bool OpenProjU() { return OpenFunds(FundsQuery::ProJU); }
  // Closes one funds balance query, binds its eleven parameters from the globals and
  // executes it; true when rows came back.
  bool OpenFunds(FundsQuery q);

  // BookSets, SeleList1, SeleList2 and the four grouped queries, then the frame's own.
  void CloseDB() override;

 private:
  const Edition& edition_;
};

}  // namespace projfundbal
