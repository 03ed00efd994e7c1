#pragma once
// What the report families' tests share: where the generated ledgers and the built
// programs are, running the batch host on a ledger, and reading its PDF and Excel files
// back with real tools (pdftotext, openpyxl).
#include <string>
#include <vector>

namespace testsupport {

// The small and the demo ledger: NRV_SMALL_LEDGER / NRV_DEMO_LEDGER from the environment,
// else the build's file; '' when neither exists (tests then skip).
std::string SmallLedger();
std::string DemoLedger();
// ledger/schema.sql, for tests that build their own fixture ledgers.
std::string SchemaPath();
// The folder of the built programs and packages.
std::string BinDir();

// Runs a shell command; returns its exit status (-1 when it did not exit normally) and
// fills `out` with its standard output.
int Shell(const std::string& command, std::string& out);
// The text in single quotes for a shell command line.
std::string Quote(const std::string& s);

struct HostRun {
  int exit_code = -1;
  std::string output;  // standard output and error
};

// Runs the batch host on `ledger` as the user with responsibility `resp` and operating
// unit `org`: loads `package`, applies `steps` and writes each request's report to
// `out_dir` (`outputs`: the host's output options).
HostRun RunBatchHost(const std::string& ledger, int resp, int org, const std::string& package,
                     const std::vector<std::string>& steps, const std::string& out_dir,
                     const std::string& outputs = "--pdf --xlsx");

// An amount as the reports print it with "%2.2n": thousands separators, two decimals,
// no sign on an amount that rounds to 0.00 (what the tests look for in a PDF's text).
std::string DisplayAmount(double v);

// The text of a PDF file as `pdftotext -layout` extracts it; '' when it fails.
std::string PdfText(const std::string& pdf);

// What an Excel file holds, read back by openpyxl: the count of numeric cells, the
// texts of the text cells (line breaks as blanks), and the count of numeric cells
// whose number format is "#,##0.00".
struct XlsxContent {
  bool ok = false;
  std::string error;  // the reader's output when it failed
  int numbers = 0;
  int amounts = 0;
  std::vector<std::string> texts;
  bool HasText(const std::string& t) const;
};
XlsxContent ReadXlsx(const std::string& path);

}  // namespace testsupport
