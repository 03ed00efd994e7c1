// The three-column ledger on a large ledger: a level-1 account range over a whole year,
// posted lines, and the same with unposted lines. The query, the preparation of the
// report, the PDF and the Excel export are timed apart, with pages per second; the
// peak memory of the process is reported at the end.
//
//   acctthreecol_bench <ledger.db> [year] [first code] [last code] [out_dir]
//
// Years up to 2014 run the _J edition's queries (the old chart's odd-length codes,
// default range 101-999), later years the _N edition's (default range 1001-9999).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_util.h"
#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/data/memtable.h"
#include "platform/render/export.h"
#include "platform/report/report.h"
#include "reports/acctthreecol/datamodule.h"
#include "reports/acctthreecol/templates.h"

namespace {

using bench::PeakMb;
using bench::Seconds;

void Request(acctthreecol::TDM& dm, acctthreecol::LedgerQuery q, const std::string& label,
             const std::string& out) {
  auto t0 = std::chrono::steady_clock::now();
  dm.OpenLedger(q);
  const double query_s = Seconds(t0);
  const double query_mb = PeakMb();
  data::Query& query = dm.LedgerQueryOf(q);
  int lines = 0;
  for (query.First(); !query.Eof(); query.Next())
    if (!query.FieldByName("ADATE").IsNull()) ++lines;
  dm.frxDBDataset3.SetDataSet(&query);

  report::Report rep;
  acctthreecol::BuildTemplate(rep, dm.GetEdition(), dm.frxDBDataset3, dm.BookSetsF);
  t0 = std::chrono::steady_clock::now();
  report::PreparedReport prepared = rep.PrepareReport();
  const double prepare_s = Seconds(t0);
  const double prepare_mb = PeakMb();

  t0 = std::chrono::steady_clock::now();
  render::ExportPdf(prepared, out + ".pdf");
  const double pdf_s = Seconds(t0);
  t0 = std::chrono::steady_clock::now();
  render::ExportXlsx(prepared, out + ".xlsx");
  const double xlsx_s = Seconds(t0);
  const double pages = static_cast<double>(prepared.pages.size());
  std::printf("%-22s rows %7d lines %7d pages %6zu\n", label.c_str(), query.RecordCount(), lines,
              prepared.pages.size());
  std::printf("%-22s query %.3f s  prepare %.3f s (%.0f pages/s)  pdf %.3f s (%.0f pages/s)"
              "  xlsx %.3f s (%.0f pages/s)  total %.3f s\n",
              "", query_s, prepare_s, pages / prepare_s, pdf_s, pages / pdf_s, xlsx_s,
              pages / xlsx_s, query_s + prepare_s + pdf_s + xlsx_s);
  std::printf("%-22s peak memory after the query %.1f MB, after the preparation %.1f MB\n", "",
              query_mb, prepare_mb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <ledger.db> [year] [first code] [last code] [out_dir]\n",
                 argv[0]);
    return 2;
  }
  const std::string ledger = argv[1];
  const std::string year = argc > 2 ? argv[2] : "2016";
  const bool old_chart = year <= std::to_string(ledger::kLastOldYear);
  const std::string code1 = argc > 3 ? argv[3] : old_chart ? "101" : "1001";
  const std::string code2 = argc > 4 ? argv[4] : old_chart ? "999" : "9999";
  const std::string out_dir = argc > 5 ? argv[5] : std::filesystem::temp_directory_path().string();

  const acctthreecol::Edition& e =
      acctthreecol::EditionOf(old_chart ? frame::Edition::J : frame::Edition::N);
  acctthreecol::TDM dm(e);
  dm.OraSession1.SetConnectString("sqlite:" + ledger);
  dm.OraSession1.Connect();
  // The report reads the unit and chart names from BookSetsF; the benchmark has no logon
  // context.
  data::MemTable books("BookSets", std::vector<std::string>{"INS_NAME", "COA_NAME"},
                       {{std::string(ledger::kUnitMainName), std::string(ledger::kCoaNameMain)}});
  dm.BookSetsF.SetDataSet(&books);

  frame::YEAR = year;
  frame::SOB_ID = ledger::kSobMain;
  frame::INS_CODE = std::string(ledger::kUnitMain);
  frame::ACCT_ID = ledger::kChartMain;
  frame::COA_ID = ledger::kVsAccount;
  frame::SelePeriod1 = "01-" + year;
  frame::SelePeriod2 = "12-" + year;
  frame::SeleCode1 = code1;
  frame::SeleCode2 = code2;

  const std::string range = code1 + "-" + code2 + " " + year;
  Request(dm, acctthreecol::LedgerQuery::AcctBooks, range + " posted", out_dir + "/at_posted");
  Request(dm, acctthreecol::LedgerQuery::AcctBooksU, range + " unposted", out_dir + "/at_unposted");

  std::printf("peak memory %.1f MB\n", PeakMb());
  return 0;
}
