// Genledg on a large ledger: the request for all level-1 accounts and a full year, posted
// lines only and with unposted lines, in the _N edition (and the _J edition on an old
// chart's year). Each stage is timed apart; the peak memory of the process is reported
// at the end.
//
//   genledg_bench <ledger.db> [year] [out_dir]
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
#include "reports/genledg/datamodule.h"
#include "reports/genledg/templates.h"

namespace {

using bench::Seconds;

void Request(genledg::TDM& dm, bool unposted, const std::string& label, const std::string& out) {
  // The choice goes through a global and not an argument, so it has to be set before the balance
  // query opens.
  genledg::MStatus = std::string(1, unposted ? 'A' : 'P');
  auto t0 = std::chrono::steady_clock::now();
  dm.OpenAcctBalance();
  const double balance_s = Seconds(t0);
  // The same flag picks the query here and the open call below, so books refers to the query that
  // was just opened.
  data::Query& books = unposted ? dm.AcctBooksU : dm.AcctBooks;
  t0 = std::chrono::steady_clock::now();
  unposted ? dm.OpenAcctBooksU() : dm.OpenAcctBooks();
  const double books_s = Seconds(t0);
  // Both requests use this one dataset; without pointing it at the new query, the second report
  // would still read the first one's rows.
  dm.frxDBDataset1.SetDataSet(&books);

  report::Report rep;
  // Building the template falls between two timers and is in no printed figure, the total
  // included.
  genledg::BuildTemplate(rep, dm.GetEdition(), dm.frxDBDataset2, dm.frxDBDataset1, dm.BookSetsF);
  t0 = std::chrono::steady_clock::now();
  report::PreparedReport prepared = rep.PrepareReport();
  const double prepare_s = Seconds(t0);

  t0 = std::chrono::steady_clock::now();
  render::ExportPdf(prepared, out + ".pdf");
  const double pdf_s = Seconds(t0);
  t0 = std::chrono::steady_clock::now();
  render::ExportXlsx(prepared, out + ".xlsx");
  const double xlsx_s = Seconds(t0);
  std::printf(
      "%-26s accounts %4d rows %5d pages %4zu  AcctBalance %.3f s  AcctBooks %.3f s  "
      "prepare %.3f s  pdf %.3f s  xlsx %.3f s  total %.3f s\n",
      label.c_str(), dm.AcctBalance.RecordCount(), books.RecordCount(), prepared.pages.size(),
      balance_s, books_s, prepare_s, pdf_s, xlsx_s,
      balance_s + books_s + prepare_s + pdf_s + xlsx_s);
}

void Run(frame::Edition edition, const std::string& year, const std::string& out_dir,
         const std::string& ledger) {
  const genledg::Edition& e = genledg::EditionOf(edition);
  genledg::TDM dm(e);
  dm.OraSession1.SetConnectString("sqlite:" + ledger);
  dm.OraSession1.Connect();
  // The report reads the unit name from BookSetsF; the benchmark has no logon context.
  data::MemTable sets("BookSets", std::vector<std::string>{"INS_NAME"},
                      {{std::string(ledger::kUnitMainName)}});
  dm.BookSetsF.SetDataSet(&sets);

  frame::YEAR = year;
  frame::SOB_ID = ledger::kSobMain;
  frame::INS_CODE = std::string(ledger::kUnitMain);
  frame::ACCT_ID = ledger::kChartMain;
  frame::COA_ID = ledger::kVsAccount;
  genledg::PERIOD_NAME = "13-" + year;
  // The range spans all digit codes of the edition's length: a code_keep of 4 gives 0000 to 9999.
  frame::SeleCode1 = std::string(e.code_keep, '0');
  frame::SeleCode2 = std::string(e.code_keep, '9');

  // The suffix and the _p or _u ending keep the outputs of the four requests apart.
  const std::string suffix(frame::EditionSuffix(edition));
  Request(dm, false, "Genledg" + suffix + " " + year + " posted", out_dir + "/gl" + suffix + "_p");
  Request(dm, true, "Genledg" + suffix + " " + year + " unposted", out_dir + "/gl" + suffix + "_u");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <ledger.db> [year] [out_dir]\n", argv[0]);
    return 2;
  }
  const std::string ledger = argv[1];
  const std::string year = argc > 2 ? argv[2] : "2016";
  const std::string out_dir = argc > 3 ? argv[3] : std::filesystem::temp_directory_path().string();
  std::filesystem::create_directories(out_dir);
  Run(frame::Edition::N, year, out_dir, ledger);
  Run(frame::Edition::J, std::to_string(ledger::kLastOldYear), out_dir, ledger);

  std::printf("peak memory %.1f MB\n", bench::PeakMb());
  return 0;
}
