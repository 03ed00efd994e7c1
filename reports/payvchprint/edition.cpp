/*
 * Supplies the per-edition settings and assembles the SQL of the voucher queries. A VoucherQuery's
 * two flags decide its index, its name, its code cut and its text, so these functions must agree
 * on what the flags mean. VoucherQueryText works from the inside out: it expands the small
 * fragments first, stores them as blocks, and expands the main query last.
 */
#include "reports/payvchprint/edition.h"

#include <stdexcept>

#include "frame/dialog_util.h"
#include "payvchprint_sql.h"
#include "platform/data/sqlfile.h"

namespace payvchprint {
namespace {

// An empty result counts as a missing file and throws, so a wrong name stops here and not as
// faulty SQL in the database.
std::string FileText(std::string_view name) {
  std::string_view text = payvchprint_sql(name);
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

}  // namespace

// Both records are function statics, so the references handed out stay valid for as long as the
// dialog keeps them. The initializers are positional and must follow the field order of Edition.
const Edition& EditionOf(frame::Edition edition) {
  static const Edition n{frame::Edition::N, frame::YearRange(2015, 2025), "2015",
                         "2015-01-01", "2016-01-01", 14};
  static const Edition j{frame::Edition::J, frame::YearRange(2005, 2014), "2006",
                         "2007-01-01", "2008-01-01", 13};
  // There is no plain edition; a plain package (none is built) would run the _N table.
  return edition == frame::Edition::J ? j : n;
}

// Inverse of IndexOf for 0 to 3: the low bit is by_dates and the upper half is jj, so 3 gives both
// flags and IndexOf returns 2 + 1 = 3.
VoucherQuery VoucherQueryAt(int i) { return VoucherQuery{(i % 2) == 1, i >= 2}; }

int IndexOf(const VoucherQuery& q) { return (q.jj ? 2 : 0) + (q.by_dates ? 1 : 0); }

std::string QueryName(const VoucherQuery& q) {
  std::string name = q.by_dates ? "APPayments" : "APInvoices";
  if (q.jj) name += "JJ";
  return name;
}

bool IsJJChart(std::string_view coa_name) {
  return coa_name.find("JJCOA") != std::string_view::npos;
}

// For edition N the plain chart gives 14, while its twin gives 13.
int CutOf(frame::Edition edition, const VoucherQuery& q) {
  return q.jj ? 13 : EditionOf(edition).cut;
}

std::string APHeadText() { return FileText("APHead.sql"); }

std::string VoucherQueryText(frame::Edition edition, const VoucherQuery& q) {
  const int cut = CutOf(edition, q);
  frame::SqlBlockMap m = frame::SqlBlocks(frame::SqlConstants{cut, frame::Parity::None, 3});
  m["PV_CUT"] = std::to_string(cut);
  m["PV_PROJ_SEG"] = q.jj ? "CC.SEGMENT2" : "CC.SEGMENT5";
  // Only the plain chart's batch query keeps a year with its definition ('2006': the
  // account names of value attribute 5); the others leave it empty (attribute 6).
  m["PV_YEAR"] = (!q.by_dates && !q.jj) ? "2006" : "";
  m["PV_COLUMNS"] = FileText("voucher_columns.sql");
  m["PV_ORDER"] = FileText("voucher_order.sql");
  // Expanded with the blocks set so far, so whatever this fragment uses must be put into m above
  // this line.
  m["PV_PAYMENT_COLUMNS"] = data::ExpandSql(FileText("payment_columns.sql"), m);

  // A copy, so the invoice half's user columns and filter do not leak into the payment blocks or
  // the main query.
  frame::SqlBlockMap inv = m;
  inv["PV_CREATED_BY"] = "I.CREATED_BY";
  inv["PV_UPDATED_BY"] = "I.LAST_UPDATED_BY";
  inv["PV_INVOICE_NAMES"] = data::ExpandSql(FileText("voucher_names.sql"), inv);
  // Year-first text sorts in date order, so BETWEEN works on strings and includes both end days:
  // 2015-01-01 to 2016-01-01 still takes in 2016-01-01.
  inv["PV_INVOICE_FILTER"] =
      q.by_dates ? "TO_CHAR(H.ACCOUNTING_DATE, 'YYYY-MM-DD') BETWEEN :SELE_PERIOD1 AND :SELE_PERIOD2"
                 : "I.BATCH_ID = TO_NUMBER(:SELE_BATCH_ID)";
  m["PV_INVOICE_HALF"] = data::ExpandSql(FileText("invoice_half.sql"), inv);

  // The same voucher_names.sql is expanded again, this time with the payment's user columns from C
  // in place of the invoice's from I.
  frame::SqlBlockMap pay = m;
  pay["PV_CREATED_BY"] = "C.CREATED_BY";
  pay["PV_UPDATED_BY"] = "C.LAST_UPDATED_BY";
  m["PV_PAYMENT_NAMES"] = data::ExpandSql(FileText("voucher_names.sql"), pay);

  return data::ExpandSql(FileText(q.by_dates ? "APPayments.sql" : "APInvoices.sql"), m);
}

}  // namespace payvchprint
