#include "reports/jevchprint/edition.h"

#include <stdexcept>

#include "jevchprint_sql.h"
#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"

namespace jevchprint {
namespace {

std::string FileText(std::string_view name) {
  std::string_view text = jevchprint_sql(name);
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

VoucherQuery VoucherQueryAt(int i) {
  VoucherQuery q;
  q.mode = static_cast<Mode>(i / 4);
  q.unposted = (i % 4) == 1 || (i % 4) == 3;
  q.jj = (i % 4) >= 2;
  return q;
}

int IndexOf(const VoucherQuery& q) {
  return static_cast<int>(q.mode) * 4 + (q.jj ? 2 : 0) + (q.unposted ? 1 : 0);
}

std::string QueryName(const VoucherQuery& q) {
  std::string name = "Voucher_By_";
  switch (q.mode) {
    case Mode::ABatch: name += "ABatch"; break;
    case Mode::ANo: name += "ANo"; break;
    case Mode::AUser: name += "AUser"; break;
  }
  if (q.unposted) name += "U";
  if (q.jj) name += "JJ";
  return name;
}

bool IsJJChart(std::string_view coa_name) {
  return coa_name.find("JJCOA") != std::string_view::npos;
}

std::string VoucherQueryText(const VoucherQuery& q) {
  // The "JJCOA" chart cuts account codes to 13 characters and holds the project in
  // SEGMENT2; every other chart cuts to 14 and holds it in SEGMENT5.
  frame::SqlBlockMap m = frame::SqlBlocks(frame::SqlConstants{q.jj ? 13 : 14,
                                                              frame::Parity::None, 3});
  m["VCH_CUT"] = q.jj ? "13" : "14";
  m["VCH_PROJ_SEG"] = q.jj ? "CC.SEGMENT2" : "CC.SEGMENT5";
  m["VCH_CHUNA_OPTION"] = q.jj ? "'GLJJ_CHUNA'" : "'gl_chuna'";
  // Unposted forms name the last updater of posted lines (ANo: the line's status) or
  // posted headers only.
  if (!q.unposted)
    m["VCH_UPDATER"] = "JH.LAST_UPDATED_BY";
  else if (q.mode == Mode::ANo)
    m["VCH_UPDATER"] = "CASE WHEN L.STATUS = 'P' THEN JH.LAST_UPDATED_BY END";
  else
    m["VCH_UPDATER"] = "CASE WHEN JH.STATUS = 'P' THEN JH.LAST_UPDATED_BY END";
  // The plain chart's unposted forms print the largest ATTRIBUTE4 of the header's lines
  // as the preparer where there is one. Only the headers of the period's lines are
  // aggregated: the others cannot meet a line of the result.
  const bool attr4 = q.unposted && !q.jj;
  m["VCH_ATTR4_COLUMN"] = attr4 ? "       A4.ATTRIBUTE4," : "";
  m["VCH_ATTR4_JOIN"] =
      attr4 ? "  JOIN (SELECT A.JE_HEADER_ID, MAX(A.ATTRIBUTE4) ATTRIBUTE4\n"
              "          FROM GL_JE_LINES A\n"
              "         WHERE A.JE_HEADER_ID IN (SELECT P.JE_HEADER_ID\n"
              "                                    FROM GL_JE_LINES P\n"
              "                                   WHERE P.SET_OF_BOOKS_ID = :SOB_ID\n"
              "                                     AND P.PERIOD_NAME = :PERIOD_NAME)\n"
              "         GROUP BY A.JE_HEADER_ID) A4 ON A4.JE_HEADER_ID = JH.JE_HEADER_ID"
            : "";
  m["VCH_CREATED_NAME"] = attr4 ? "NVL(A4.ATTRIBUTE4, CU.LAST_NAME)" : "CU.LAST_NAME";
  switch (q.mode) {
    case Mode::ABatch:
      m["VCH_MODE_PARAM"] = "-- param: SELE_ABATCH text ''";
      m["VCH_MODE_FILTER"] = "B.NAME = :SELE_ABATCH";
      break;
    case Mode::AUser:
      m["VCH_MODE_PARAM"] = "-- param: CREATE_USER text ''";
      m["VCH_MODE_FILTER"] = "JH.CREATED_BY = TO_NUMBER(:CREATE_USER)";
      break;
    case Mode::ANo:
      break;
  }
  m["VCH_NAMES"] = data::ExpandSql(FileText("voucher_names.sql"), m);
  const char* file = q.mode == Mode::ANo ? (q.unposted ? "Voucher_By_ANoU.sql" : "Voucher_By_ANo.sql")
                                         : (q.unposted ? "Voucher_By_ABatchU.sql"
                                                       : "Voucher_By_ABatch.sql");
  return data::ExpandSql(FileText(file), m);
}

std::string UserText() { return FileText("User.sql"); }

}  // namespace jevchprint
