#pragma once
// The Payvchprint family's edition table and the final texts of its queries.
//
// The _N and _J editions run the same code; they differ in the year list and default,
// the design dates of the two date pickers, and the cut of account codes in the
// queries of the plain chart (14 in _N, 13 in _J; the "JJCOA" twins cut to 13 in both).
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace payvchprint {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;  // YearCB items
  std::string default_year;        // YearCB text at start
  std::string first_date;          // DateTimePicker1 design date, "YYYY-MM-DD"
  std::string last_date;           // DateTimePicker2 design date
  int cut = 14;                    // code cut of APInvoices and APPayments
};

const Edition& EditionOf(frame::Edition edition);

// The four voucher queries: by batch or by dates, plain chart or the "JJCOA" twin.
struct VoucherQuery {
  bool by_dates = false;  // APPayments (dates) or APInvoices (batch)
  bool jj = false;        // the twin whose project lies in SEGMENT2
};
constexpr int kVoucherQueryCount = 4;
VoucherQuery VoucherQueryAt(int i);  // APInvoices, APPayments, APInvoicesJJ, APPaymentsJJ
int IndexOf(const VoucherQuery& q);
std::string QueryName(const VoucherQuery& q);

// Whether a set of books' unit value set name marks the "JJCOA" chart.
bool IsJJChart(std::string_view coa_name);

// Code cut length of a voucher query in an edition.
int CutOf(frame::Edition edition, const VoucherQuery& q);

// Final texts (header included, placeholders expanded) of the family's queries.
std::string APHeadText();
std::string VoucherQueryText(frame::Edition edition, const VoucherQuery& q);

}  // namespace payvchprint
