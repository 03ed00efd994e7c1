#include "reports/vchsummary/edition.h"

#include <stdexcept>
#include <string_view>

#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"
#include "vchsummary_sql.h"

namespace vchsummary {
namespace {

std::string FileText(std::string_view name) {
  std::string_view text = vchsummary_sql(name);
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

// One half of a summary for a parity rule and a first-level length; `half` orders the
// halves of the _J union.
std::string LinesText(Mode mode, const frame::SqlConstants& c, int half) {
  frame::SqlBlockMap m = frame::SqlBlocks(c);
  m["VS_HALF"] = std::to_string(half);
  if (mode == Mode::ABatch) {
    m["VS_NAME_COLUMNS"] = "B.NAME ABATNAME, '0' VNO1, '0' VNO2";
    m["VS_NAME_GROUP"] = "B.NAME, ";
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
                         "[Page#]/[TotalPages#]", false,
                         frame::SqlConstants{14, frame::Parity::Even, 4}};
  static const Edition j{frame::Edition::J, frame::YearRange(2005, 2014), "2006", false,
                         "[Page#]/[TotalPages#]", true,
                         frame::SqlConstants{13, frame::Parity::None, 3}};
  // The plain edition's years reach into the newer chart (from 2015): cutting its
  // four-character first level to three characters would put its lines on the wrong
  // accounts or drop them, so it sums the two charts' halves like _J; on the older
  // chart's lines alone this gives the same rows as one three-character query.
  static const Edition plain{frame::Edition::Plain, frame::YearRange(2005, 2020), "2006", true,
                             "第[Page#]页  共[TotalPages#]页", true,
                             frame::SqlConstants{13, frame::Parity::None, 3}};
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
  const char* file = nullptr;
  if (e.two_halves) {
    m["VS_LINES_OLD"] = LinesText(mode, frame::SqlConstants{13, frame::Parity::Odd, 3}, 1);
    m["VS_LINES_NEW"] = LinesText(mode, frame::SqlConstants{14, frame::Parity::Even, 4}, 2);
    file = mode == Mode::ABatch ? "Voucher_By_ABatch_J.sql" : "Voucher_By_ANo_J.sql";
  } else {
    m["VS_LINES"] = LinesText(mode, e.sql, 1);
    file = mode == Mode::ABatch ? "Voucher_By_ABatch.sql" : "Voucher_By_ANo.sql";
  }
  return data::ExpandSql(FileText(file), m);
}

}  // namespace vchsummary
