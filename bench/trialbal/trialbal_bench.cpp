// Trialbal on a large ledger: the per-account request for a full year at all levels, and
// a per-project request over ten projects. Query, preparation and PDF are timed apart;
// the peak memory of the process is reported at the end.
//
//   trialbal_bench <ledger.db> [year] [out_dir]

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
#include "reports/trialbal/datamodule.h"
#include "reports/trialbal/templates.h"

namespace {

using bench::Seconds;

void Request(trialbal::TDM& dm, trialbal::BalanceQuery q, const std::string& label,
             const std::string& out) {
  auto t0 = std::chrono::steady_clock::now();
  dm.OpenBalance(q);
  const double query_s = Seconds(t0);
  // Found with the same q that was opened above, so the rows reported are those just queried.
  data::Query& query = dm.BalanceQueryOf(q);
  // The dataset still points at the previous request's query until this call, so it must come
  // before the report is prepared.
  dm.frxDBDataset2.SetDataSet(&query);

  report::Report rep;
  // The layout follows from q as well, so a per-project query cannot end up in the per-account
  // layout. Building the template is not timed.
  trialbal::BuildTemplate(rep, dm.GetEdition(), trialbal::IsPerProject(q), dm.frxDBDataset2,
                          dm.BookSetsF);
  t0 = std::chrono::steady_clock::now();
  report::PreparedReport prepared = rep.PrepareReport();
  const double prepare_s = Seconds(t0);

  t0 = std::chrono::steady_clock::now();
  render::ExportPdf(prepared, out);
  const double pdf_s = Seconds(t0);
  std::printf("%-28s rows %6d pages %5zu  query %.3f s  prepare %.3f s  pdf %.3f s  total %.3f s\n",
              label.c_str(), query.RecordCount(), prepared.pages.size(), query_s, prepare_s, pdf_s,
              query_s + prepare_s + pdf_s);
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

  const trialbal::Edition& e = trialbal::EditionOf(frame::Edition::N);
  trialbal::TDM dm(e);
  dm.OraSession1.SetConnectString("sqlite:" + ledger);
  dm.OraSession1.Connect();
  // The report reads the unit name from BookSetsF; the benchmark has no logon context.
  data::MemTable books("BookSets", std::vector<std::string>{"INS_NAME"},
                       {{std::string(ledger::kUnitMainName)}});
  dm.BookSetsF.SetDataSet(&books);

  frame::YEAR = year;
  frame::SOB_ID = ledger::kSobMain;
  frame::INS_CODE = std::string(ledger::kUnitMain);
  frame::ACCT_ID = ledger::kChartMain;
  frame::COA_ID = ledger::kVsAccount;
  frame::PROJ_ID = ledger::kVsProject;
  frame::SelePeriod1 = "01-" + year;
  frame::SelePeriod2 = "12-" + year;
  frame::SeleCode1 = "1001";
  frame::SeleCode2 = "9999";
  trialbal::P1 = "1";
  trialbal::P2 = "6";

  Request(dm, trialbal::BalanceQuery::AcctBalance, "per account, posted", out_dir + "/tb_acct.pdf");
  Request(dm, trialbal::BalanceQuery::AcctBalanceU, "per account, unposted", out_dir + "/tb_acctu.pdf");

  // Ten projects: the first ten 8-character project codes of the list.
  dm.OpenSeleList();
  std::vector<std::string> projects;
  for (dm.SeleList.First(); !dm.SeleList.Eof() && projects.size() < 10; dm.SeleList.Next()) {
    const std::string code = dm.SeleList.FieldByName("ProjCode").AsString();
    if (code.size() == 8) projects.push_back(code);
  }
  if (!projects.empty()) {
    trialbal::SeleProj1 = projects.front();
    trialbal::SeleProj2 = projects.back();
    Request(dm, trialbal::BalanceQuery::ProjAcctBalance,
            "per project (" + std::to_string(projects.size()) + " projects)",
            out_dir + "/tb_proj.pdf");
  }

  std::printf("peak memory %.1f MB\n", bench::PeakMb());
  return 0;
}
