/* Preloaded into the batch host by run-all.sh (LD_PRELOAD): sums the time the process
 * spends in sqlite3_step, the queries' own work, and writes it in seconds to the file
 * named by NRV_SQLSTEP_TIME_OUT when the process ends. Steps that SQL functions run
 * inside another step are counted once, in the outer step. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef int (*StepFn)(sqlite3_stmt*);

static double total_seconds;
static int depth;
static int stepped;

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static void WriteTotal(void) {
  const char* path = getenv("NRV_SQLSTEP_TIME_OUT");
  /* Processes that ran no query (the timing tool around the host) write nothing. */
  if (!stepped || path == NULL || *path == '\0') return;
  FILE* f = fopen(path, "w");
  if (f == NULL) return;
  fprintf(f, "%.3f\n", total_seconds);
  fclose(f);
}

__attribute__((constructor)) static void Init(void) { atexit(WriteTotal); }

int sqlite3_step(sqlite3_stmt* stmt) {
  static StepFn real_step;
  if (real_step == NULL) {
    void* sym = dlsym(RTLD_NEXT, "sqlite3_step");
    if (sym == NULL) return SQLITE_MISUSE;
    *(void**)&real_step = sym;
  }
  stepped = 1;
  if (depth++ > 0) {
    const int rc = real_step(stmt);
    --depth;
    return rc;
  }
  const double start = Now();
  const int rc = real_step(stmt);
  total_seconds += Now() - start;
  --depth;
  return rc;
}
