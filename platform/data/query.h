#pragma once
// Queries and scripts over a Session.
//
// A Query holds SQL with :NAME parameters, bound by name ignoring case; a name may
// occur several times, binding a name the text lacks is harmless, and a parameter
// never bound keeps the default its .sql header declares (NULL without one). An
// empty text binds as NULL, as Oracle reads it, and an empty text in a result reads
// as NULL too. Open/ExecSQL runs the statement and keeps all its rows (see DataSet
// for the cursor).
#include "platform/runtime/api.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/data/session.h"
#include "platform/data/sqlfile.h"
#include "platform/data/value.h"

namespace data {

class NRV_API Param {
 public:
  explicit Param(std::string name = {}, FieldType type = FieldType::Unknown)
      : name_(std::move(name)), type_(type) {}

  const std::string& Name() const { return name_; }
  FieldType DataType() const { return type_; }

  // Setters, named as the report code calls them: p.AsString("x"), p.AsInteger(3).
  void AsString(std::string_view v);   // '' binds as NULL
  void AsInteger(std::int64_t v);
  void AsFloat(double v);
  void AsDateTime(DateTime v);         // bound as 'YYYY-MM-DD HH:MM:SS'
  void SetValue(Value v);
  void Clear();                        // NULL

  // Getters.
  const Value& AsValue() const { return value_; }
  std::string AsString() const { return value_.AsString(); }
  std::int64_t AsInteger() const { return value_.AsInteger(); }
  double AsFloat() const { return value_.AsFloat(); }
  bool IsNull() const { return value_.IsNull(); }

 private:
  std::string name_;
  FieldType type_;
  Value value_;
};

class NRV_API Query : public DataSet {
 public:
  explicit Query(Session* session = nullptr, std::string name = "Query");
  ~Query() override;

  Session* GetSession() const { return session_; }
  void SetSession(Session* session) { session_ = session; }

  // Plain SQL text; its parameters start NULL. Closes the query.
  void SetSQL(std::string text);
  const std::string& SQL() const { return sql_; }
  // A .sql file's text with its header: parameter defaults and column types.
  void LoadSql(std::string_view file_text);

  // The parameter of that name, ignoring case. A name the text lacks gives a
  // parameter that is never bound (harmless).
  Param& ParamByName(std::string_view name);
  Param* FindParam(std::string_view name);  // nullptr when the text lacks it
  std::vector<Param>& Params() { return params_; }

  // Runs the statement and opens the result (an empty result for a statement that
  // returns no rows). A database error raises EDatabaseError naming this query.
  void Open();
  // Runs the statement; a row-returning statement is opened as by Open.
  void ExecSQL();
  void Close();

  // Detail link: on every move of the master's cursor (and when it opens) this query
  // re-executes with each parameter named like a master column bound from the
  // master's current row. nullptr removes the link.
  void SetMasterSource(DataSource* source);
  DataSource* MasterSource() const { return master_; }

  // Batched detail link, for a master with many rows. While the master is open, the
  // statement `all_rows_sql` runs in place of this query's text, once for each opening
  // of the master: the same query for all master rows at once, without the parameter
  // `key`, its rows of one key together. Every move of the master then shows, without
  // running anything, the rows whose column `key` equals the master's column `key`
  // (compared as text; a NULL key shows none), in the statement's order. The other
  // parameters keep their bound values (the master supplies only the key). An empty
  // `key` ends the batching. With no open master, Open runs the query's own text.
  void SetDetailBatch(std::string key, std::string all_rows_sql);

  // Runs after every successful Open/ExecSQL (for counting, logging by callers).
  std::function<void(Query&)> AfterOpen;

  // The statement as handed to SQLite (after the Oracle rewrite).
  std::string PreparedText() const;

 private:
  void Execute();
  // Runs a statement with this query's parameters and returns its columns and cells.
  void Fetch(const std::string& sql, std::vector<ColumnInfo>* cols, std::vector<Value>* cells);
  bool Batched() const;
  void RunBatch();
  void ShowBatchRows(DataSet& master);
  void OnMasterMove(DataSet& master);
  void Unlink();

  Session* session_;
  std::string sql_;
  std::vector<Param> params_;
  std::map<std::string, Param, std::less<>> unknown_params_;
  std::vector<SqlColumnDecl> column_decls_;
  DataSource* master_ = nullptr;
  DataSet* master_dataset_ = nullptr;
  int master_listener_ = 0;
  std::string batch_key_, batch_sql_;
  // Of the batch held: the master contents it was run for, and the first row and row
  // count of each key.
  std::uint64_t batch_for_ = 0;
  std::map<std::string, std::pair<int, int>, std::less<>> batch_rows_;
};

// SQL statements run one after another; each ends with ';' (at the end of a line,
// outside literals and comments); a line holding only '/' also ends one. The
// session statements ALTER SESSION ... and COMMIT succeed without effect; any
// other write fails, as the ledger is read-only.
class NRV_API Script {
 public:
  explicit Script(Session* session = nullptr, std::string name = "Script")
      : session_(session), name_(std::move(name)) {}
  void SetSession(Session* session) { session_ = session; }
  void SetSQL(std::string text) { sql_ = std::move(text); }
  const std::string& SQL() const { return sql_; }
  const std::string& Name() const { return name_; }
  // Raises EDatabaseError naming this script at the first failing statement.
  void Execute();
  // The statements Execute runs, in order (for tests and diagnostics).
  static std::vector<std::string> Split(std::string_view text);

 private:
  Session* session_;
  std::string name_;
  std::string sql_;
};

}  // namespace data
