// The multi-column ledgers on a large ledger, each request as the dialog runs it: the
// header query, then the line query linked to it (its runs while the report moves
// through the header rows are timed as part of the preparation, and counted apart),
// the preparation, the PDF and the Excel export. Peak memory of the process is read
// after each stage; run one request per process for a clean peak.
//
//   acctmulticol_bench <ledger.db> acct [year] [first code] [last code] [out_dir]
//   projmulticol_bench <ledger.db> proj [year] [first project|#index] [last project|#index]
//                  [account] [out_dir]
//
// Defaults: acct 2016 1001 5001; proj 2016 every project of the unit, account 5001.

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
#if MULTICOL_ACCT
#include "reports/acctmulticol/datamodule.h"
#include "reports/acctmulticol/templates.h"
#else
#include "reports/projmulticol/datamodule.h"
#include "reports/projmulticol/templates.h"
#endif

namespace {

using bench::PeakMb;
using bench::Seconds;

struct Stages {
  double header_s = 0, line_s = 0, prepare_s = 0, pdf_s = 0, xlsx_s = 0;
  double header_mb = 0, line_mb = 0, prepare_mb = 0, pdf_mb = 0, xlsx_mb = 0;
  int header_rows = 0, line_runs = 0, pages = 0;
  double line_run_s = 0;  // of the line query's runs during the preparation
};

// Counts and times the line query's executions on moves of the header: called before
// the line query is linked, so that this listener runs before the link's.
void Watch(data::DataSet& header, data::Query& line, Stages& st) {
  static std::chrono::steady_clock::time_point started;
  header.AddMoveListener([](data::DataSet&) { started = std::chrono::steady_clock::now(); });
  line.AfterOpen = [&st](data::Query&) {
    ++st.line_runs;
    st.line_run_s += Seconds(started);
  };
}

void Print(const std::string& label, const Stages& st) {
  const double total = st.header_s + st.line_s + st.prepare_s + st.pdf_s + st.xlsx_s;
  const double k = st.pages > 0 ? 1000.0 / st.pages : 0;
  std::printf("%s\n", label.c_str());
  std::printf("  header rows %d, pages %d, line query runs %d (%.3f s in them)\n",
              st.header_rows, st.pages, st.line_runs, st.line_run_s);
  std::printf("  header query %.3f s  line query %.3f s  prepare %.3f s  pdf %.3f s  xlsx %.3f s"
              "  total %.3f s\n",
              st.header_s, st.line_s, st.prepare_s, st.pdf_s, st.xlsx_s, total);
  std::printf("  per 1,000 pages: prepare %.3f s  pdf %.3f s  xlsx %.3f s  total %.3f s\n",
              st.prepare_s * k, st.pdf_s * k, st.xlsx_s * k, total * k);
  std::printf("  peak MB after header %.0f, lines %.0f, prepare %.0f, pdf %.0f, xlsx %.0f\n",
              st.header_mb, st.line_mb, st.prepare_mb, st.pdf_mb, st.xlsx_mb);
}

// The preparation and the two exports of a built template.
void PrepareAndExport(report::Report& rep, Stages& st, const std::string& out) {
  auto t0 = std::chrono::steady_clock::now();
  report::PreparedReport prepared = rep.PrepareReport();
  st.prepare_s = Seconds(t0);
  st.prepare_mb = PeakMb();
  st.pages = static_cast<int>(prepared.pages.size());
  t0 = std::chrono::steady_clock::now();
  render::ExportPdf(prepared, out + ".pdf");
  st.pdf_s = Seconds(t0);
  st.pdf_mb = PeakMb();
  t0 = std::chrono::steady_clock::now();
  render::ExportXlsx(prepared, out + ".xlsx");
  st.xlsx_s = Seconds(t0);
  st.xlsx_mb = PeakMb();
}

template <class DM>
void Connect(DM& dm, const std::string& ledger) {
  dm.OraSession1.SetConnectString("sqlite:" + ledger);
  dm.OraSession1.Connect();
}

void SetCommonGlobals(const std::string& year) {
  frame::YEAR = year;
  frame::SOB_ID = ledger::kSobMain;
  frame::INS_CODE = std::string(ledger::kUnitMain);
  frame::ACCT_ID = ledger::kChartMain;
  frame::COA_ID = ledger::kVsAccount;
  frame::PROJ_ID = ledger::kVsProject;
  frame::SelePeriod1 = "01-" + year;
  frame::SelePeriod2 = "12-" + year;
}

data::MemTable& BookSets() {
  static data::MemTable books(
      "BookSets", std::vector<std::string>{"INS_NAME", "COA_NAME"},
      {{std::string(ledger::kUnitMainName), std::string(ledger::kCoaNameMain)}});
  return books;
}

// The posted-only request as the dialog runs it: the header query, the line query
// linked to it, then the template over both.
template <class DM, class Edition>
Stages Run(DM& dm, const Edition& e, const std::string& out) {
  dm.BookSetsF.SetDataSet(&BookSets());
  Stages st;
  auto t0 = std::chrono::steady_clock::now();
  Watch(dm.ProjBooksH, dm.ProjBooksL, st);
  dm.OpenProjBooksH();
  st.header_s = Seconds(t0);
  st.header_mb = PeakMb();
  st.header_rows = dm.ProjBooksH.RecordCount();
  t0 = std::chrono::steady_clock::now();
  dm.OpenProjBooksL();
  st.line_s = Seconds(t0);
  st.line_mb = PeakMb();
  st.line_runs = 0;  // runs while the report moves through the header count from here
  st.line_run_s = 0;
  dm.frxDBDataset2.SetDataSet(&dm.ProjBooksH);
  dm.frxDBDataset3.SetDataSet(&dm.ProjBooksL);
  report::Report rep;
  BuildTemplate(rep, e, dm.frxDBDataset2, dm.frxDBDataset3, dm.BookSetsF);
  PrepareAndExport(rep, st, out);
  return st;
}

#if MULTICOL_ACCT
int RunAcct(const std::string& ledger, int argc, char** argv) {
  const std::string year = argc > 3 ? argv[3] : "2016";
  frame::SeleCode1 = argc > 4 ? argv[4] : "1001";
  frame::SeleCode2 = argc > 5 ? argv[5] : "5001";
  const std::string out_dir = argc > 6 ? argv[6] : std::filesystem::temp_directory_path().string();
  const auto& e = acctmulticol::EditionOf(year <= std::to_string(ledger::kLastOldYear)
                                              ? frame::Edition::J
                                              : frame::Edition::N);
  acctmulticol::TDM dm(e);
  Connect(dm, ledger);
  SetCommonGlobals(year);
  const Stages st = Run(dm, e, out_dir + "/multicol_acct");
  Print("Acctmulticol " + year + " " + frame::SeleCode1 + ".." + frame::SeleCode2 + " posted",
        st);
  return 0;
}

#else
int RunProj(const std::string& ledger, int argc, char** argv) {
  const std::string year = argc > 3 ? argv[3] : "2016";
  const std::string code = argc > 6 ? argv[6] : "5001";
  const std::string out_dir = argc > 7 ? argv[7] : std::filesystem::temp_directory_path().string();
  const auto& e = projmulticol::EditionOf(year <= std::to_string(ledger::kLastOldYear)
                                              ? frame::Edition::J
                                              : frame::Edition::N);
  projmulticol::TDM dm(e);
  Connect(dm, ledger);
  SetCommonGlobals(year);
  dm.OpenSeleList();
  auto project = [&dm](const char* arg, bool last) {
    std::string a = arg ? arg : "";
    if (a.empty()) {
      last ? dm.SeleList.Last() : dm.SeleList.First();
    } else if (a[0] == '#') {
      dm.SeleList.SetRecNo(std::stoi(a.substr(1)) + 1);
    } else {
      return a;
    }
    return dm.SeleList.FieldByName("PROJCODE").AsString();
  };
  projmulticol::SeleProj1 = project(argc > 4 ? argv[4] : nullptr, false);
  projmulticol::SeleProj2 = project(argc > 5 ? argv[5] : nullptr, true);
  frame::SeleCode1 = code;
  frame::SeleCode2 = code;
  const Stages st = Run(dm, e, out_dir + "/multicol_proj");
  Print("Projmulticol " + year + " projects " + projmulticol::SeleProj1 + ".." +
            projmulticol::SeleProj2 + " account " + code + " posted",
        st);
  return 0;
}

#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::string(argv[2]) != "acct" && std::string(argv[2]) != "proj")) {
    std::fprintf(stderr,
                 "usage: %s <ledger.db> acct [year] [first code] [last code] [out_dir]\n"
                 "       %s <ledger.db> proj [year] [first project|#i] [last project|#i]"
                 " [account] [out_dir]\n",
                 argv[0], argv[0]);
    return 2;
  }
#if MULTICOL_ACCT
  if (std::string(argv[2]) == "acct") return RunAcct(argv[1], argc, argv);
#else
  if (std::string(argv[2]) == "proj") return RunProj(argv[1], argc, argv);
#endif
  std::fprintf(stderr, "this program runs the other family's request\n");
  return 2;
}
