/*
 * Assembles the query texts for one edition: the report query is expanded from its embedded SQL
 * here, while the account and vendor lists come from the shared recvpay builders.
 */
#include "reports/paydetail/edition.h"

#include <stdexcept>

#include "paydetail_sql.h"
#include "platform/data/sqlfile.h"

namespace paydetail {
const Edition& EditionOf(frame::Edition edition) { return recvpay::DetailEditionOf(edition); }

std::string APInvoicesText(frame::Edition edition) {
  std::string_view text = paydetail_sql("AP_Invoices.sql");
  // Checked before expansion, so a missing embedded file raises logic_error here instead of
  // yielding an empty statement.
  if (text.empty()) throw std::logic_error("query text missing: AP_Invoices.sql");
  return data::ExpandSql(text, recvpay::Blocks(recvpay::Family::Paydetail, edition));
}

recvpay::QueryTexts QueryTextsOf(frame::Edition edition) {
  recvpay::QueryTexts t;
  t.acct_code1 = recvpay::AcctCode1Text(recvpay::Family::Paydetail, edition);
  t.acct_code2 = recvpay::AcctCode2Text(recvpay::Family::Paydetail, edition);
  t.vendor = recvpay::VendorText();
  t.ap_invoices = APInvoicesText(edition);
  return t;
}

}  // namespace paydetail
