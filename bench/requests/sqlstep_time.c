/* Preloaded into the batch host by run-all.sh (LD_PRELOAD): sums the time the process
 * spends in sqlite3_step, the queries' own work, and writes it in seconds to the file
 * named by NRV_SQLSTEP_TIME_OUT when the process ends. Steps that SQL functions run
 * inside another step are counted once, in the outer step. With NRV_SQLSTEP_TIME_QUERIES
 * naming a file, the seconds of each statement text (the most costly first, with its
 * first words) are written there too, to see where a request's query time goes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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

/* Seconds per statement text, for the first few distinct texts. */
enum { kMaxTexts = 256 };
struct Text {
  char* sql;
  double seconds;
  long steps;
};
static struct Text texts[kMaxTexts];
static int text_count;
static const char* texts_path; /* NRV_SQLSTEP_TIME_QUERIES, read at start */

static void Count(sqlite3_stmt* stmt, double seconds) {
  const char* sql = sqlite3_sql(stmt);
  if (sql == NULL || texts_path == NULL || *texts_path == '\0') return;
  int i = 0;
  while (i < text_count && strcmp(texts[i].sql, sql) != 0) ++i;
  if (i == text_count) {
    if (text_count == kMaxTexts) return;
    texts[i].sql = strdup(sql);
    if (texts[i].sql == NULL) return;
    ++text_count;
  }
  texts[i].seconds += seconds;
  texts[i].steps += 1;
}

static int BySecondsDown(const void* a, const void* b) {
  const double x = ((const struct Text*)a)->seconds, y = ((const struct Text*)b)->seconds;
  return x < y ? 1 : x > y ? -1 : 0;
}

static void WriteTexts(void) {
  if (text_count == 0) return;
  FILE* f = fopen(texts_path, "w");
  if (f == NULL) return;
  qsort(texts, (size_t)text_count, sizeof texts[0], BySecondsDown);
  for (int i = 0; i < text_count; ++i) {
    /* The statement's first words on one line: comments and line breaks become blanks. */
    char head[121];
    size_t n = 0;
    for (const char* c = texts[i].sql; *c != '\0' && n + 1 < sizeof head; ++c) {
      const char ch = (*c == '\n' || *c == '\t' || *c == '\r') ? ' ' : *c;
      if (ch == ' ' && (n == 0 || head[n - 1] == ' ')) continue;
      head[n++] = ch;
    }
    head[n] = '\0';
    fprintf(f, "%8.3f s %8ld steps  %s\n", texts[i].seconds, texts[i].steps, head);
  }
  fclose(f);
}

static void WriteTotal(void) {
  WriteTexts();
  const char* path = getenv("NRV_SQLSTEP_TIME_OUT");
  /* Processes that ran no query (the timing tool around the host) write nothing. */
  if (!stepped || path == NULL || *path == '\0') return;
  FILE* f = fopen(path, "w");
  if (f == NULL) return;
  fprintf(f, "%.3f\n", total_seconds);
  fclose(f);
}

__attribute__((constructor)) static void Init(void) {
  texts_path = getenv("NRV_SQLSTEP_TIME_QUERIES");
  atexit(WriteTotal);
}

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
  const double seconds = Now() - start;
  total_seconds += seconds;
  Count(stmt, seconds);
  --depth;
  return rc;
}
