/*
 * Locates the ledgers and built programs, runs outside tools through a shell and turns their
 * output into values that tests can compare. The batch host run and the PDF and Excel readers all
 * go through Shell, with file paths passed through Quote. A tool's failing exit status is handed
 * back as an exit code, an empty text or an error text, so the calling test decides what it means.
 */
#include "tests/support/support.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace testsupport {
namespace {

// An empty variable counts as unset. A value from the environment is returned without looking for
// the file; only the built path has to exist.
std::string FromEnvOr(const char* var, const char* built) {
  if (const char* v = std::getenv(var); v && *v) return v;
  if (built && *built && std::filesystem::exists(built)) return built;
  return {};
}

}  // namespace

std::string SmallLedger() { return FromEnvOr("NRV_SMALL_LEDGER", NRV_TS_SMALL_LEDGER); }
std::string DemoLedger() { return FromEnvOr("NRV_DEMO_LEDGER", NRV_TS_DEMO_LEDGER); }
std::string SchemaPath() { return NRV_TS_SCHEMA; }
std::string BinDir() { return NRV_TS_BIN_DIR; }

// popen captures standard output alone, so callers that want error messages too add 2>&1 to the
// command.
int Shell(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int status = ::pclose(p);
  // pclose returns a wait status, not the exit code itself, which has to be unpacked first.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    // Nothing can be escaped inside single quotes, so the quotes are closed, an escaped quote is
    // added and they are reopened: it's becomes 'it'\''s'.
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

HostRun RunBatchHost(const std::string& ledger, int resp, int org, const std::string& package,
                     const std::vector<std::string>& steps, const std::string& out_dir,
                     const std::string& outputs) {
  // The leading assignments apply to this one command and leave the test's own environment alone.
  // `outputs` stays unquoted so that the shell splits it into separate options.
  std::string cmd = "NRV_SETTINGS=/dev/null NRV_LOGON=" + Quote("sqlite:" + ledger) +
                    " NRV_RESP_ID=" + std::to_string(resp) + " NRV_ORG_ID=" +
                    std::to_string(org) + " QT_QPA_PLATFORM=offscreen " +
                    Quote(BinDir() + "/nrvhost") + " --batch " + outputs + " --out " +
                    Quote(out_dir) + " " + Quote(package);
  for (const std::string& s : steps) cmd += " " + Quote(s);
  HostRun run;
  run.exit_code = Shell(cmd + " 2>&1", run.output);
  return run;
}

std::string DisplayAmount(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", std::fabs(v));
  const std::string digits = buf;
  const size_t dot = digits.find('.');
  std::string out = digits.substr(dot);
  // Goes from the last integer digit to the first; n counts the digits already placed, so 1234.50
  // gets its comma after 234.
  for (size_t i = dot, n = 0; i-- > 0; ++n) {
    if (n > 0 && n % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), digits[i]);
  }
  // For -0.004 the product -0.4 rounds to zero, so no minus is printed.
  return (v < 0 && std::round(v * 100) != 0 ? "-" : "") + out;
}

std::string PdfText(const std::string& pdf) {
  std::string text;
  if (Shell("pdftotext -layout " + Quote(pdf) + " - 2>/dev/null", text) != 0) return {};
  return text;
}

bool XlsxContent::HasText(const std::string& t) const {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& s) { return s.find(t) != std::string::npos; });
}

XlsxContent ReadXlsx(const std::string& path) {
  XlsxContent x;
  std::string out;
  if (Shell("/usr/bin/python3 " + Quote(NRV_TS_SOURCE_DIR "/xlsx_cells.py") + " " +
                Quote(path) + " 2>&1",
            out) != 0) {
    x.error = out;
    return x;
  }
  std::istringstream lines(out);
  std::string numbers, amounts, line;
  std::getline(lines, numbers);
  std::getline(lines, amounts);
  // The script must print its two counts first, then one text per line. Both prefixes are eight
  // characters long, hence the substr(8) below.
  if (numbers.rfind("numbers ", 0) != 0 || amounts.rfind("amounts ", 0) != 0) {
    x.error = out;
    return x;
  }
  x.numbers = std::stoi(numbers.substr(8));
  x.amounts = std::stoi(amounts.substr(8));
  while (std::getline(lines, line)) x.texts.push_back(line);
  x.ok = true;
  return x;
}

}  // namespace testsupport
