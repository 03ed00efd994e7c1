#pragma once
// The journal batch and voucher-number lists of a period, shared by the voucher print
// and the voucher summary dialogs: the list queries AcctBatches and VoucherHead, their
// open operations and the list fillers.
//
// Both queries take SOB_ID (integer), INS_CODE (text) and PERIOD_NAME (text, "MM-YYYY")
// and list batches and vouchers with unposted lines too.
#include <cstdint>
#include <string>

#include "platform/data/query.h"
#include "platform/forms/controls.h"

namespace voucherform {

// Final texts of the two list queries (header included).
std::string AcctBatchesText();  // distinct ABatch, ADate, AStatus; ordered by ADate
std::string VoucherHeadText();  // distinct ANo, AStatus; ordered by ANo

// Closes the list query, binds SOB_ID, INS_CODE and PERIOD_NAME, executes; true when
// rows came back. Database errors propagate.
bool OpenListQuery(data::Query& query, std::int32_t sob_id, const std::string& ins_code,
                   const std::string& period_name);

// Refills a batch list from an opened AcctBatches: cleared, then ABatch of every row in
// query order, the first item chosen (nothing chosen when there is no row).
void FillBatchList(forms::ComboBox& batches, data::Query& acct_batches);

// Refills both voucher-number lists from an opened VoucherHead the same way (ANO).
void FillVoucherLists(forms::ComboBox& first, forms::ComboBox& last, data::Query& voucher_head);

}  // namespace voucherform
