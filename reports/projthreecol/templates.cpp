/*
 * Describes the project ledger's page to the shared three-column builder. LayoutOf turns an
 * edition into a Layout of positions, texts and grouping flags, and BuildTemplate hands that over
 * with the two datasets. The page-number text is the one setting taken from the edition.
 */
#include "reports/projthreecol/templates.h"

#include "reports/threecolcommon/threecol_template.h"

namespace projthreecol {
namespace {

// The project ledger's table: nine columns, no project column; the project and the
// account named in the page header, each project from a new page.
threecol::Layout LayoutOf(const Edition& e) {
  using threecol::Col;
  threecol::Layout l;
  l.title = kTitle;
  // Each entry gives a column, its left edge and its width, so an edge is the previous edge plus
  // the previous width: 41 + 28 = 69 for Note. The last column ends at 226 + 31 = 257, the right
  // edge from which date_box is measured.
  l.columns = {{Col::Month, 0, 7},      {Col::Day, 7, 7},       {Col::Voucher, 14, 27},
               {Col::Handler, 41, 28},  {Col::Note, 69, 83},    {Col::Debit, 152, 31},
               {Col::Credit, 183, 31},  {Col::Dir, 214, 12},    {Col::Balance, 226, 31}};
  l.header_height = 27;
  l.headings_top = 17;
  l.header_lines = {{"ProjM", {0, 7, 165, 9}, 13},
                    {"AcctM", {165, 7, 91, 9}, 13, report::HAlign::Right}};
  l.start_texts = {
      {"TitleM", kTitle, kTitleJJ},
      {"ProjM", kProjLine, kProjLineJJ},
      {"AcctM", kAcctLine, kAcctLine},
  };
  l.project_group = true;
  l.account_outline = "AcctBooks.\"CODE\"";
  l.column_footer_height = 9;
  l.org_box = {0, 0.5, 101, 8.5};
  l.date_box = {257 - 45, 0.5, 45, 8.5};
  l.footer_centred = true;
  l.page_no_text = e.page_no_text;
  return l;
}

}  // namespace

std::string DirectionText(const std::string& acct_side, double balance) {
  return threecol::DirectionText(acct_side, balance);
}

void BuildTemplate(report::Report& rep, const Edition& e, data::ReportDataset& acct_books,
                   data::ReportDataset& book_sets) {
  threecol::BuildTemplate(rep, LayoutOf(e), acct_books, book_sets);
}

}  // namespace projthreecol
