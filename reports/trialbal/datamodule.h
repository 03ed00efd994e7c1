#pragma once
// The Trialbal data module: the frame's session and set-of-books queries, the two list
// queries of the dialog, the eight balance queries and the report dataset
// "AcctBalance"; and the family's parameter globals.
#include <string>

#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/trialbal/edition.h"

namespace trialbal {

// Parameter globals of the family (the common ones are the frame's).
extern std::string P1, P2;                // lowest and highest account level, as typed
extern std::string SeleProj1, SeleProj2;  // first and last project code
// Puts them back to their load-time values (tests).
void ResetFamilyGlobals();

class TDM : public frame::TDM {
 public:
  explicit TDM(const Edition& edition);

  const Edition& GetEdition() const { return edition_; }

  data::Query AcctCode;  // level-1 accounts
  data::Query SeleList;  // projects
  data::Query AcctBalance, AcctBalanceU, AcctBalanceJJ, AcctBalanceJJU;
  data::Query ProjAcctBalance, ProjAcctBalanceU, ProjAcctBalanceJJ, ProjAcctBalanceJJU;
  // The templates' "AcctBalance"; pointed at the query of each request.
  data::ReportDataset frxDBDataset2;

  // The set-of-books text with the project value set, run for a segment other than
  // the one SEGMENT holds (a user whose sets of books belong to both charts).
  data::Query ProjSets;

  data::Query& BalanceQueryOf(BalanceQuery q);

  // PROJ_ID of the set of books in row `sob_no` of BookSets when the project segment
  // is `segment`; 0 when the chart has no such segment.
  std::int32_t ProjectValueSet(const std::string& segment, int sob_no);

  bool OpenAcctCode();
  bool OpenSeleList();
  bool OpenAcctBalance() { return OpenBalance(BalanceQuery::AcctBalance); }
  bool OpenAcctBalanceU() { return OpenBalance(BalanceQuery::AcctBalanceU); }
  bool OpenAcctBalanceJJ() { return OpenBalance(BalanceQuery::AcctBalanceJJ); }
  bool OpenAcctBalanceJJU() { return OpenBalance(BalanceQuery::AcctBalanceJJU); }
  bool OpenProjAcctBalance() { return OpenBalance(BalanceQuery::ProjAcctBalance); }
  bool OpenProjAcctBalanceU() { return OpenBalance(BalanceQuery::ProjAcctBalanceU); }
  bool OpenProjAcctBalanceJJ() { return OpenBalance(BalanceQuery::ProjAcctBalanceJJ); }
  bool OpenProjAcctBalanceJJU() { return OpenBalance(BalanceQuery::ProjAcctBalanceJJU); }
  // Closes, binds the parameters from the globals and executes one balance query;
  // true when rows came back.
  bool OpenBalance(BalanceQuery q);

  // BookSets, AcctBalance and AcctBalanceU, then the frame's own.
  void CloseDB() override;

 private:
  const Edition& edition_;
};

}  // namespace trialbal
