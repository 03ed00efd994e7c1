#pragma once
// The three-column subsidiary ledger template frxReport1 (debit, credit and balance),
// built once for the account and the project ledgers: each account (within each
// project, where there is a project group) from a new page, its opening line, its lines
// month by month, and after each month the month total and the year-to-date line with
// the running balance and its direction. It reads the request's ledger query as
// "AcctBooks" and the chosen set of books as "BookSetsF". What the two ledgers do
// differently is the Layout.
#include <string>
#include <vector>

#include "platform/report/report.h"

namespace data { class ReportDataset; }

namespace threecol {

inline constexpr const char* kUnpostedMark = "含未过账";

// The columns of the ledger table, left to right.
enum class Col { Month, Day, Voucher, Handler, Note, Project, Debit, Credit, Dir, Balance };

struct Column {
  Col col;
  double left, width;  // millimetres from the band's left edge
};

// A one-line text of the page header above the column headings (黑体, vertically centred,
// cut at its box).
struct HeaderLine {
  std::string memo;
  report::Box box;
  double font_px;
  report::HAlign halign = report::HAlign::Left;
};

// A memo text set when the report starts: `text`, or `text_jj` when the chosen set of
// books' COA_NAME holds "JJ".
struct StartText {
  std::string memo, text, text_jj;
};

struct Layout {
  std::string title;                  // the report's title (document and print job)
  std::vector<Column> columns;        // the table's columns, in order
  double header_height = 25;          // page header
  double headings_top = 15;           // the column headings, 10 mm high
  std::vector<HeaderLine> header_lines;
  std::vector<StartText> start_texts;  // the title and the texts that differ by ledger
  // GroupHeader3/GroupFooter3 on AcctBooks."PROJNO": each project from a new page.
  bool project_group = false;
  std::string account_outline;        // outline text of the account group
  // Column footer: its height and the boxes of the unit line and the print time; the
  // texts are vertically centred (and the unit line cut at its box) when `centred`.
  double column_footer_height = 7;
  report::Box org_box, date_box;
  bool footer_centred = false;
  std::string page_no_text;           // PageNoM, by edition
};

// Builds frxReport1 into `rep` (cleared first).
void BuildTemplate(report::Report& rep, const Layout& layout, data::ReportDataset& acct_books,
                   data::ReportDataset& book_sets);

// The handlers of a ledger whose "AcctBooks" rows carry ACCTTYPE (the normal side), the
// opening BA0/BA1, the year's sums before the range BDR1/BCR1 and each line's PDR/PCR
// (also the cash and bank journal's): before an account's first row, the opening's label
// in `opening_memo` ("年初余额" from January, else "期初余额"), its direction and the
// year-to-date sums; before each line, the sums and the running balance with its
// direction (script variables TDR, TCR, BAL, DRorCR).
void OpeningLine(report::Script& s, const std::string& opening_memo);
void RunningBalance(report::Script& s);
// Declares the script variables those two handlers keep.
void AddBalanceVariables(report::Report& rep);

// The direction of a balance on an account of the given normal side ("借" or "贷"):
// that side, or "平" when the balance rounded to two decimals is zero.
std::string DirectionText(const std::string& acct_side, double balance);

}  // namespace threecol
