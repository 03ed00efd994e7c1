#pragma once
// The Trialbal data module: the frame's session and set-of-books queries, the two list
// queries of the dialog, the eight balance queries and the report dataset
// "AcctBalance"; and the family's parameter globals.
#include <string>

#include "frame/chosen_books.h"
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

  // The chosen set of books with the project value set of its own chart.
  frame::ChosenBooks ChosenSetOfBooks{*this};

  data::Query& BalanceQueryOf(BalanceQuery q);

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
