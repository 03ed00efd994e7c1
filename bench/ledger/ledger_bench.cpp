// Writes the large ledger with ledgergen and reports the wall time, the generator's peak
// memory, the file size and the row counts of the biggest tables.
//   ledger_bench [out.db] [seed]
// Without out.db the ledger goes to a temporary file that is removed afterwards.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Runs the ledger generator as a child process, reports its time, memory and file size, then opens
// the finished file read-only and counts the rows of six tables. wait4 delivers the child's exit
// status together with its resource usage, and a failed child ends the program before the file is
// opened. Count gives -1 for a table it cannot read, so the remaining tables are still listed.
long long Count(sqlite3* db, const char* table) {
  std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
  sqlite3_stmt* st = nullptr;
  long long n = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  bool keep = argc > 1;
  // The process id in the name keeps runs at the same time from writing to one file.
  std::string out = keep ? argv[1] : (fs::temp_directory_path() / ("ledger_bench_" + std::to_string(getpid()) + ".db")).string();
  std::string seed = argc > 2 ? argv[2] : "1";

  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 1;
  }
  if (pid == 0) {
    // execl is variadic, so the closing null needs the cast to be passed as a pointer.
    execl(NRV_LEDGERGEN, NRV_LEDGERGEN, "--size", "large", "--out", out.c_str(), "--seed", seed.c_str(),
          static_cast<char*>(nullptr));
    std::perror("exec ledgergen");
    // Reached only when execl fails. _exit stops the child without flushing stdio buffers copied
    // from the parent.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "ledgergen failed\n");
    return 1;
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("large ledger: %.2f s wall, %.1f s user, %.1f s system, peak memory %.0f MB, file %.0f MB\n",
              secs, usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6,
              usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6, usage.ru_maxrss / 1024.0,
              static_cast<double>(fs::file_size(out)) / (1024.0 * 1024.0));
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(out.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    for (const char* t : {"GL_JE_LINES", "GL_JE_HEADERS", "GL_BALANCES", "GL_CODE_COMBINATIONS",
                          "FND_FLEX_VALUES", "AP_AE_LINES_ALL"})
      std::printf("  %-22s %10lld rows\n", t, Count(db, t));
  }
  // SQLite usually hands out a handle even when opening fails, so the close is outside the test.
  sqlite3_close(db);
  if (!keep) fs::remove(out);
  return 0;
}
