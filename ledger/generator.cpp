/*
 * Fills a new SQLite database with a ledger of the chosen size and moves it to the output path
 * only when it is complete. Generate creates the tables in a temporary file and hands the
 * connection to Generator::Run, which writes accounts, people, projects and suppliers first, then
 * walks the years, periods and books. All rows go into one transaction, and the indexes follow
 * them. Steps of Run pass results on through the generator's members, so the order of its calls
 * matters.
 */
#include "ledger/generator.h"

#include <filesystem>

#include "ledger/gen_internal.h"
#include "ledger_schema.h"

namespace ledgergen {
namespace gen {

// The counts have limits set by the code that uses them. WriteProjects builds two-digit group
// codes and keeps 110199 for the disabled group, so groups must stay below 99; jj_groups must not
// pass 10, as its code has one digit. At least two groups are needed for the extra range under
// 110102.
SizeConfig ConfigFor(Size size) {
  SizeConfig c;
  switch (size) {
    case Size::kSmall:
      c.years = {ledger::kYearsSmall.begin(), ledger::kYearsSmall.end()};
      c.extra_accounts = 10; c.nested = 0;  // more than twelve sub-accounts under some heads
      // With these numbers WriteProjects makes 16 detail projects: in each of 3 groups the second
      // of 4 projects becomes a summary with two sub-projects, giving 5, and the disabled group
      // adds 1.
      c.groups = 3; c.projects_per_group = 4; c.jj_groups = 2; c.vendors = 10;
      c.journals_main = 14; c.journals_unit2 = 3; c.journals_sob2 = 3; c.journals_jj = 5;
      c.ap_docs = 3; c.managers = 6;
      break;
    case Size::kDemo:
      c.years = {ledger::kYearsDemo.begin(), ledger::kYearsDemo.end()};
      c.extra_accounts = 8; c.nested = 0;
      c.groups = 6; c.projects_per_group = 6; c.jj_groups = 3; c.vendors = 30;
      c.journals_main = 90; c.journals_unit2 = 12; c.journals_sob2 = 12; c.journals_jj = 25;
      c.ap_docs = 12; c.managers = 15;
      break;
    case Size::kLarge:
      for (int y = ledger::kFirstYearLarge; y <= ledger::kLastYearLarge; ++y) c.years.push_back(y);
      c.extra_accounts = 350; c.nested = 18;
      c.groups = 25; c.projects_per_group = 20; c.jj_groups = 5; c.vendors = 300;
      c.journals_main = 1750; c.journals_unit2 = 200; c.journals_sob2 = 200; c.journals_jj = 300;
      // The main unit's busy year: over 100,000 journal lines, for benchmarks of a year's books.
      c.busy_year = ledger::kBusyYearLarge; c.journals_busy = 2550;
      c.ap_docs = 60; c.managers = 40;
      break;
  }
  return c;
}

Stats Generator::Run() {
  WriteFoundation();
  WriteValueSets();
  // Must come before WriteProjects, which picks expense accounts from main_.pool and takes a
  // remainder by the pool's size, so an empty pool would divide by zero.
  main_ = BuildMainAccounts(cfg_.extra_accounts, cfg_.nested);
  AddCaseAccounts();
  jj_ = BuildJJAccounts(size_ == Size::kLarge ? 20 : 0);
  WriteAccounts(main_, ledger::kVsAccount, kHierAccount);
  WriteAccounts(jj_, ledger::kVsAccountJJ, kHierAccountJJ);
  // Fills managers_, from which WriteProjects draws the task managers; run the other way round, it
  // would index an empty vector.
  WritePeople();
  WriteProjects();
  WriteCalendar();
  WriteVendors();

  ins_ccid_ = std::make_unique<Insert>(
      db_, "GL_CODE_COMBINATIONS",
      "CODE_COMBINATION_ID,CHART_OF_ACCOUNTS_ID,ACCOUNT_TYPE,ENABLED_FLAG,SUMMARY_FLAG,"
      "DETAIL_POSTING_ALLOWED_FLAG,TEMPLATE_ID,SEGMENT1,SEGMENT2,SEGMENT3,SEGMENT4,SEGMENT5,"
      "SEGMENT6,START_DATE_ACTIVE");
  ins_header_ = std::make_unique<Insert>(
      db_, "GL_JE_HEADERS",
      "JE_HEADER_ID,JE_BATCH_ID,SET_OF_BOOKS_ID,NAME,JE_SOURCE,JE_CATEGORY,PERIOD_NAME,"
      "CURRENCY_CODE,ACTUAL_FLAG,STATUS,DEFAULT_EFFECTIVE_DATE,DESCRIPTION,DOC_SEQUENCE_VALUE,"
      "BUDGET_VERSION_ID,ENCUMBRANCE_TYPE_ID,RUNNING_TOTAL_DR,RUNNING_TOTAL_CR,"
      "RUNNING_TOTAL_ACCOUNTED_DR,RUNNING_TOTAL_ACCOUNTED_CR,POSTED_DATE,CREATED_BY,"
      "CREATION_DATE,LAST_UPDATED_BY,LAST_UPDATE_DATE");
  ins_line_ = std::make_unique<Insert>(
      db_, "GL_JE_LINES",
      "JE_HEADER_ID,JE_LINE_NUM,SET_OF_BOOKS_ID,CODE_COMBINATION_ID,PERIOD_NAME,EFFECTIVE_DATE,"
      "STATUS,ENTERED_DR,ENTERED_CR,ACCOUNTED_DR,ACCOUNTED_CR,DESCRIPTION,ATTRIBUTE1,ATTRIBUTE2,"
      "ATTRIBUTE3,ATTRIBUTE4,ATTRIBUTE5,GL_SL_LINK_ID,CREATED_BY,CREATION_DATE");
  ins_balance_ = std::make_unique<Insert>(
      db_, "GL_BALANCES",
      "SET_OF_BOOKS_ID,CODE_COMBINATION_ID,CURRENCY_CODE,PERIOD_NAME,ACTUAL_FLAG,"
      "BUDGET_VERSION_ID,ENCUMBRANCE_TYPE_ID,TRANSLATED_FLAG,TEMPLATE_ID,PERIOD_TYPE,PERIOD_YEAR,"
      "PERIOD_NUM,PERIOD_NET_DR,PERIOD_NET_CR,BEGIN_BALANCE_DR,BEGIN_BALANCE_CR,LAST_UPDATE_DATE");
  ins_batch_ = std::make_unique<Insert>(
      db_, "GL_JE_BATCHES",
      "JE_BATCH_ID,NAME,SET_OF_BOOKS_ID,DEFAULT_PERIOD_NAME,DEFAULT_EFFECTIVE_DATE,ACTUAL_FLAG,"
      "STATUS,DESCRIPTION,RUNNING_TOTAL_DR,RUNNING_TOTAL_CR,RUNNING_TOTAL_ACCOUNTED_DR,"
      "RUNNING_TOTAL_ACCOUNTED_CR,POSTED_DATE,CREATED_BY,CREATION_DATE,LAST_UPDATED_BY,"
      "LAST_UPDATE_DATE");
  ins_ae_line_ = std::make_unique<Insert>(
      db_, "AP_AE_LINES_ALL",
      "AE_LINE_ID,AE_HEADER_ID,AE_LINE_NUMBER,AE_LINE_TYPE_CODE,ORG_ID,CODE_COMBINATION_ID,"
      "CURRENCY_CODE,ENTERED_DR,ENTERED_CR,ACCOUNTED_DR,ACCOUNTED_CR,SOURCE_TABLE,SOURCE_ID,"
      "THIRD_PARTY_ID,THIRD_PARTY_SUB_ID,DESCRIPTION,ACCOUNTING_ERROR_CODE,GL_SL_LINK_ID,"
      "SUBLEDGER_DOC_SEQUENCE_ID,SUBLEDGER_DOC_SEQUENCE_VALUE,REFERENCE1,REFERENCE2,REFERENCE3,"
      "REFERENCE4,REFERENCE5,REFERENCE6,REFERENCE7,REFERENCE8,REFERENCE9,REFERENCE10,"
      "CREATION_DATE");
  ins_invoice_ = std::make_unique<Insert>(
      db_, "AP_INVOICES_ALL",
      "INVOICE_ID,INVOICE_NUM,VENDOR_ID,BATCH_ID,SET_OF_BOOKS_ID,ORG_ID,INVOICE_TYPE_LOOKUP_CODE,"
      "INVOICE_CURRENCY_CODE,PAYMENT_CURRENCY_CODE,INVOICE_AMOUNT,AMOUNT_PAID,INVOICE_DATE,"
      "GL_DATE,PAYMENT_STATUS_FLAG,DESCRIPTION,CANCELLED_DATE,ATTRIBUTE1,ATTRIBUTE2,ATTRIBUTE3,"
      "ATTRIBUTE4,ATTRIBUTE5,CREATED_BY,CREATION_DATE,LAST_UPDATED_BY,LAST_UPDATE_DATE");
  ins_dist_ = std::make_unique<Insert>(
      db_, "AP_INVOICE_DISTRIBUTIONS_ALL",
      "INVOICE_DISTRIBUTION_ID,INVOICE_ID,DISTRIBUTION_LINE_NUMBER,LINE_TYPE_LOOKUP_CODE,"
      "SET_OF_BOOKS_ID,ORG_ID,AMOUNT,ACCOUNTING_DATE,PERIOD_NAME,DIST_CODE_COMBINATION_ID,"
      "PREPAY_DISTRIBUTION_ID,REVERSAL_FLAG,POSTED_FLAG,ACCRUAL_POSTED_FLAG,DESCRIPTION,"
      "CREATED_BY,CREATION_DATE");
  ins_check_ = std::make_unique<Insert>(
      db_, "AP_CHECKS_ALL",
      "CHECK_ID,CHECK_NUMBER,VENDOR_ID,VENDOR_NAME,BANK_ACCOUNT_NAME,AMOUNT,CHECK_DATE,"
      "CURRENCY_CODE,STATUS_LOOKUP_CODE,ORG_ID,ATTRIBUTE1,ATTRIBUTE2,ATTRIBUTE3,ATTRIBUTE4,"
      "ATTRIBUTE5,CREATED_BY,CREATION_DATE,LAST_UPDATED_BY,LAST_UPDATE_DATE");
  ins_payment_ = std::make_unique<Insert>(
      db_, "AP_INVOICE_PAYMENTS_ALL",
      "INVOICE_PAYMENT_ID,INVOICE_ID,CHECK_ID,SET_OF_BOOKS_ID,ORG_ID,AMOUNT,ACCOUNTING_DATE,"
      "PERIOD_NAME,POSTED_FLAG,REVERSAL_FLAG,ACCTS_PAY_CODE_COMBINATION_ID,CREATED_BY,"
      "CREATION_DATE");

  using namespace ledger;
  // The first two books share one set of books and differ by unit; the third has the main unit
  // again in a second set.
  books_ = {
      {kSobMain, 0, std::string(kUnitMain), kChartMain, false, cfg_.journals_main, true,
       cfg_.journals_busy},
      {kSobMain, 0, std::string(kUnitSecond), kChartMain, false, cfg_.journals_unit2, false},
      {kSobSecond, 1, std::string(kUnitMain), kChartMain, false, cfg_.journals_sob2, false},
      {kSobJJ, 2, std::string(kUnitJJ), kChartJJ, true, cfg_.journals_jj, true},
  };
  WriteSummaryCombinations();

  for (size_t yi = 0; yi < cfg_.years.size(); ++yi) {
    int year = cfg_.years[yi];
    // Set again before each January, so a year starts with all five on whatever the year before
    // did to them.
    want_unposted_ = want_reversal_ = want_error_ = true;
    want_error_recv_ = want_error_pay_ = true;
    // Period 13 is an extra period after December: it gets GenerateBook but no payroll, payables
    // or ledger cases.
    for (int month = 1; month <= 13; ++month) {
      for (const Book& b : books_) {
        GenerateBook(b, year, month);
        if (month <= 12 && b.main) Payroll(b, year, month);
        if (month <= 12 && b.main) Payables(b, year, month);
        if (month <= 12 && b.main) LedgerCases(b, year, month);
        if (month == 6 || month == 12) CarryForward(b, year, month);
        if ((month == 3 || month == 9) && b.main) UnpostedPayroll(b, year, month);
        // Runs once per non-JJ book, after that book's last other entries of the year, and not at
        // all when the size's years leave out kLastOldYear.
        if (month == 13 && year == kLastOldYear && !b.jj) Conversion(b, year);
      }
      // Batches and balances are handled once per period, after all four books have had their
      // turn.
      FlushBatches();
      EmitBalances(year, month);
      // Period 13 adds no month, so this loop moves the index on by 12 a year.
      if (month <= 12) ++month_index_;
    }
    CloseYear();
  }
  return stats_;
}

}  // namespace gen

// Matches exact lower-case names; on any other text it returns false and leaves *size as it was.
bool ParseSize(std::string_view text, Size* size) {
  if (text == "small") *size = Size::kSmall;
  else if (text == "demo") *size = Size::kDemo;
  else if (text == "large") *size = Size::kLarge;
  else return false;
  return true;
}

Stats Generate(const Options& opts) {
  namespace fs = std::filesystem;
  fs::path out(opts.out);
  fs::path tmp = out;
  // The suffix is joined to the file name, as in ledger.db.tmp-4711, so the temporary file lies in
  // the target's directory and the rename stays within one file system. The process id keeps
  // parallel runs apart.
  tmp += ".tmp-" + std::to_string(::getpid());
  fs::remove(tmp);
  Stats stats;
  try {
    {
      Db db(tmp.string());
      // Set before BEGIN, since SQLite does not change synchronous inside a transaction. Without a
      // journal there is no rollback, so a failed run leaves a file fit only for deletion, which
      // the catch block sees to. The negative cache size counts KiB, about 200 MB.
      db.Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY;"
              " PRAGMA cache_size=-200000;");
      std::string schema(ledger_schema("schema.sql"));
      if (schema.empty()) throw std::runtime_error("schema text missing");
      // Splits the schema at the marker: tables now, indexes after the rows, which is faster than
      // updating them on every insert. Without the marker, cut is npos, the first substr takes the
      // whole text and the later step is skipped.
      size_t cut = schema.find("\n-- @indexes\n");
      db.Exec("BEGIN");
      db.Exec(schema.substr(0, cut));
      gen::Generator g(db, opts);
      stats = g.Run();
      if (cut != std::string::npos) db.Exec(schema.substr(cut));
      db.Exec("COMMIT");
      // Comes last so that the planner's statistics cover the loaded rows and the finished
      // indexes.
      db.Exec("ANALYZE");
    }
    // The inner block has ended, so the generator and then the database are already destroyed when
    // the file is renamed.
    fs::rename(tmp, out);
  } catch (...) {
    std::error_code ec;
    // The error_code form does not throw on a failed removal, so the caller still gets the
    // original exception.
    fs::remove(tmp, ec);
    throw;
  }
  return stats;
}

}  // namespace ledgergen
