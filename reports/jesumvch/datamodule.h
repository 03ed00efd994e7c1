#pragma once
// The Jesumvch data module: the frame's session and plain set-of-books query, the
// voucher-number list VoucherHead of one journal source, the two summary queries and
// the report datasets "BookSetsF" and "Voucher"; and the family's parameter globals.
#include <string>

#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"

namespace jesumvch {

// Parameter globals of the family (the common ones are the frame's).
extern std::string SELE_PERIOD;           // period name "MM-YYYY"
extern std::string JE_SOURCE;             // "Carry Forward" or "Payroll"
extern std::string SELE_ANO1, SELE_ANO2;  // first and last voucher number
extern std::string CREATE_USER, MStatus;  // declared, never set or read
// Puts them back to their load-time values (tests).
void ResetFamilyGlobals();

class TDM : public frame::TDM {
 public:
  TDM();

  data::Query VoucherHead;
  data::Query Voucher_By_ANo;   // posted lines only
  data::Query Voucher_By_ANoU;  // lines of any status
  // The template's "Voucher"; pointed at the query of each request.
  data::ReportDataset frxDBDataset2;

  // Each closes its query, binds its parameters from the globals, executes; true when
  // rows came back. Database errors propagate.
  bool OpenVoucherHead();
  bool OpenVoucher_By_ANo();
  bool OpenVoucher_By_ANoU();

  // BookSets, VoucherHead and Voucher_By_ANo, then the frame's own.
  void CloseDB() override;

 private:
  bool OpenSummary(data::Query& q);
};

}  // namespace jesumvch
