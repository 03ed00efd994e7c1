#pragma once
// The Jevchprint data module: the frame's session and set-of-books queries, the list
// queries AcctBatches, VoucherHead and User, the twelve voucher queries and the report
// datasets "BookSetsF" and "Voucher"; and the family's parameter globals.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "platform/forms/controls.h"
#include "reports/jevchprint/edition.h"
#include "frame/chosen_books.h"

namespace jevchprint {

// Parameter globals of the family (the common ones and COA_NAME, SEGMENT, PROJ_ID are
// the frame's).
extern std::string SELE_PERIOD;  // period name "MM-YYYY"
extern std::string SELE_ABATCH;  // journal batch name
extern std::string SELE_ANO1, SELE_ANO2;  // first and last voucher number
extern std::string CREATE_USER;  // user id of the preparer, as text ('' when none)
extern std::string MStatus;      // declared, never set or read
// Puts them back to their load-time values (tests).
void ResetFamilyGlobals();

// The rows of the query User as the rows of the preparer list (key USER_ID, shown
// LAST_NAME): DataSource1 of the data module.
class UserListSource : public forms::LookupSource {
 public:
  explicit UserListSource(const data::Query& user) : user_(user) {}
  std::vector<forms::LookupItem> LookupRows() const override;

 private:
  const data::Query& user_;
};

class TDM : public frame::TDM {
 public:
  TDM();

  data::Query AcctBatches, VoucherHead, User;
  UserListSource DataSource1;
  // The twelve voucher queries.
  data::Query Voucher_By_ABatch, Voucher_By_ABatchU, Voucher_By_ABatchJJ, Voucher_By_ABatchUJJ;
  data::Query Voucher_By_ANo, Voucher_By_ANoU, Voucher_By_ANoJJ, Voucher_By_ANoUJJ;
  data::Query Voucher_By_AUser, Voucher_By_AUserU, Voucher_By_AUserJJ, Voucher_By_AUserUJJ;
  // The templates' "Voucher"; pointed at the query of each request.
  data::ReportDataset frxDBDataset2;
  // The chosen set of books with its own chart's project value set.
  frame::ChosenBooks ChosenSetOfBooks{*this};

  data::Query& VoucherQueryOf(const VoucherQuery& q);

  bool OpenAcctBatches();
  bool OpenVoucherHead();
  bool OpenUserHead();
  // Closes, binds the parameters of the query's mode from the globals and executes one
  // voucher query; true when rows came back (TDM.OpenVoucher_By_<...>).
  bool OpenVoucher(const VoucherQuery& q);

  // BookSets, VoucherHead, Voucher_By_ABatch and Voucher_By_ANo, then the frame's own.
  void CloseDB() override;
};

}  // namespace jevchprint
