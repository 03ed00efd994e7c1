/*
 * Runs SQL over a Session and hands the rows to the DataSet base as one flat list of cells.
 * Opening a query goes through Execute, which skips session statements, runs a batch or calls
 * Fetch; Fetch binds the parameters and reads the whole result before anything is published. A
 * linked query is driven by its master instead: each move arrives in OnMasterMove, which either
 * re-executes with new parameter values or narrows the window over rows already held. Scripts
 * share the read-only preparation step but discard their rows. ODBC sessions branch off before any
 * SQLite call.
 */
#include "platform/data/query.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/data/errors.h"
#include "platform/data/odbc.h"
#include "platform/data/oracle.h"
#include "platform/data/sql_lexer.h"
#include "platform/data/statement_progress.h"

namespace data {

namespace {

using sqllex::IEquals;
using sqllex::Kind;

// Session statements that have no meaning for the embedded ledger and succeed
// without effect: ALTER SESSION ... and COMMIT [WORK].
bool IsSessionNoOp(std::string_view sql) {
  // Three words are enough to decide: COMMIT WORK gives two and matches, while COMMIT WORK
  // followed by anything else gives three and goes on to the database.
  std::vector<std::string_view> words;
  for (const auto& t : sqllex::Tokenize(sql)) {
    if (t.kind == Kind::Space || t.kind == Kind::Comment) continue;
    if (t.kind == Kind::Punct && t.text == ";") continue;
    if (words.size() < 3) words.push_back(t.text);
    else break;
  }
  if (words.size() >= 2 && IEquals(words[0], "ALTER") && IEquals(words[1], "SESSION")) return true;
  if (words.size() == 1 && IEquals(words[0], "COMMIT")) return true;
  if (words.size() == 2 && IEquals(words[0], "COMMIT") && IEquals(words[1], "WORK")) return true;
  return false;
}

// True when the text holds nothing but blanks, comments and semicolons.
bool IsEmptyTail(const char* tail) {
  // A null tail counts as nothing left over.
  if (!tail) return true;
  for (const auto& t : sqllex::Tokenize(tail))
    if (t.kind != Kind::Space && t.kind != Kind::Comment && !(t.kind == Kind::Punct && t.text == ";"))
      return false;
  return true;
}

// Maps a declared column type by substring, first match wins: NUMBER(10) contains NUM and becomes
// Float, INTEGER becomes Integer, VARCHAR2(30) becomes Text. SQLite gives no declaration for a
// computed column, so that one stays Unknown unless the .sql header names its type.
FieldType TypeFromDecl(const char* decl) {
  if (!decl) return FieldType::Unknown;
  const std::string d = sqllex::Upper(decl);
  if (d.find("DATE") != std::string::npos || d.find("TIME") != std::string::npos) return FieldType::Date;
  if (d.find("INT") != std::string::npos) return FieldType::Integer;
  if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos ||
      d.find("DOUB") != std::string::npos || d.find("NUM") != std::string::npos ||
      d.find("DEC") != std::string::npos)
    return FieldType::Float;
  if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos ||
      d.find("CLOB") != std::string::npos)
    return FieldType::Text;
  return FieldType::Unknown;
}

// Binds a value; an empty text binds as NULL, as Oracle reads it.
int BindValue(sqlite3_stmt* st, int i, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Integer: return sqlite3_bind_int64(st, i, v.integer());
    case Value::Kind::Real: return sqlite3_bind_double(st, i, v.real());
    case Value::Kind::Text:
      if (v.text().empty()) return sqlite3_bind_null(st, i);
      // SQLITE_TRANSIENT makes SQLite copy the text, so the Value need not outlive the call; Fetch
      // relies on this when it binds a temporary.
      return sqlite3_bind_text(st, i, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
    default: return sqlite3_bind_null(st, i);
  }
}

// Finalizes the statement on every way out, including a throw between prepare and the last step.
// Finalizing a null pointer does nothing, so a failed prepare needs no special case.
struct StmtGuard {
  sqlite3_stmt* st = nullptr;
  ~StmtGuard() { sqlite3_finalize(st); }
};

// A statement's run as long work: SQLite calls back every few thousand virtual-machine
// steps, so the application can show progress, and a cancel interrupts the statement.
class SqliteStatementProgress {
 public:
  // SQLite keeps the address of progress_, so the object must stay where it is while the handler
  // is set; that is why copying is deleted.
  explicit SqliteStatementProgress(sqlite3* db) : db_(db) {
    sqlite3_progress_handler(db_, kSteps, &SqliteStatementProgress::Tick, &progress_);
  }
  // Removes the handler before progress_ goes away; the connection outlives this object and would
  // otherwise call back into dead memory.
  ~SqliteStatementProgress() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
  SqliteStatementProgress(const SqliteStatementProgress&) = delete;
  SqliteStatementProgress& operator=(const SqliteStatementProgress&) = delete;

 private:
  static constexpr int kSteps = 20000;
  // SQLite interrupts the statement on a nonzero result, so Step's true (go on) turns into 0.
  static int Tick(void* progress) { return static_cast<StatementProgress*>(progress)->Step() ? 0 : 1; }
  sqlite3* db_;
  StatementProgress progress_;
};

// Prepares one statement of a session; refuses writes (the ledger is read-only).
sqlite3_stmt* PrepareReadOnly(Session* session, const std::string& source, const std::string& sql,
                              StmtGuard* guard) {
  // The statement is stored in the caller's guard, not just returned, so the checks below can
  // throw after a successful prepare without leaking it.
  if (!session || !session->Connected()) throw EDatabaseError(source, "the session is not connected");
  sqlite3* db = session->Handle();
  const std::string text = RewriteOracleSql(sql);
  // tail will point into text, so it has to be examined while text is still in scope.
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &guard->st, &tail) != SQLITE_OK)
    throw EDatabaseError(source, sqlite3_errmsg(db));
  // SQLite reports success with a null statement when the text holds nothing but blanks or
  // comments.
  if (!guard->st) throw EDatabaseError(source, "empty SQL statement");
  if (!IsEmptyTail(tail)) throw EDatabaseError(source, "more than one SQL statement in the text");
  if (!sqlite3_stmt_readonly(guard->st))
    throw EDatabaseError(source, "attempt to write a readonly database (the ledger is read-only)");
  return guard->st;
}

}  // namespace

// ---------------------------------------------------------------- Param

void Param::AsString(std::string_view v) {
  // With SetValue, keeps the rule that a parameter never holds an empty text: it becomes NULL here
  // already, so IsNull agrees with what gets bound.
  if (v.empty()) value_ = Value();
  else value_ = Value(v);
}
void Param::AsInteger(std::int64_t v) { value_ = Value(static_cast<long long>(v)); }
void Param::AsFloat(double v) { value_ = Value(v); }
void Param::AsDateTime(DateTime v) { value_ = Value(v.ToText()); }
void Param::SetValue(Value v) {
  if (v.kind() == Value::Kind::Text && v.text().empty()) value_ = Value();
  else value_ = std::move(v);
}
void Param::Clear() { value_ = Value(); }

// ---------------------------------------------------------------- Query

Query::Query(Session* session, std::string name) : DataSet(std::move(name)), session_(session) {}

// The master's listener captures this query, so it must be removed before the query is gone.
Query::~Query() { Unlink(); }

void Query::SetSQL(std::string text) {
  Close();
  sql_ = std::move(text);
  // The new list is built aside because FindParam still searches the old one. Going from :A, :B to
  // :B, :C keeps B with its value and type, drops A and starts C as NULL.
  std::vector<Param> params;
  for (auto& name : SqlParamNames(sql_)) {
    Param p(name);
    if (Param* old = FindParam(name)) p = *old;  // a value already bound stays
    params.push_back(std::move(p));
  }
  params_ = std::move(params);
  column_decls_.clear();
}

void Query::LoadSql(std::string_view file_text) {
  SqlFile f = ParseSqlFile(file_text);
  Close();
  sql_ = std::move(f.statement);
  // Unlike SetSQL, values bound earlier are dropped, so the header's defaults apply. A header
  // entry whose name does not occur in the statement matches nothing below and is ignored.
  params_.clear();
  for (auto& name : SqlParamNames(sql_)) params_.emplace_back(name);
  for (auto& d : f.params) {
    for (auto& p : params_) {
      if (IEquals(p.Name(), d.name)) {
        p = Param(p.Name(), d.type);
        p.SetValue(d.default_value);
      }
    }
  }
  column_decls_ = std::move(f.columns);
}

Param* Query::FindParam(std::string_view name) {
  for (auto& p : params_)
    if (IEquals(p.Name(), name)) return &p;
  return nullptr;
}

Param& Query::ParamByName(std::string_view name) {
  // The reference points into params_, so it must not be kept across SetSQL or LoadSql, which
  // rebuild that list.
  if (Param* p = FindParam(name)) return *p;
  // Names the text lacks are kept apart under their upper-case form, so :x and :X share one entry.
  // Fetch looks in params_ alone and never sees them.
  const std::string key = sqllex::Upper(name);
  auto it = unknown_params_.find(key);
  if (it == unknown_params_.end()) it = unknown_params_.emplace(key, Param(key)).first;
  return it->second;
}

std::string Query::PreparedText() const { return RewriteOracleSql(sql_); }

void Query::Open() { Execute(); }
void Query::ExecSQL() { Execute(); }
void Query::Close() { ClearContents(); }

void Query::Execute() {
  const bool odbc = session_ && session_->Odbc();
  // On ODBC the session script goes to the server (see OdbcConnection::Run).
  if (!odbc && IsSessionNoOp(sql_)) {
    // A skipped statement still needs a connection, so a missing logon shows up here as it would
    // for a real query.
    if (!session_ || !session_->Connected()) throw EDatabaseError(Name(), "the session is not connected");
    SetContents({}, {});
    if (AfterOpen) AfterOpen(*this);
    return;
  }
  // Batched() guarantees the master pointer used below. AfterOpen is not called here because
  // RunBatch has already done so.
  if (Batched()) {
    RunBatch();
    ShowBatchRows(*master_dataset_);
    return;
  }
  // Results are collected in locals first: when Fetch throws, SetContents is not reached and
  // AfterOpen does not run.
  std::vector<ColumnInfo> cols;
  std::vector<Value> cells;
  Fetch(sql_, &cols, &cells);
  SetContents(std::move(cols), std::move(cells));
  if (AfterOpen) AfterOpen(*this);
}

void Query::Fetch(const std::string& sql, std::vector<ColumnInfo>* cols_out,
                  std::vector<Value>* cells_out) {
  if (session_ && session_->Odbc()) {
    // The driver binds by position: each :NAME becomes a marker, bound from its param.
    std::vector<std::string> names;
    const std::string text = PositionalMarkers(sql, &names);
    std::vector<Value> values;
    values.reserve(names.size());
    // values follows the order of names one for one, since markers are matched by position; a name
    // without a parameter still adds a NULL to keep the rest aligned.
    for (const auto& n : names) {
      const Param* p = FindParam(n);
      values.push_back(p ? p->AsValue() : Value());
    }
    std::vector<ColumnInfo> decls;
    for (const auto& d : column_decls_) decls.push_back({d.name, d.type});
    session_->Odbc()->Run(Name(), text, values, decls, cols_out, cells_out);
    return;
  }
  StmtGuard guard;
  sqlite3_stmt* st = PrepareReadOnly(session_, Name(), sql, &guard);
  sqlite3* db = session_->Handle();

  // SQLite numbers parameters from 1 and gives a repeated :NAME a single index, so each name is
  // bound once however often it occurs.
  const int nparams = sqlite3_bind_parameter_count(st);
  for (int i = 1; i <= nparams; ++i) {
    const char* pname = sqlite3_bind_parameter_name(st, i);
    if (!pname || !*pname) throw EDatabaseError(Name(), "unnamed parameter in the SQL text");
    // The reported name includes its leading colon, which pname + 1 skips. A name with no
    // parameter binds as NULL.
    const Param* p = FindParam(pname + 1);
    if (BindValue(st, i, p ? p->AsValue() : Value()) != SQLITE_OK)
      throw EDatabaseError(Name(), sqlite3_errmsg(db));
  }

  const int ncols = sqlite3_column_count(st);
  std::vector<ColumnInfo> cols(ncols);
  for (int c = 0; c < ncols; ++c) {
    const char* n = sqlite3_column_name(st, c);
    cols[c].name = n ? n : "";
    cols[c].type = TypeFromDecl(sqlite3_column_decltype(st, c));
    // A type declared in the .sql header overrides the one derived from the table, which matters
    // most for expressions, where SQLite knows none.
    for (auto& d : column_decls_)
      if (IEquals(d.name, cols[c].name)) cols[c].type = d.type;
  }

  // Cells are stored row after row: with 3 columns, row 2 column 1 (both from 0) is at 2 * 3 + 1 =
  // 7. Every branch below must therefore add exactly one cell.
  std::vector<Value> cells;
  int rc;
  SqliteStatementProgress progress(db);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    for (int c = 0; c < ncols; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: cells.emplace_back(static_cast<long long>(sqlite3_column_int64(st, c))); break;
        case SQLITE_FLOAT: cells.emplace_back(sqlite3_column_double(st, c)); break;
        case SQLITE_NULL: cells.emplace_back(); break;
        default: {
          const int len = sqlite3_column_bytes(st, c);
          if (len == 0) cells.emplace_back();  // Oracle has no empty text
          else cells.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), len));
        }
      }
    }
  }
  // A cancel also surfaces as an interrupt, so it gets the chance to raise its own exception
  // before the general database error below.
  if (rc == SQLITE_INTERRUPT) StatementProgress::ThrowIfCancelled();
  if (rc != SQLITE_DONE) throw EDatabaseError(Name(), sqlite3_errmsg(db));
  *cols_out = std::move(cols);
  *cells_out = std::move(cells);
}

void Query::SetDetailBatch(std::string key, std::string all_rows_sql) {
  batch_key_ = std::move(key);
  // An empty key also drops the statement, and Batched() then stays false. Closing discards the
  // rows held, so the next open or master move fetches afresh.
  batch_sql_ = batch_key_.empty() ? std::string() : std::move(all_rows_sql);
  batch_rows_.clear();
  Close();
}

bool Query::Batched() const {
  return !batch_key_.empty() && master_dataset_ && master_dataset_->Active();
}

// Fetches the rows for all master rows and indexes them by key. Callers must have a live
// master_dataset_. If the fetch or the key lookup fails, batch_rows_ and batch_for_ are still
// those of the previous batch.
void Query::RunBatch() {
  std::vector<ColumnInfo> cols;
  std::vector<Value> cells;
  Fetch(batch_sql_, &cols, &cells);
  int key = -1;
  for (size_t c = 0; c < cols.size() && key < 0; ++c)
    if (IEquals(cols[c].name, batch_key_)) key = static_cast<int>(c);
  if (key < 0) throw EDatabaseError(Name(), "Field '" + batch_key_ + "' not found");
  // The key column was found, so width is at least 1 and the division is defined.
  const size_t width = cols.size();
  const int rows = static_cast<int>(cells.size() / width);
  auto key_of = [&](int r) { return cells[static_cast<size_t>(r) * width + key].AsString(); };
  // Records each run of equal keys as first row and count: keys 7, 7, 9 give 7 -> (0, 2) and 9 ->
  // (2, 1). It returns false when a key turns up again after another one, as in 7, 9, 7, because
  // one window cannot cover both runs.
  auto index = [&]() {
    batch_rows_.clear();
    for (int r = 0; r < rows;) {
      const std::string k = key_of(r);
      int end = r + 1;
      while (end < rows && key_of(end) == k) ++end;
      if (!batch_rows_.emplace(k, std::make_pair(r, end - r)).second) return false;
      r = end;
    }
    return true;
  };
  if (!index()) {
    // Rows of one key came apart: bring them together, keeping their order.
    std::vector<int> order(rows);
    for (int r = 0; r < rows; ++r) order[r] = r;
    // Keys are copied out once, so the sort need not rebuild them for each comparison.
    std::vector<std::string> keys(rows);
    for (int r = 0; r < rows; ++r) keys[r] = key_of(r);
    // Text order is enough, as the aim is grouping and not ranking. Keys 7, 9, 7 give the order 0,
    // 2, 1, and the second index() then finds 7 -> (0, 2) and 9 -> (2, 1).
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    std::vector<Value> sorted;
    sorted.reserve(cells.size());
    for (int r : order)
      for (size_t c = 0; c < width; ++c) sorted.push_back(std::move(cells[r * width + c]));
    cells = std::move(sorted);
    index();
  }
  // Remembers which opening of the master this batch belongs to; OnMasterMove compares it to
  // decide whether to run again.
  batch_for_ = master_dataset_->ContentsId();
  SetContents(std::move(cols), std::move(cells));
  if (AfterOpen) AfterOpen(*this);
}

void Query::ShowBatchRows(DataSet& master) {
  // A master without the key column is treated like a NULL key, and both show an empty window, as
  // does a key that has no detail rows.
  const int idx = master.FieldIndex(batch_key_);
  const Value& v = idx >= 0 ? master.CurrentValue(idx) : Value();
  auto it = v.IsNull() ? batch_rows_.end() : batch_rows_.find(v.AsString());
  if (it == batch_rows_.end()) SetWindow(0, 0);
  else SetWindow(it->second.first, it->second.second);
}

void Query::SetMasterSource(DataSource* source) {
  // The old listener goes first, otherwise the former master would keep driving this query.
  Unlink();
  master_ = source;
  // The dataset is read from the source once, at linking time. A source without one is remembered,
  // but nothing is listened to.
  DataSet* ds = source ? source->GetDataSet() : nullptr;
  if (!ds) return;
  master_dataset_ = ds;
  master_listener_ = ds->AddMoveListener([this](DataSet& m) { OnMasterMove(m); },
                                         [this] {
                                           // Once these are cleared, Unlink has no dataset to call
                                           // and Batched() is false, so a later Open runs the
                                           // query's own text.
                                           master_dataset_ = nullptr;
                                           master_listener_ = 0;
                                           master_ = nullptr;
                                         });
}

void Query::Unlink() {
  // Resetting the fields afterwards makes a second call harmless, as when the destructor follows
  // an explicit unlink.
  if (master_dataset_ && master_listener_) master_dataset_->RemoveMoveListener(master_listener_);
  master_dataset_ = nullptr;
  master_listener_ = 0;
  master_ = nullptr;
}

void Query::OnMasterMove(DataSet& master) {
  // A closed master has no current row, so the detail is closed rather than left showing rows of
  // the last one.
  if (!master.Active()) {
    Close();
    return;
  }
  if (!batch_key_.empty()) {
    // Moving within the same master contents costs just a lookup; the statement runs again when
    // the master was reopened or this query was closed.
    if (!Active() || batch_for_ != master.ContentsId()) RunBatch();
    ShowBatchRows(master);
    return;
  }
  // Parameters that match no master column keep the values the caller bound.
  for (auto& p : params_) {
    const int idx = master.FieldIndex(p.Name());
    if (idx >= 0) p.SetValue(master.CurrentValue(idx));
  }
  Execute();
}

// ---------------------------------------------------------------- Script

std::vector<std::string> Script::Split(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  // Adds the text from start up to end, trimmed, unless it holds nothing but blanks and comments.
  // So ";;" yields no statement, while a comment next to real SQL stays with it.
  auto flush = [&](size_t end) {
    std::string_view piece = text.substr(start, end - start);
    bool empty = true;
    for (const auto& t : sqllex::Tokenize(piece))
      if (t.kind != Kind::Space && t.kind != Kind::Comment) empty = false;
    if (!empty) {
      size_t b = piece.find_first_not_of(" \t\r\n");
      size_t e = piece.find_last_not_of(" \t\r\n");
      out.emplace_back(piece.substr(b, e - b + 1));
    }
  };
  const auto toks = sqllex::Tokenize(text);
  for (size_t i = 0; i < toks.size(); ++i) {
    const auto& t = toks[i];
    if (t.kind == Kind::Punct && t.text == ";") {
      // The terminator itself is left out: the piece ends where the token begins, and the next one
      // starts after it.
      flush(t.begin);
      start = t.end;
    } else if (t.kind == Kind::Punct && t.text == "/") {
      // A line holding only '/' ends a statement.
      const size_t ls = text.rfind('\n', t.begin == 0 ? 0 : t.begin - 1);
      // In "SELECT 1\n/\nSELECT 2" the slash is at 9 and its line spans 9 to 10, blank on both
      // sides, so "SELECT 1" is flushed and start becomes 10. In "a / b" the line has other text,
      // so the slash remains a division.
      const size_t line_start = (ls == std::string_view::npos || t.begin == 0) ? 0 : ls + 1;
      const size_t le = text.find('\n', t.end);
      const size_t line_end = le == std::string_view::npos ? text.size() : le;
      auto blank = [](std::string_view s) { return s.find_first_not_of(" \t\r") == std::string_view::npos; };
      if (blank(text.substr(line_start, t.begin - line_start)) && blank(text.substr(t.end, line_end - t.end))) {
        flush(t.begin);
        start = t.end;
      }
    }
  }
  // The last statement needs no terminator.
  flush(text.size());
  return out;
}

void Script::Execute() {
  if (!session_ || !session_->Connected()) throw EDatabaseError(name_, "the session is not connected");
  for (const auto& stmt : Split(sql_)) {
    // Over ODBC, session statements are sent to the server too, and any rows returned are dropped.
    if (OdbcConnection* odbc = session_->Odbc()) {
      std::vector<ColumnInfo> cols;
      std::vector<Value> cells;
      odbc->Run(name_, stmt, {}, {}, &cols, &cells);
      continue;
    }
    if (IsSessionNoOp(stmt)) continue;
    StmtGuard guard;
    sqlite3_stmt* st = PrepareReadOnly(session_, name_, stmt, &guard);
    int rc;
    // Rows are discarded, but stepping must reach the end, since a statement can still fail after
    // returning some. Nothing is bound here, so a :NAME in a script reads as NULL.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) throw EDatabaseError(name_, sqlite3_errmsg(session_->Handle()));
  }
}

}  // namespace data
