#pragma once
// The Vchsummary data module: the frame's session, set-of-books query and session
// script, the shared list queries AcctBatches and VoucherHead, the two summary queries
// and the report datasets "BookSetsF" and "Voucher"; and the family's parameter globals.
#include <string>

#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"
#include "reports/vchsummary/edition.h"

namespace vchsummary {

// Parameter globals of the family (the common ones are the frame's).
extern std::string SELE_PERIOD;           // period name "MM-YYYY", bound as PERIOD_NAME
extern std::string SELE_ABATCH;           // journal batch name
extern std::string SELE_ANO1, SELE_ANO2;  // first and last voucher number
extern std::string MStatus;               // "A": unposted lines too; "P": posted only
// Puts them back to their load-time values (tests).
void ResetFamilyGlobals();

class TDM : public frame::TDM {
 public:
  explicit TDM(const Edition& edition);

  data::Query AcctBatches, VoucherHead;
  data::Query Voucher_By_ABatch, Voucher_By_ANo;
  // The template's "Voucher"; pointed at the summary query of each request.
  data::ReportDataset frxDBDataset2;

  data::Query& SummaryQuery(Mode mode);

  // Close, bind SOB_ID, INS_CODE and PERIOD_NAME (SELE_PERIOD), execute; true when rows
  // came back.
  bool OpenAcctBatches();
  bool OpenVoucherHead();
  // Close, bind the request's parameters from the globals, execute; true when rows
  // came back.
  bool OpenVoucher_By_ABatch();
  bool OpenVoucher_By_ANo();

  // BookSets, VoucherHead, Voucher_By_ABatch and Voucher_By_ANo, then the frame's own.
  void CloseDB() override;

 private:
  void BindCommon(data::Query& q);
};

}  // namespace vchsummary
