#include "reports/jesumvch/edition.h"

#include <stdexcept>

#include "frame/dialog_util.h"
#include "jesumvch_sql.h"
#include "platform/data/sqlfile.h"

namespace jesumvch {
namespace {

std::string FileText(std::string_view name) {
  std::string_view text = jesumvch_sql(name);
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

}  // namespace

const Edition& EditionOf(frame::Edition edition) {
  static const Edition n{frame::Edition::N, frame::YearRange(2015, 2025), "2015"};
  static const Edition j{frame::Edition::J, frame::YearRange(2005, 2014), "2006"};
  // There is no plain edition; a plain package (none is built) would run the _N table.
  return edition == frame::Edition::J ? j : n;
}

std::string VoucherHeadText() { return FileText("VoucherHead.sql"); }

std::string VoucherSummaryText(bool unposted) {
  // Account codes are cut to 14 characters in every chart: the summary has no "JJCOA"
  // variant.
  frame::SqlBlockMap m = frame::SqlBlocks(frame::SqlConstants{14, frame::Parity::None, 3});
  if (unposted) m["POSTED_L"] = "";
  return data::ExpandSql(FileText("Voucher_By_ANo.sql"), m);
}

std::string JournalSourceOf(const std::string& text) {
  return text == "结转" ? "Carry Forward" : "Payroll";
}

}  // namespace jesumvch
