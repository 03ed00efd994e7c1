#include "reports/vchsummary/edition.h"

#include <stdexcept>
#include <string_view>

#include "frame/dialog_util.h"
#include "frame/sql_blocks.h"
#include "platform/data/sqlfile.h"
#include "vchsummary_sql.h"

namespace vchsummary {
namespace {

std::string FileText(std::string_view name) {
  std::string_view text = vchsummary_sql(name);
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

// The test that the account value set holds the line's code cut to `len` characters as
// a value of exactly that length, and the cut code.
std::string HasFirstLevel(int len) {
  const std::string n = std::to_string(len);
  return "EXISTS (SELECT 1 FROM FND_FLEX_VALUES_VL F WHERE F.FLEX_VALUE_SET_ID = :COA_ID "
         "AND F.FLEX_VALUE = SUBSTR(CC.SEGMENT3, 1, " + n + ") AND LENGTH(F.FLEX_VALUE) = " + n + ")";
}
std::string Cut(int len) { return "SUBSTR(CC.SEGMENT3, 1, " + std::to_string(len) + ")"; }

// The first-level account code of a line (the code it prints under).
std::string FirstLevelCode(const Edition& e) {
  std::string when;
  int first = e.first_level;
  if (e.two_halves) {
    // An odd-length code belongs to a three-character chart where one holds it.
    when = "WHEN MOD(LENGTH(CC.SEGMENT3), 2) = 1 AND " + HasFirstLevel(3) + " THEN " + Cut(3) + " ";
    first = 4;
  }
  const int other = first == 4 ? 3 : 4;
  return "CASE " + when + "WHEN " + HasFirstLevel(first) + " THEN " + Cut(first) + " WHEN " +
         HasFirstLevel(other) + " THEN " + Cut(other) + " ELSE CC.SEGMENT3 END";
}

std::string LinesText(const Edition& e, Mode mode) {
  // Of the shared blocks only the name-by-year rule is used; it takes no constant.
  frame::SqlBlockMap m = frame::SqlBlocks(frame::SqlConstants{14, frame::Parity::None, 4});
  m["VS_FIRST_LEVEL"] = FirstLevelCode(e);
  m["VS_HALF"] = e.two_halves ? "CASE LENGTH(X.CODE) WHEN 3 THEN 1 WHEN 4 THEN 2 ELSE 3 END" : "1";
  if (mode == Mode::ABatch) {
    m["VS_NAME_COLUMNS"] = "X.BATCH_NAME ABATNAME, '0' VNO1, '0' VNO2";
    m["VS_NAME_GROUP"] = "X.BATCH_NAME, ";
    m["VS_MODE_FILTER"] = "B.NAME = :SELE_ABATCH";
    // A batch's vouchers count by their header's posting status.
    m["VS_STATUS"] = "JH.STATUS";
  } else {
    m["VS_NAME_COLUMNS"] = "'0' ABATNAME, :SELE_ANO1 VNO1, :SELE_ANO2 VNO2";
    m["VS_NAME_GROUP"] = "";
    m["VS_MODE_FILTER"] = "SUBSTR(JH.NAME, 1, 11) BETWEEN :SELE_ANO1 AND :SELE_ANO2";
    // A range of vouchers counts each line by its own posting status.
    m["VS_STATUS"] = "L.STATUS";
  }
  return data::ExpandSql(FileText("summary_lines.sql"), m);
}

}  // namespace

const Edition& EditionOf(frame::Edition edition) {
  static const Edition n{frame::Edition::N, frame::YearRange(2015, 2025), "2015", false,
                         "[Page#]/[TotalPages#]", false, 4};
  static const Edition j{frame::Edition::J, frame::YearRange(2005, 2014), "2006", false,
                         "[Page#]/[TotalPages#]", true, 3};
  // The plain edition's years reach into the newer chart (from 2015): cutting its
  // four-character first level to three characters would put its lines on the wrong
  // accounts, so it finds a line's chart like _J; on the older chart's lines alone this
  // gives the rows of one three-character query.
  static const Edition plain{frame::Edition::Plain, frame::YearRange(2005, 2020), "2006", true,
                             "第[Page#]页  共[TotalPages#]页", true, 3};
  switch (edition) {
    case frame::Edition::N: return n;
    case frame::Edition::J: return j;
    case frame::Edition::Plain: break;
  }
  return plain;
}

std::string QueryName(Mode mode) {
  return mode == Mode::ABatch ? "Voucher_By_ABatch" : "Voucher_By_ANo";
}

std::string SummaryQueryText(const Edition& e, Mode mode) {
  frame::SqlBlockMap m;
  m["VS_LINES"] = LinesText(e, mode);
  const char* file = nullptr;
  if (e.two_halves)
    file = mode == Mode::ABatch ? "Voucher_By_ABatch_J.sql" : "Voucher_By_ANo_J.sql";
  else
    file = mode == Mode::ABatch ? "Voucher_By_ABatch.sql" : "Voucher_By_ANo.sql";
  return data::ExpandSql(FileText(file), m);
}

}  // namespace vchsummary
