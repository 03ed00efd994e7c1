#pragma once
// What the tests of the four receivables and payables families share: the sets of books
// of the generated ledgers, the report queries' account rules written out as the reports
// state them, a request and the globals it sets, a data module on a ledger, the rows of
// an open AP_Invoices compared cell by cell in the report's order, the raw ledger rows
// loaded for the plain-loop references (with the general-ledger-only rows every report
// lists), the dialogs' list references, and what the dialog tests read back.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/sql_blocks.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/recvpaycommon/datamodule.h"

namespace forms { class ComboBox; }

namespace recvpaytest {

using Text = std::optional<std::string>;  // nullopt is the database's NULL
using Num = std::optional<double>;

// A set of books with the ids the queries bind and its unit value set's name.
struct Books {
  int sob_id, acct_id, coa_id;
  std::string ins_code;
  std::string coa_name;
};
Books MainBooks();
Books JJBooks();  // the "JJCOA" chart: projects in SEGMENT2

// The report query's account test: SEGMENT3 begins with one of the prefixes (none: any),
// and its length is even (2), odd (1) or anything (0).
struct Rules {
  std::vector<std::string> prefixes;
  int parity = 0;
};
// The rules of the receivables (Recvdetail, Recvdunning) or the payables reports.
Rules ReceivableRules(frame::Edition e);
Rules PayableRules(frame::Edition e);

struct Request {
  int sob_id = 0, acct_id = 0, coa_id = 0;
  std::string ins_code, coa_name;
  std::string period1;        // start date 'YYYY-MM-DD'; '' for the dunning reports
  std::string period2;        // end date, or the dunning reports' as-of date
  std::string code1, code2;   // account range
  std::string vendor = "ALL"; // SELE_VENDOR
};
// A request of the detail reports (a date range) and of the dunning reports (a day).
Request DetailRequest(const Books& b, const std::string& p1, const std::string& p2,
                      const std::string& code1, const std::string& code2,
                      const std::string& vendor = "ALL");
Request DunningRequest(const Books& b, const std::string& day, const std::string& code1,
                       const std::string& code2, const std::string& vendor = "ALL");

// Sets the globals OpenAPInvoices binds.
void SetGlobals(const Request& r);
// A data module with these texts connected to the ledger file.
std::unique_ptr<recvpay::TDM> ConnectedDM(const recvpay::QueryTexts& texts,
                                          const std::string& path);

// A row of AP_Invoices; the dunning reports have no ERR, BALDR and BALCR (left empty).
struct Row {
  Text code, codename, sele_vendor, itype;
  long long no = 0;
  Text name, idate, inum, ino, icode, iproj, idesc;
  Num dr, cr;
  Text err;
  Num baldr, balcr;
};

enum class Shape { Detail, Dunning };
std::vector<Row> QueryRows(data::Query& q, Shape shape);

// Compares the rows in the order the reports fix: by counterparty number, then date (an
// empty date last), and for the dunning reports then invoice number (an empty one last).
// Rows that tie on those keys may come in any order among themselves.
void ExpectSameRows(const std::vector<Row>& got, std::vector<Row> want, Shape shape,
                    const std::string& what);

std::string Show(const Text& t);
std::string Show(const Num& n);

// Plain helpers of the references.
std::string Prefix(const std::string& s, size_t n);
// The first n characters of a UTF-8 text.
std::string FirstChars(const std::string& s, size_t n);
double Z(const Num& n);
bool Zero(double v);  // zero to six decimals
std::string TypeText(const Text& code);  // the supplier type's text

// The raw rows the references read.
struct Ledger {
  struct Combination {
    long long chart = 0;
    std::string seg1, seg3;
    Text seg2, seg5;
  };
  struct AeLine {
    long long id = 0, header = 0, vendor = 0, ccid = 0, source_id = 0;
    bool has_vendor = false, has_source_id = false;
    Text source, ref2, ref5, desc;
    std::optional<long long> docseq;
    Num dr, cr;
    bool error = false;
  };
  struct Dist {
    long long sob = 0;
    std::string day;
    std::optional<long long> prepay;
    Text reversal, posted;
  };
  struct JeLine {
    long long header = 0, sob = 0, ccid = 0;
    Text status, day;
    Num dr, cr;
    bool linked = false;
  };
  struct JeHeader {
    Text actual, name, source;
  };
  std::map<std::pair<long long, std::string>, std::string> values;  // (set, value) -> desc
  std::map<long long, Combination> ccs;
  std::map<long long, std::pair<long long, std::string>> ae_headers;  // id -> (sob, day)
  std::map<long long, bool> untransferred;  // header id -> GL_TRANSFER_FLAG 'N' 
  std::vector<AeLine> ae_lines;
  std::map<long long, Dist> dists;                              // distribution id
  std::vector<std::pair<long long, long long>> payments;        // payment id, invoice id
  std::map<long long, std::pair<std::string, Text>> vendors;    // id -> (name, type code)
  std::vector<JeLine> je_lines;
  std::map<long long, JeHeader> je_headers;
  std::map<std::string, Text> sources_zhs;  // JE_SOURCE_NAME -> DESCRIPTION (ZHS)
};
Ledger LoadLedger(const std::string& path);

// The account tests every branch shares (unit, range on the leading part as long as
// code1, that part a value of the value set, prefixes and parity); fills the range-level
// value and its description. The chart is each branch's own test.
bool AccountOk(const Ledger& l, const Request& r, const Rules& rules,
               const Ledger::Combination& cc, std::string& code, std::string& name);
// The same tests without the value-set entry (the dunning reports' key and payment sums).
bool InRange(const Request& r, const Rules& rules, const Ledger::Combination& cc);
// The project code of a combination: SEGMENT2 in a "JJCOA" chart, else SEGMENT5.
Text ProjectOf(const Request& r, const Ledger::Combination& cc);
// A counterparty number passes the supplier filter.
bool VendorOk(const Request& r, const std::string& number);
// The SELE_VENDOR column of a row of that counterparty.
std::string SeleVendor(const Request& r, const std::string& number);

// The general-ledger-only lines (posted actual journal lines without a subledger link,
// with a ZHS source), grouped by range-level value, source, day, voucher, account and
// project, dated from `from` ('' : no lower bound) to r.period2; `err` is the ERR cell of
// their rows (the dunning reports have none). `before` receives the sums of the lines
// dated before `from`.
struct Sums {
  double dr = 0, cr = 0;
};
std::vector<Row> GlOnlyRows(const Ledger& l, const Request& r, const Rules& rules,
                            const std::string& from, const Text& err, Sums* before);

// The rows of the detail reports' AP_Invoices, computed the plain way: Recvdetail counts
// the accounting lines of invoice distributions only (`distributions_only`), Paydetail
// every payables accounting line of the supplier. Every counterparty with an opening
// balance and no line in the range has an empty row, counterparty 99999 too.
std::vector<Row> DetailReferenceRows(const std::string& ledger, const Request& r,
                                     const Rules& rules, bool distributions_only);

// What the detail table's "累      计" prints: every counterparty's opening once and every
// row's movement, on the debit side (receivables) or the credit side (payables).
double GrandBalance(const std::vector<Row>& rows, bool credit_side);
// What the dunning list's "累      计" owes or holds: every row's debit minus credit
// (receivables) or credit minus debit (payables).
double DunningTotal(const std::vector<Row>& rows, bool credit_side);

// The balance the general ledger holds on the accounts of the request (posted actual
// journal lines of the set of books and chart up to r.period2), on the debit side
// (receivables) or the credit side (payables).
double LedgerBalance(const Ledger& l, const Request& r, const Rules& rules, bool credit_side);
// The same side's sum of the supplier's payables accounting lines up to r.period2 that
// never reached the general ledger (GL_TRANSFER_FLAG 'N'): of invoice distributions only
// (`distributions_only`), or all of them.
double Untransferred(const Ledger& l, const Request& r, const Rules& rules, bool credit_side,
                     bool distributions_only);

// A package run on a ledger for the year 2016 through the batch host: the detail tables
// from 2016-01-01 to 2016-12-31, the dunning lists as of 2016-12-31.
struct YearRun {
  std::string package;
  frame::Edition edition;
  int resp, org;
  Books books;
  std::string code1, code2;
};
// Runs it, writing the prepared pages' dump into `out_dir`, and returns the number the
// memo `memo` of the total line shows (NaN when the run or the memo fails).
double RunTotal(const std::string& ledger, const YearRun& run, bool dunning,
                const std::string& memo, const std::string& out_dir);

// What a family's total line is checked against.
struct TotalRule {
  bool dunning;             // as of a day, the open items; else the detail table
  bool credit_side;         // payables
  bool distributions_only;  // the detail table counts invoice distributions only
  bool untransferred;       // the total counts the lines that never reached the ledger
  Rules (*rules)(frame::Edition);
  const char* memo;  // the total line's amount memo
};
// On the demo ledger, for 2016, every run's total line shows the general ledger's
// balance of the accounts in its range plus, where the report counts them, the payables
// lines that never reached the ledger. Skips when the demo ledger or the host is not built.
void ExpectTotalsAgreeWithTheLedger(const std::vector<YearRun>& runs, const TotalRule& rule);
// A family's runs: the _N and _J editions on the main books with their account ranges,
// the plain edition on the main books and on the "JJCOA" books (ranges of the family's
// accounts only: 121..253 would take in the payables accounts 232 to 234).
std::vector<YearRun> YearRuns(const std::string& family, bool receivables);

// The items "<code>-<name>" of an account list: the enabled values of `coa_id` whose
// first `len` characters are one of `codes`, of the given parity (as Rules), that pass
// the chart-year filter for `year`, named by the name-by-year rule; ordered by code.
std::vector<std::string> ReferenceAccountItems(const std::string& ledger, int coa_id,
                                               const std::string& year,
                                               const std::vector<std::string>& codes,
                                               size_t len, int parity);
// The suppliers of the set of books with a paid non-zero prepayment dated up to `day`,
// ordered by number: (number, name).
std::vector<std::pair<long long, std::string>> ReferenceVendors(const std::string& ledger,
                                                                int sob_id,
                                                                const std::string& day);

// The dialog tests' front end: records messages and prepared reports; modal dialogs are
// cancelled.
class Capture : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  int RunModal(forms::Form&) override;
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& o) override {
    reports.push_back(prepared);
    options.push_back(o);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }
  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
  std::vector<rt::PreviewOptions> options;
};

// The texts of a memo, page after page, in print order; the first ("<missing>": none).
std::vector<std::string> Texts(const report::PreparedReport& r, const std::string& memo);
std::string First(const report::PreparedReport& r, const std::string& memo);
std::vector<std::string> Items(const forms::ComboBox& cb);

// An amount for a fixture's INSERT: NULL for 0.
std::string SqlAmount(double v);

}  // namespace recvpaytest
