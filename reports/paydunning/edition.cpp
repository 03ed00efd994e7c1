#include "reports/paydunning/edition.h"

#include <stdexcept>

#include "paydunning_sql.h"
#include "platform/data/sqlfile.h"

namespace paydunning {
namespace {

// Fields a case does not assign keep the defaults of DunningEdition: J and Plain leave the three
// widths alone, and J alone sets two_pass.
Edition Make(frame::Edition ed) {
  Edition e;
  e.edition = ed;
  switch (ed) {
    case frame::Edition::N:
      e.page_no_text = "[Page#]/[TotalPages#]";
      e.inum_width_mm = 27;
      e.idesc_width_mm = 62;
      e.icode_width_mm = 26;
      break;
    case frame::Edition::J:
      e.page_no_text = "第[Page#]页  共[TotalPages]页";
      e.two_pass = true;
      break;
    case frame::Edition::Plain:
      e.page_no_text = "第[Page#]页  共[TotalPages#]页";
      break;
  }
  return e;
}

}  // namespace

const Edition& EditionOf(frame::Edition edition) {
  // Built on the first call and kept until the program ends, so dialogs can hold the returned
  // reference.
  static const Edition n = Make(frame::Edition::N), j = Make(frame::Edition::J),
                       plain = Make(frame::Edition::Plain);
  switch (edition) {
    case frame::Edition::N: return n;
    case frame::Edition::J: return j;
    case frame::Edition::Plain: return plain;
  }
  // Reached only by a value outside the three enumerators, which then gets the plain settings.
  return plain;
}

std::string APInvoicesText(frame::Edition edition) {
  std::string_view text = paydunning_sql("AP_Invoices.sql");
  if (text.empty()) throw std::logic_error("query text missing: AP_Invoices.sql");
  frame::SqlBlockMap m = recvpay::Blocks(recvpay::Family::Paydunning, edition);
  // The invoice id of an accounting line: REFERENCE2 read as a number when it is all
  // digits (LTRIM leaves nothing), else none; converted only then, so that one stray
  // text cannot fail the query.
  m["PD_INVOICE_ID"] =
      "CASE WHEN LTRIM(APL.REFERENCE2, '0123456789') IS NULL "
      "THEN TO_NUMBER(APL.REFERENCE2) END";
  return data::ExpandSql(text, m);
}

recvpay::QueryTexts QueryTextsOf(frame::Edition edition) {
  recvpay::QueryTexts t;
  t.acct_code1 = recvpay::AcctCode1Text(recvpay::Family::Paydunning, edition);
  t.acct_code2 = recvpay::AcctCode2Text(recvpay::Family::Paydunning, edition);
  t.vendor = recvpay::VendorText();
  t.ap_invoices = APInvoicesText(edition);
  // The _N and _J packages bind no start date; the plain one binds the empty one, which
  // the query does not read.
  t.binds_period1 = edition == frame::Edition::Plain;
  return t;
}

}  // namespace paydunning
