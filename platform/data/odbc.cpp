#include "platform/data/odbc.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/data/errors.h"
#include "platform/data/oracle.h"
#include "platform/data/sql_lexer.h"
#include "platform/data/statement_progress.h"
#include "platform/runtime/exceptions.h"

namespace data {

namespace {

using sqllex::IEquals;
using sqllex::Kind;

constexpr const char* kSession = "Session";

// The driver manager's entry points, resolved once from libodbc.
struct Api {
  SQLRETURN (*AllocHandle)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
  SQLRETURN (*FreeHandle)(SQLSMALLINT, SQLHANDLE);
  SQLRETURN (*SetEnvAttr)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
  SQLRETURN (*SetConnectAttr)(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER);
  SQLRETURN (*DriverConnect)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                             SQLSMALLINT*, SQLUSMALLINT);
  SQLRETURN (*Disconnect)(SQLHDBC);
  SQLRETURN (*GetInfo)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*);
  SQLRETURN (*GetDiagRec)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*,
                          SQLSMALLINT, SQLSMALLINT*);
  SQLRETURN (*SetStmtAttr)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER);
  SQLRETURN (*Prepare)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
  SQLRETURN (*BindParameter)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN,
                             SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
  SQLRETURN (*Execute)(SQLHSTMT);
  SQLRETURN (*ExecDirect)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
  SQLRETURN (*NumResultCols)(SQLHSTMT, SQLSMALLINT*);
  SQLRETURN (*DescribeCol)(SQLHSTMT, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*,
                           SQLULEN*, SQLSMALLINT*, SQLSMALLINT*);
  SQLRETURN (*Fetch)(SQLHSTMT);
  SQLRETURN (*GetData)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
  SQLRETURN (*BindCol)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
  SQLRETURN (*EndTran)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT);
  SQLRETURN (*Cancel)(SQLHSTMT);
};

// Loads the driver manager on first use; nullptr (and the reason) when it is missing.
const Api* LoadApi(std::string* why) {
  static std::once_flag once;
  static Api api{};
  static bool ok = false;
  static std::string failure;
  std::call_once(once, [] {
    void* lib = nullptr;
    for (const char* name : {"libodbc.so.2", "libodbc.so"})
      if ((lib = dlopen(name, RTLD_NOW | RTLD_GLOBAL))) break;
    if (!lib) {
      failure = "the ODBC driver manager (libodbc, Debian package unixodbc) is not installed";
      return;
    }
    bool all = true;
    auto get = [&](auto& fn, const char* sym) {
      void* p = dlsym(lib, sym);
      if (!p) all = false;
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
    };
    get(api.AllocHandle, "SQLAllocHandle");
    get(api.FreeHandle, "SQLFreeHandle");
    get(api.SetEnvAttr, "SQLSetEnvAttr");
    get(api.SetConnectAttr, "SQLSetConnectAttr");
    get(api.DriverConnect, "SQLDriverConnect");
    get(api.Disconnect, "SQLDisconnect");
    get(api.GetInfo, "SQLGetInfo");
    get(api.GetDiagRec, "SQLGetDiagRec");
    get(api.SetStmtAttr, "SQLSetStmtAttr");
    get(api.Prepare, "SQLPrepare");
    get(api.BindParameter, "SQLBindParameter");
    get(api.Execute, "SQLExecute");
    get(api.ExecDirect, "SQLExecDirect");
    get(api.NumResultCols, "SQLNumResultCols");
    get(api.DescribeCol, "SQLDescribeCol");
    get(api.Fetch, "SQLFetch");
    get(api.GetData, "SQLGetData");
    get(api.BindCol, "SQLBindCol");
    get(api.EndTran, "SQLEndTran");
    get(api.Cancel, "SQLCancel");
    if (!all) failure = "the ODBC driver manager lacks an entry point";
    ok = all;
  });
  if (!ok) {
    *why = failure;
    return nullptr;
  }
  return &api;
}

// The first word of a statement, skipping blanks, comments and opening parentheses.
std::vector<std::string_view> LeadingWords(std::string_view sql, size_t n) {
  std::vector<std::string_view> words;
  for (const auto& t : sqllex::Tokenize(sql)) {
    if (t.kind == Kind::Space || t.kind == Kind::Comment) continue;
    if (t.kind == Kind::Punct && (t.text == "(" || t.text == ";")) continue;
    words.push_back(t.text);
    if (words.size() == n) break;
  }
  return words;
}

enum class StmtKind { Query, SessionScript, Other };

StmtKind Classify(std::string_view sql) {
  const auto w = LeadingWords(sql, 2);
  if (w.empty()) return StmtKind::Other;
  if (IEquals(w[0], "SELECT") || IEquals(w[0], "WITH")) return StmtKind::Query;
  if (w.size() == 2 && IEquals(w[0], "ALTER") && IEquals(w[1], "SESSION")) return StmtKind::SessionScript;
  if (IEquals(w[0], "COMMIT")) return StmtKind::SessionScript;
  return StmtKind::Other;
}

bool IsIntegerText(std::string_view s) {
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  if (i == s.size() || s.size() - i > 18) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// A number the driver gave as decimal text: an integer stays an integer.
Value NumberFromText(const std::string& s) {
  if (IsIntegerText(s)) return Value(static_cast<long long>(std::strtoll(s.c_str(), nullptr, 10)));
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  if (end && *end == '\0' && end != s.c_str()) return Value(d);
  return Value(s);
}

bool IsIntegerType(SQLSMALLINT t) {
  return t == SQL_TINYINT || t == SQL_SMALLINT || t == SQL_INTEGER || t == SQL_BIGINT || t == SQL_BIT;
}
bool IsBinaryFloatType(SQLSMALLINT t) { return t == SQL_DOUBLE || t == SQL_FLOAT || t == SQL_REAL; }
bool IsNumericType(SQLSMALLINT t) {
  return IsIntegerType(t) || IsBinaryFloatType(t) || t == SQL_NUMERIC || t == SQL_DECIMAL;
}
bool IsDateType(SQLSMALLINT t) {
  return t == SQL_TYPE_DATE || t == SQL_TYPE_TIMESTAMP || t == SQL_DATE || t == SQL_TIMESTAMP;
}

FieldType FieldTypeOf(SQLSMALLINT t, SQLSMALLINT scale) {
  if (IsIntegerType(t)) return FieldType::Integer;
  if ((t == SQL_NUMERIC || t == SQL_DECIMAL) && scale == 0) return FieldType::Float;
  if (IsNumericType(t)) return FieldType::Float;
  if (IsDateType(t)) return FieldType::Date;
  return FieldType::Text;
}

// The text without its comments (each becomes one blank). The SQLite ODBC driver scans
// a statement for its markers without knowing comments, so an apostrophe in a comment
// would hide the markers after it.
std::string WithoutComments(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  for (const auto& t : sqllex::Tokenize(sql)) {
    if (t.kind == Kind::Comment) out += t.text.substr(0, 2) == "--" ? "\n" : " ";
    else out.append(t.text);
  }
  return out;
}

// A date cell in the data layer's one form, 'YYYY-MM-DD HH:MM:SS'.
Value DateCell(const SQL_TIMESTAMP_STRUCT& ts, SQLLEN ind) {
  if (ind == SQL_NULL_DATA) return Value();
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", ts.year % 10000, ts.month % 100,
                ts.day % 100, ts.hour % 100, ts.minute % 100, ts.second % 100);
  return Value(std::string(text));
}

// A text cell; a number column's text becomes the number it writes.
Value TextCell(std::string value, SQLLEN ind, bool numeric) {
  if (ind == SQL_NULL_DATA || value.empty()) return Value();  // Oracle has no empty text
  if (numeric) return NumberFromText(value);
  return Value(std::move(value));
}

// The statement the statement thread runs, for the waiting thread's cancel: SQLCancel is
// the one call ODBC allows on a handle that another thread is using. The statement
// thread stops at its next step once cancelled, even when the driver ignores SQLCancel.
class CancelPoint {
 public:
  // Before a statement: not cancelled.
  void Reset() { cancelled_ = false; }
  // The statement thread runs `h` from now on; false when already cancelled.
  bool Publish(SQLHSTMT h) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cancelled_) return false;
    running_ = h;
    return true;
  }
  // Before `h` is freed: no cancel reaches it any more.
  void Withdraw() {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = SQL_NULL_HSTMT;
  }
  bool Cancelled() const { return cancelled_; }
  // From the waiting thread: stops the statement that runs, if any.
  void Cancel(const Api* api) {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    if (running_) api->Cancel(running_);
  }

 private:
  std::mutex mutex_;
  SQLHSTMT running_ = SQL_NULL_HSTMT;
  std::atomic<bool> cancelled_{false};
};

// Rows fetched a block at a time, each column into an array of this many cells.
constexpr SQLULEN kBlockRows = 128;
// The widest text a block cell holds, in bytes; a longer one is fetched row by row.
constexpr SQLLEN kBlockTextBytes = 1024;

}  // namespace

std::string PositionalMarkers(std::string_view sql, std::vector<std::string>* names) {
  std::string out;
  out.reserve(sql.size());
  size_t copied = 0;
  for (const auto& t : sqllex::Tokenize(sql)) {
    if (t.kind != Kind::Param) continue;
    out.append(sql.substr(copied, t.begin - copied));
    out += '?';
    names->push_back(sqllex::Upper(t.text.substr(1)));
    copied = t.end;
  }
  out.append(sql.substr(copied));
  return out;
}

std::string MaskSecrets(std::string message, std::string_view connection_string) {
  std::vector<std::string> secrets;
  if (!connection_string.empty()) secrets.emplace_back(connection_string);
  // key=value pairs separated by ';' (a value in braces may hold ';').
  size_t i = 0;
  while (i < connection_string.size()) {
    const size_t eq = connection_string.find('=', i);
    if (eq == std::string_view::npos) break;
    std::string key(connection_string.substr(i, eq - i));
    while (!key.empty() && key.front() == ' ') key.erase(key.begin());
    while (!key.empty() && key.back() == ' ') key.pop_back();
    size_t vend;
    std::string value;
    if (eq + 1 < connection_string.size() && connection_string[eq + 1] == '{') {
      vend = connection_string.find('}', eq + 2);
      if (vend == std::string_view::npos) vend = connection_string.size();
      value = std::string(connection_string.substr(eq + 2, vend - eq - 2));
      vend = connection_string.find(';', vend);
    } else {
      vend = connection_string.find(';', eq + 1);
      value = std::string(connection_string.substr(eq + 1, vend == std::string_view::npos ? std::string_view::npos : vend - eq - 1));
    }
    if ((IEquals(key, "PWD") || IEquals(key, "PASSWORD")) && !value.empty()) secrets.push_back(value);
    if (vend == std::string_view::npos) break;
    i = vend + 1;
  }
  for (const auto& s : secrets) {
    for (size_t p; (p = message.find(s)) != std::string::npos;) message.replace(p, s.size(), "***");
  }
  return message;
}

OdbcTimeouts OdbcTimeoutsFromEnvironment() {
  OdbcTimeouts t;
  auto read = [](const char* name, int* out) {
    const char* v = std::getenv(name);
    if (!v || !*v) return;
    int n = 0;
    const auto [end, ec] = std::from_chars(v, v + std::strlen(v), n);
    if (ec == std::errc() && *end == '\0' && n >= 0) *out = n;
  };
  read("NRV_ODBC_LOGIN_TIMEOUT", &t.login_seconds);
  read("NRV_ODBC_QUERY_TIMEOUT", &t.query_seconds);
  return t;
}

struct OdbcConnection::Impl {
  const Api* api = nullptr;
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  std::string connection_string;
  OdbcTimeouts timeouts;
  // Statements run on their own thread, so that the caller can show progress and cancel.
  CancelPoint running;
  StatementThread thread;
  bool busy = false;  // a statement runs (seen by the calling thread only)

  ~Impl() {
    if (!api) return;
    if (connected) api->Disconnect(dbc);
    if (dbc) api->FreeHandle(SQL_HANDLE_DBC, dbc);
    if (env) api->FreeHandle(SQL_HANDLE_ENV, env);
  }

  // The driver's messages for a handle, with every secret masked.
  std::string Diagnostics(SQLSMALLINT type, SQLHANDLE h) const {
    std::string all;
    for (SQLSMALLINT rec = 1; rec <= 5; ++rec) {
      SQLCHAR state[6] = {0};
      SQLCHAR text[1024] = {0};
      SQLINTEGER native = 0;
      SQLSMALLINT len = 0;
      const SQLRETURN r = api->GetDiagRec(type, h, rec, state, &native, text, sizeof text, &len);
      if (!SQL_SUCCEEDED(r)) break;
      if (!all.empty()) all += "; ";
      all += reinterpret_cast<const char*>(text);
      all += " (";
      all += reinterpret_cast<const char*>(state);
      all += ")";
    }
    if (all.empty()) all = "the ODBC call failed";
    return MaskSecrets(all, connection_string);
  }
};

namespace {

// A statement handle freed on every path (withdrawn from the cancel first, when published).
struct Stmt {
  const Api* api;
  SQLHSTMT h = SQL_NULL_HSTMT;
  CancelPoint* published = nullptr;
  ~Stmt() {
    if (published) published->Withdraw();
    if (h) api->FreeHandle(SQL_HANDLE_STMT, h);
  }
};

}  // namespace

OdbcConnection::OdbcConnection(const std::string& connection_string, const OdbcTimeouts& timeouts)
    : impl_(std::make_unique<Impl>()) {
  std::string why;
  const Api* api = LoadApi(&why);
  if (!api) throw EDatabaseError(kSession, why);
  Impl& m = *impl_;
  m.api = api;
  m.connection_string = connection_string;
  m.timeouts = timeouts;
  if (!SQL_SUCCEEDED(api->AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m.env)))
    throw EDatabaseError(kSession, "cannot allocate an ODBC environment");
  api->SetEnvAttr(m.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(api->AllocHandle(SQL_HANDLE_DBC, m.env, &m.dbc)))
    throw EDatabaseError(kSession, m.Diagnostics(SQL_HANDLE_ENV, m.env));
  if (timeouts.login_seconds > 0)
    api->SetConnectAttr(m.dbc, SQL_ATTR_LOGIN_TIMEOUT,
                        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeouts.login_seconds)), 0);
  // Read-only where the driver takes it; the statement check below holds either way.
  api->SetConnectAttr(m.dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  std::string text = connection_string;
  const SQLRETURN r = api->DriverConnect(m.dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                         static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                                         SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(r)) throw EDatabaseError(kSession, m.Diagnostics(SQL_HANDLE_DBC, m.dbc));
  m.connected = true;
  api->SetConnectAttr(m.dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);

  char dbms[128] = {0};
  SQLSMALLINT len = 0;
  if (SQL_SUCCEEDED(api->GetInfo(m.dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &len)))
    sqlite_ = std::strstr(dbms, "SQLite") != nullptr;
  if (!sqlite_) return;

  // The test dialect: the embedded ledger's set-up, on the driver's own connection.
  auto exec = [&](const std::string& sql) {
    Stmt st{api};
    if (!SQL_SUCCEEDED(api->AllocHandle(SQL_HANDLE_STMT, m.dbc, &st.h)))
      throw EDatabaseError(kSession, m.Diagnostics(SQL_HANDLE_DBC, m.dbc));
    std::string s = sql;
    const SQLRETURN rc = api->ExecDirect(st.h, reinterpret_cast<SQLCHAR*>(s.data()), SQL_NTS);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
      throw EDatabaseError(kSession, m.Diagnostics(SQL_HANDLE_STMT, st.h));
  };
  std::vector<Value> none;
  std::vector<ColumnInfo> cols;
  std::vector<Value> cells;
  Run(kSession, "SELECT file FROM pragma_database_list WHERE name = 'main'", none, {}, &cols, &cells);
  const std::string file = cells.empty() ? std::string() : cells[0].AsString();
  exec("PRAGMA case_sensitive_like = ON");
  exec("CREATE TEMP VIEW IF NOT EXISTS DUAL AS SELECT 'X' AS DUMMY");
  for (const char* schema : {"HR", "APPS", "GL", "AP", "PO", "PA", "FND"}) {
    std::string quoted = "'";
    for (char c : file) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    quoted += "'";
    exec("ATTACH DATABASE " + quoted + " AS " + schema);
  }
  exec("PRAGMA query_only = ON");
  Run(kSession, "SELECT NVL(NULL, 1) FROM DUAL", none, {}, &cols, &cells);
}

OdbcConnection::~OdbcConnection() = default;

void OdbcConnection::Run(const std::string& source, std::string_view sql_text,
                         const std::vector<Value>& params, const std::vector<ColumnInfo>& decls,
                         std::vector<ColumnInfo>* cols, std::vector<Value>* cells) {
  // The driver's calls block until the server answers: they run on the statement thread
  // while this thread shows progress; a cancel stops the statement.
  Impl& m = *impl_;
  // One statement at a time: one asked for while this thread waits (from an event it
  // handles meanwhile) is refused.
  if (m.busy) throw EDatabaseError(source, "the session is still running another statement");
  m.busy = true;
  struct Idle {
    bool& busy;
    ~Idle() { busy = false; }
  } idle{m.busy};
  m.running.Reset();
  try {
    m.thread.Run(
        [&] {
          // A text longer than a block's cells makes the statement run again, row by row.
          if (!RunOnce(source, sql_text, params, decls, cols, cells, true) && !m.running.Cancelled())
            RunOnce(source, sql_text, params, decls, cols, cells, false);
        },
        [&] { m.running.Cancel(m.api); });
  } catch (const rt::EAbort&) {
    cols->clear();
    cells->clear();
    throw;
  }
}

bool OdbcConnection::RunOnce(const std::string& source, std::string_view sql_text,
                             const std::vector<Value>& params, const std::vector<ColumnInfo>& decls,
                             std::vector<ColumnInfo>* cols, std::vector<Value>* cells, bool blocks) {
  Impl& m = *impl_;
  const Api* api = m.api;
  cols->clear();
  cells->clear();
  const StmtKind kind = Classify(sql_text);
  if (kind == StmtKind::Other)
    throw EDatabaseError(source, "only queries may run on the ledger (the session is read-only)");
  if (kind == StmtKind::SessionScript && sqlite_) return true;  // no meaning for SQLite

  std::string sql = sqlite_ ? WithoutComments(RewriteOracleSql(sql_text)) : std::string(sql_text);
  Stmt st{api};
  if (!SQL_SUCCEEDED(api->AllocHandle(SQL_HANDLE_STMT, m.dbc, &st.h)))
    throw EDatabaseError(source, m.Diagnostics(SQL_HANDLE_DBC, m.dbc));
  st.published = &m.running;
  if (!m.running.Publish(st.h)) return true;  // cancelled: what it would give is dropped
  if (m.timeouts.query_seconds > 0)
    api->SetStmtAttr(st.h, SQL_ATTR_QUERY_TIMEOUT,
                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m.timeouts.query_seconds)), 0);
  auto fail = [&]() { throw EDatabaseError(source, m.Diagnostics(SQL_HANDLE_STMT, st.h)); };
  if (!SQL_SUCCEEDED(api->Prepare(st.h, reinterpret_cast<SQLCHAR*>(sql.data()),
                                  static_cast<SQLINTEGER>(sql.size()))))
    fail();

  // Parameter buffers live until the statement has run.
  struct Bound {
    std::string text;
    long long integer = 0;
    double real = 0;
    SQLLEN ind = 0;
  };
  std::vector<Bound> bound(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    const Value& v = params[i];
    Bound& b = bound[i];
    const auto n = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN r;
    switch (v.kind()) {
      case Value::Kind::Integer:
        b.integer = v.integer();
        r = api->BindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.integer, 0,
                               nullptr);
        break;
      case Value::Kind::Real:
        if (sqlite_) {
          b.real = v.real();
          r = api->BindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.real, 0,
                                 nullptr);
        } else {
          // Decimal text, so the server's NUMBER gets the value as written.
          b.text = FormatReal(v.real());
          b.ind = static_cast<SQLLEN>(b.text.size());
          r = api->BindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 38, 18, b.text.data(),
                                 b.ind, &b.ind);
        }
        break;
      case Value::Kind::Text:
        if (!v.text().empty()) {
          b.text = v.text();
          b.ind = static_cast<SQLLEN>(b.text.size());
          r = api->BindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                 b.text.size() > 0 ? b.text.size() : 1, 0, b.text.data(), b.ind, &b.ind);
          break;
        }
        [[fallthrough]];  // empty text binds as NULL, as Oracle reads it
      default:
        b.ind = SQL_NULL_DATA;
        r = api->BindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &b.ind);
    }
    if (!SQL_SUCCEEDED(r)) fail();
  }

  const SQLRETURN er = api->Execute(st.h);
  if (!SQL_SUCCEEDED(er) && er != SQL_NO_DATA) fail();
  if (kind == StmtKind::SessionScript) {
    api->EndTran(SQL_HANDLE_DBC, m.dbc, SQL_COMMIT);
    return true;
  }

  SQLSMALLINT ncols = 0;
  if (!SQL_SUCCEEDED(api->NumResultCols(st.h, &ncols))) fail();
  std::vector<SQLSMALLINT> types(ncols);
  std::vector<SQLULEN> sizes(ncols);
  cols->resize(ncols);
  for (SQLSMALLINT c = 0; c < ncols; ++c) {
    SQLCHAR name[256] = {0};
    SQLSMALLINT name_len = 0, type = 0, scale = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(api->DescribeCol(st.h, static_cast<SQLUSMALLINT>(c + 1), name, sizeof name, &name_len,
                                        &type, &size, &scale, &nullable)))
      fail();
    types[c] = type;
    sizes[c] = size;
    (*cols)[c].name = reinterpret_cast<const char*>(name);
    (*cols)[c].type = FieldTypeOf(type, scale);
    for (const auto& d : decls)
      if (IEquals(d.name, (*cols)[c].name)) (*cols)[c].type = d.type;
  }

  auto numeric = [&](SQLSMALLINT c) {
    const FieldType declared = (*cols)[c].type;
    return IsNumericType(types[c]) || declared == FieldType::Integer || declared == FieldType::Float;
  };
  // SQLite stores binary doubles: those are taken as they are, not through text.
  auto binary_double = [&](SQLSMALLINT c) { return sqlite_ && IsBinaryFloatType(types[c]); };

  if (blocks) {
    // Column-wise arrays of kBlockRows cells; a driver that takes no row arrays is read
    // row by row below.
    struct Column {
      SQLSMALLINT ctype;
      SQLLEN width;
      std::vector<char> data;
      std::vector<SQLLEN> ind;
    };
    std::vector<Column> buffers(ncols);
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(kBlockRows);
    bool ok = SQL_SUCCEEDED(api->SetStmtAttr(st.h, SQL_ATTR_ROW_BIND_TYPE,
                                             reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) &&
              SQL_SUCCEEDED(api->SetStmtAttr(st.h, SQL_ATTR_ROW_ARRAY_SIZE,
                                             reinterpret_cast<SQLPOINTER>(kBlockRows), 0)) &&
              SQL_SUCCEEDED(api->SetStmtAttr(st.h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)) &&
              SQL_SUCCEEDED(api->SetStmtAttr(st.h, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0));
    for (SQLSMALLINT c = 0; ok && c < ncols; ++c) {
      Column& b = buffers[c];
      if (IsDateType(types[c])) {
        b.ctype = SQL_C_TYPE_TIMESTAMP;
        b.width = sizeof(SQL_TIMESTAMP_STRUCT);
      } else if (binary_double(c)) {
        b.ctype = SQL_C_DOUBLE;
        b.width = sizeof(double);
      } else {
        // Up to four bytes a character in UTF-8, and the terminating zero.
        b.ctype = SQL_C_CHAR;
        const SQLULEN chars = sizes[c] == 0 ? static_cast<SQLULEN>(kBlockTextBytes) : sizes[c];
        b.width = std::min<SQLLEN>(static_cast<SQLLEN>(std::min<SQLULEN>(chars, kBlockTextBytes)) * 4,
                                   kBlockTextBytes) + 1;
      }
      b.data.assign(static_cast<size_t>(b.width) * kBlockRows, '\0');
      b.ind.assign(kBlockRows, 0);
      ok = SQL_SUCCEEDED(api->BindCol(st.h, static_cast<SQLUSMALLINT>(c + 1), b.ctype, b.data.data(), b.width,
                                      b.ind.data()));
    }
    if (ok) {
      for (;;) {
        if (m.running.Cancelled()) return true;
        const SQLRETURN fr = api->Fetch(st.h);
        if (fr == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(fr)) fail();
        for (SQLULEN r = 0; r < fetched; ++r) {
          if (status[r] == SQL_ROW_ERROR) fail();
          for (SQLSMALLINT c = 0; c < ncols; ++c) {
            const Column& b = buffers[c];
            const SQLLEN ind = b.ind[r];
            const char* cell = b.data.data() + static_cast<size_t>(b.width) * r;
            if (ind == SQL_NULL_DATA) {
              cells->emplace_back();
            } else if (b.ctype == SQL_C_TYPE_TIMESTAMP) {
              SQL_TIMESTAMP_STRUCT ts;
              std::memcpy(&ts, cell, sizeof ts);
              cells->push_back(DateCell(ts, ind));
            } else if (b.ctype == SQL_C_DOUBLE) {
              double d;
              std::memcpy(&d, cell, sizeof d);
              cells->emplace_back(d);
            } else if (ind == SQL_NO_TOTAL || ind >= b.width) {
              cells->clear();
              return false;  // cut at the cell's width: read again, row by row
            } else {
              cells->push_back(TextCell(std::string(cell, static_cast<size_t>(ind)), ind, numeric(c)));
            }
          }
        }
      }
      return true;
    }
    // The driver takes no row arrays: unbind and read row by row.
    api->SetStmtAttr(st.h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
    for (SQLSMALLINT c = 0; c < ncols; ++c)
      api->BindCol(st.h, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, nullptr, 0, nullptr);
  }

  std::string buf(512, '\0');
  for (;;) {
    if (m.running.Cancelled()) return true;
    const SQLRETURN fr = api->Fetch(st.h);
    if (fr == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(fr)) fail();
    for (SQLSMALLINT c = 0; c < ncols; ++c) {
      const auto col = static_cast<SQLUSMALLINT>(c + 1);
      SQLLEN ind = 0;
      if (IsDateType(types[c])) {
        SQL_TIMESTAMP_STRUCT ts{};
        if (!SQL_SUCCEEDED(api->GetData(st.h, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind))) fail();
        cells->push_back(DateCell(ts, ind));
        continue;
      }
      if (binary_double(c)) {
        double d = 0;
        if (!SQL_SUCCEEDED(api->GetData(st.h, col, SQL_C_DOUBLE, &d, sizeof d, &ind))) fail();
        if (ind == SQL_NULL_DATA) cells->emplace_back();
        else cells->emplace_back(d);
        continue;
      }
      // Text, and numbers as the driver's decimal text; long values arrive in pieces.
      std::string value;
      for (;;) {
        const SQLRETURN gr = api->GetData(st.h, col, SQL_C_CHAR, buf.data(), static_cast<SQLLEN>(buf.size()), &ind);
        if (gr == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(gr)) fail();
        if (ind == SQL_NULL_DATA) break;
        const size_t got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(buf.size()))
                               ? buf.size() - 1
                               : static_cast<size_t>(ind);
        value.append(buf.data(), got);
        if (gr == SQL_SUCCESS) break;
      }
      cells->push_back(TextCell(std::move(value), ind, numeric(c)));
    }
  }
  return true;
}

}  // namespace data
