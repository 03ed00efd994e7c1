// One year's journal lines summed per account and period, through data::Query and,
// side by side, by the sqlite3 shell on the same file.
//
//   data_query_bench LEDGER [YEAR] [RUNS]     (LEDGER also from NRV_LEDGER)
//   data_query_bench --synthesize LINES FILE  writes a minimal ledger of LINES lines
//
// Prints the rows per second of both, their ratio and the peak memory.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/data/errors.h"
#include "platform/data/query.h"

namespace {

using Clock = std::chrono::steady_clock;

// The data layer, the ODBC session and the sqlite3 shell all run this one statement, so their
// times are comparable. SUBSTR(…, 4, 4) takes the year out of a period such as 03-2015. The timing
// loop reads the DR and CR aliases by name, and main replaces the text :YEAR for the shell, so a
// change to any of these names has to be made there too.
const char* kSumSql =
    "SELECT c.SEGMENT3 AS CODE, l.PERIOD_NAME, SUM(l.ACCOUNTED_DR) AS DR, SUM(l.ACCOUNTED_CR) AS CR, "
    "COUNT(*) AS N "
    "FROM GL_JE_LINES l JOIN GL_CODE_COMBINATIONS c ON c.CODE_COMBINATION_ID = l.CODE_COMBINATION_ID "
    "WHERE SUBSTR(l.PERIOD_NAME, 4, 4) = :YEAR "
    "GROUP BY c.SEGMENT3, l.PERIOD_NAME ORDER BY 1, 2";

// The figure is a high-water mark that never falls, so the moment of the call decides which work
// it covers.
long PeakKb(int who) {
  rusage ru{};
  getrusage(who, &ru);
  return ru.ru_maxrss;
}

// VmHWM of a running process, 0 when it cannot be read.
long HighWaterKb(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  // A status text without a VmHWM line, as for a process that has ended but is not yet reaped,
  // leaves kb at 0.
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

// Replaces whatever is at the path and returns the exit code of the program.
int Synthesize(long lines, const std::string& file) {
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 1;
  // Without a journal or syncs the bulk load is fast, but an interrupted one cannot be recovered.
  // The closing BEGIN keeps one transaction open over all the inserts below, up to the COMMIT.
  sqlite3_exec(db,
               "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
               "CREATE TABLE GL_SETS_OF_BOOKS (SET_OF_BOOKS_ID INTEGER PRIMARY KEY, NAME TEXT);"
               "INSERT INTO GL_SETS_OF_BOOKS VALUES (1, 'bench');"
               "CREATE TABLE GL_CODE_COMBINATIONS (CODE_COMBINATION_ID INTEGER PRIMARY KEY, SEGMENT3 TEXT);"
               "CREATE TABLE GL_JE_LINES (JE_HEADER_ID INTEGER, CODE_COMBINATION_ID INTEGER, PERIOD_NAME TEXT,"
               " ACCOUNTED_DR REAL, ACCOUNTED_CR REAL);"
               "BEGIN;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* cc = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO GL_CODE_COMBINATIONS VALUES (?1, ?2)", -1, &cc, nullptr);
  const int accounts = 3000;
  for (int i = 1; i <= accounts; ++i) {
    char code[32];
    // Account 45 becomes 10060301060000. The remainders together repeat only after 120120
    // accounts, so all 3000 codes differ and each account forms its own group in the sums.
    std::snprintf(code, sizeof code, "%04d%02d%02d%02d%02d%02d", 1001 + i % 40, i % 7, i % 11, i % 13, i % 5, i % 3);
    sqlite3_bind_int(cc, 1, i);
    sqlite3_bind_text(cc, 2, code, -1, SQLITE_TRANSIENT);
    sqlite3_step(cc);
    // A stepped statement must be reset before new values can be bound to it.
    sqlite3_reset(cc);
  }
  sqlite3_finalize(cc);
  sqlite3_stmt* jl = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO GL_JE_LINES VALUES (?1, ?2, ?3, ?4, ?5)", -1, &jl, nullptr);
  // The fixed seed and the plain remainders give the same ledger for the same line count. Adding,
  // dropping or reordering a draw changes all the data after it.
  std::mt19937_64 rng(42);
  for (long i = 0; i < lines; ++i) {
    char period[16];
    const int year = 2014 + static_cast<int>(rng() % 3);
    // Periods run from 01 to 13, so a year has up to 13 result rows per account.
    std::snprintf(period, sizeof period, "%02d-%04d", static_cast<int>(rng() % 13) + 1, year);
    const double amount = static_cast<double>(rng() % 10000000) / 100.0;
    sqlite3_bind_int64(jl, 1, i / 4);
    sqlite3_bind_int(jl, 2, static_cast<int>(rng() % accounts) + 1);
    sqlite3_bind_text(jl, 3, period, -1, SQLITE_TRANSIENT);
    // Odd lines carry a debit and even ones a credit. The other side is NULL, which SUM skips.
    if (i % 2) {
      sqlite3_bind_double(jl, 4, amount);
      sqlite3_bind_null(jl, 5);
    } else {
      sqlite3_bind_null(jl, 4);
      sqlite3_bind_double(jl, 5, amount);
    }
    sqlite3_step(jl);
    sqlite3_reset(jl);
  }
  sqlite3_finalize(jl);
  // Building the index after the rows are in costs less than updating it at every insert.
  sqlite3_exec(db, "COMMIT; CREATE INDEX GL_JE_LINES_N1 ON GL_JE_LINES (PERIOD_NAME);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::printf("wrote %ld journal lines to %s\n", lines, file.c_str());
  return 0;
}

// The year with the most journal lines.
std::string BusiestYear(data::Session& s) {
  data::Query q(&s, "Years");
  // The second sort key settles ties in favour of the earliest year.
  q.SetSQL("SELECT SUBSTR(PERIOD_NAME, 4, 4) AS Y, COUNT(*) AS N FROM GL_JE_LINES GROUP BY 1 ORDER BY 2 DESC, 1");
  q.Open();
  return q.IsEmpty() ? "2016" : q.FieldByName("Y").AsString();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--synthesize") return Synthesize(std::atol(argv[2]), argv[3]);
  std::string ledger = argc > 1 ? argv[1] : (std::getenv("NRV_LEDGER") ? std::getenv("NRV_LEDGER") : "");
  if (ledger.empty()) {
    std::fprintf(stderr, "usage: %s LEDGER [YEAR] [RUNS] | --synthesize LINES FILE\n", argv[0]);
    return 2;
  }
  // Text that is not a number reads as 0 and is raised to 1, so at least one run is timed.
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  try {
    data::Session s;
    s.SetConnectString("sqlite:" + ledger);
    s.Connect();
    // An empty YEAR argument also picks the busiest year, which allows RUNS to be given without
    // naming a year.
    const std::string year = argc > 2 && *argv[2] ? argv[2] : BusiestYear(s);

    data::Query lines(&s, "Lines");
    lines.SetSQL("SELECT COUNT(*) FROM GL_JE_LINES WHERE SUBSTR(PERIOD_NAME, 4, 4) = :YEAR");
    lines.ParamByName("YEAR").AsString(year);
    lines.Open();
    const long nlines = static_cast<long>(lines.Fields(0).AsInteger());

    // Through the data layer: best of `runs`, rows read through the cursor.
    long rows = 0;
    double check = 0;
    // Used for both the direct and the ODBC session. Each run resets rows and check, so they end
    // up holding the totals of the last run made through either session.
    auto timed = [&](data::Session& session) {
      data::Query q(&session, "YearSums");
      q.SetSQL(kSumSql);
      q.ParamByName("YEAR").AsString(year);
      double t_best = 1e300;
      for (int r = 0; r < runs; ++r) {
        const auto t0 = Clock::now();
        // Closing first makes Open execute the statement again instead of keeping the previous
        // result.
        q.Close();
        q.Open();
        rows = 0;
        check = 0;
        for (q.First(); !q.Eof(); q.Next()) {
          check += q.FieldByName("DR").AsFloat() - q.FieldByName("CR").AsFloat();
          ++rows;
        }
        t_best = std::min(t_best, std::chrono::duration<double>(Clock::now() - t0).count());
      }
      return t_best;
    };
    const double best = timed(s);
    // Taken before the ODBC session is opened, since the memory of its driver would otherwise
    // raise this peak for good.
    const long peak_self = PeakKb(RUSAGE_SELF);

    // The same through the ODBC session: the driver manager, the SQLite ODBC driver and
    // the Oracle functions extension, on the same file.
    double odbc_best = -1;
    std::string odbc_error;
    try {
      data::Session o;
      // NRV_ORACLE_EXTENSION has to expand to a string literal, because it is joined to the
      // literal before it.
      o.SetConnectString("odbc:DRIVER=SQLite3;NoCreat=1;Database=" + ledger + ";LoadExt=" NRV_ORACLE_EXTENSION);
      o.Connect();
      odbc_best = timed(o);
    } catch (const std::exception& e) {
      odbc_error = e.what();
    }

    // The sqlite3 shell on the same file, same statement with the year written in.
    std::string shell_sql = kSumSql;
    // The quotes matter: SUBSTR yields text, and SQLite never finds text equal to a bare number
    // such as 2016. The 5 is the length of :YEAR.
    shell_sql.replace(shell_sql.find(":YEAR"), 5, "'" + year + "'");
    double shell_best = -1;
    long shell_peak_kb = 0;
    if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
      for (int r = 0; r < runs; ++r) {
        const auto t0 = Clock::now();
        // posix_spawn, not fork: a forked copy of this process would count in the
        // shell's peak memory.
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The shell still formats its rows, but they do not mix with the benchmark's own output.
        posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        std::string a0 = "sqlite3", a1 = "-readonly";
        char* args[] = {a0.data(), a1.data(), ledger.data(), shell_sql.data(), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "sqlite3", &fa, nullptr, args, environ) == 0) {
          // The shell's peak: its own VmHWM, sampled until it ends (the rusage of a
          // child also counts the memory of this process it started from).
          while (waitpid(pid, &status, WNOHANG) == 0) {
            shell_peak_kb = std::max(shell_peak_kb, HighWaterKb(pid));
            // The pause limits the polling, at the price of up to about a millisecond added to the
            // measured time and of missing a peak reached after the last sample.
            usleep(1000);
          }
        } else {
          // This is the wait status of a process that exited with code 1, so the check below
          // discards the run.
          status = 1 << 8;
        }
        posix_spawn_file_actions_destroy(&fa);
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        // The time includes starting the shell and opening the ledger. A negative shell_best means
        // no run has succeeded yet.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) shell_best = shell_best < 0 ? t : std::min(shell_best, t);
      }
    }

    std::printf("ledger            %s\n", ledger.c_str());
    std::printf("year              %s, %ld journal lines, %ld result rows (check %.2f)\n", year.c_str(), nlines,
                rows, check);
    std::printf("data::Query       %.3f s  %.0f result rows/s  %.0f lines/s  (best of %d)\n", best, rows / best,
                nlines / best, runs);
    if (shell_best > 0) {
      std::printf("sqlite3 shell     %.3f s  %.0f result rows/s  %.0f lines/s\n", shell_best, rows / shell_best,
                  nlines / shell_best);
      // Above 1 the data layer is the slower one: 0.30 s against 0.20 s gives 1.50.
      std::printf("ratio             %.2f (data::Query time / shell time)\n", best / shell_best);
    } else {
      std::printf("sqlite3 shell     not available\n");
    }
    if (odbc_best > 0) {
      std::printf("ODBC session      %.3f s  %.0f result rows/s  ratio %.2f (ODBC time / data::Query time)\n",
                  odbc_best, rows / odbc_best, odbc_best / best);
    } else {
      std::printf("ODBC session      not available: %s\n", odbc_error.c_str());
    }
    std::printf("peak memory       %ld KiB (this process, direct session), %ld KiB (shell, sampled)\n", peak_self,
                shell_peak_kb);
  } catch (const std::exception& e) {
    // Failures of the direct session end here with exit code 1, while an ODBC failure is caught
    // earlier and only reported in its own line.
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
