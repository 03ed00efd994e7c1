/*
 * Describes the account ledger's page as data, namely columns, header lines, texts and boxes, and
 * hands it to the builder in threecol, which does the drawing.
 */
#include "reports/acctthreecol/templates.h"

#include "reports/threecolcommon/threecol_template.h"

namespace acctthreecol {
namespace {

// The account ledger's table: ten columns, a project column among them; the account
// named in the page header.
threecol::Layout LayoutOf(const Edition& e) {
  using threecol::Col;
  threecol::Layout l;
  l.title = kTitle;
  // Each entry gives a column's kind, left edge and width. The columns abut, as in 136 + 22 = 158
  // for Debit, and end at 228 + 29 = 257, the width the header line and date box also use; a
  // changed width shifts every later left edge.
  l.columns = {{Col::Month, 0, 7},     {Col::Day, 7, 7},      {Col::Voucher, 14, 22},
               {Col::Handler, 36, 22}, {Col::Note, 58, 78},   {Col::Project, 136, 22},
               {Col::Debit, 158, 29},  {Col::Credit, 187, 29}, {Col::Dir, 216, 12},
               {Col::Balance, 228, 29}};
  l.header_height = 25;
  l.headings_top = 15;
  // The account line spans 9 to 15 and so ends where the headings begin.
  l.header_lines = {{"AcctM", {0, 9, 257, 6}, 15}};
  l.start_texts = {
      {"TitleM", kTitle, kTitle},
      {"AcctM", "科目名称：([AcctBooks.\"CODE\"]) [AcctBooks.\"CODENAME\"]",
       "科目名称：([AcctBooks.\"CODE\"]) [AcctBooks.\"CODENAME\"]"},
      {"ProjH", "课题编号", "项目编号"},
  };
  l.account_outline = "AcctBooks.\"CODE\" + '-' + AcctBooks.\"CODENAME\"";
  l.column_footer_height = 7;
  l.org_box = {0, 1.5, 138, 5.5};
  l.date_box = {257 - 45, 1.5, 45, 5.5};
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

}  // namespace acctthreecol
