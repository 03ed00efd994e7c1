#pragma once
// The dataset every reader goes through: queries, in-memory tables, and the report
// engine's view of them. All rows are held once opened, so the cursor can move
// freely and the engine can look ahead (RowCount/ValueAt) without moving it: a move
// of the cursor re-runs linked detail queries, a look-ahead does not.
#include "platform/runtime/api.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/value.h"

namespace data {

class DataSet;

struct ColumnInfo {
  std::string name;
  FieldType type = FieldType::Unknown;
};

// A column of a dataset, read at the dataset's current row. NULL (and any read of
// an empty dataset) gives '' or 0. A Field reference stays valid until its dataset
// is opened again or destroyed.
class NRV_API Field {
 public:
  Field(DataSet* owner, int index) : owner_(owner), index_(index) {}
  const std::string& FieldName() const;
  FieldType DataType() const;
  int Index() const { return index_; }
  const Value& AsValue() const;
  bool IsNull() const { return AsValue().IsNull(); }
  std::string AsString() const { return AsValue().AsString(); }
  std::int64_t AsInteger() const { return AsValue().AsInteger(); }
  double AsFloat() const { return AsValue().AsFloat(); }
  DateTime AsDateTime() const { return AsValue().AsDateTime(); }

 private:
  DataSet* owner_;
  int index_;
};

class NRV_API DataSet {
 public:
  explicit DataSet(std::string name = {});
  virtual ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  // The component name, used in error messages ("AcctBalance: Field 'X' not found").
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool Active() const { return active_; }

  // Navigation with the old platform's semantics: after Open the first row is
  // current and Bof is true; Next past the last row sets Eof and keeps the last row
  // current; Prior before the first sets Bof. Navigating a closed dataset raises
  // EDatabaseError.
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  // 1-based number of the current row, 0 when the dataset is empty or closed.
  int RecNo() const;
  // Moves to row n (1-based, clamped to the rows there are).
  void SetRecNo(int n);
  int RecordCount() const { return row_count_; }
  bool IsEmpty() const { return row_count_ == 0; }

  // Fields, looked up ignoring case; the first of duplicate names wins.
  int FieldCount() const { return static_cast<int>(columns_.size()); }
  Field& FieldByName(std::string_view name);  // unknown name: EDatabaseError naming field and dataset
  Field* FindField(std::string_view name);    // nullptr when unknown
  Field& Fields(int index);                   // 0-based
  std::vector<Field*> Fields();
  int FieldIndex(std::string_view name) const;  // -1 when unknown
  const ColumnInfo& Column(int index) const { return columns_.at(index); }
  const std::vector<ColumnInfo>& Columns() const { return columns_; }

  // Look-ahead without moving the cursor: rows 0-based.
  int RowCount() const { return row_count_; }
  const Value& ValueAt(int row, int column) const;
  // The current row, 0-based; -1 when there is none.
  int CurrentRow() const { return row_count_ == 0 ? -1 : cur_; }
  // The current row's value of a column (NULL when there is no current row).
  const Value& CurrentValue(int column) const;

  // `listener` is called after every change of the current row (and after Open and
  // Close); `on_destroy`, if given, when this dataset is destroyed. Returns an id for
  // RemoveMoveListener.
  int AddMoveListener(std::function<void(DataSet&)> listener,
                      std::function<void()> on_destroy = {});
  void RemoveMoveListener(int id);

  // Changes with every opening (and closing): a detail that holds rows for all rows
  // of this dataset tells from it whether they are still the rows it was run for.
  std::uint64_t ContentsId() const { return contents_id_; }

 protected:
  // Opens the dataset over these columns and rows (row-major, columns.size() values
  // per row) and positions it on the first row.
  void SetContents(std::vector<ColumnInfo> columns, std::vector<Value> cells);
  // Closes the dataset and drops its rows.
  void ClearContents();
  // Shows only `count` rows of the contents from row `first` (0-based), positioned on
  // the first of them, as if they were all the rows (the rows of one master row of a
  // detail that holds those of every master row). The contents are kept.
  void SetWindow(int first, int count);
  // The number of rows held, whatever the window.
  int ContentRowCount() const;
  // Raises when the dataset is closed.
  void CheckActive() const;

 private:
  void MoveTo(int row);
  void Notify();

  std::string name_;
  bool active_ = false;
  std::vector<ColumnInfo> columns_;
  std::vector<Value> cells_;
  int row_count_ = 0;  // rows in view
  int row_offset_ = 0;  // first row in view
  std::uint64_t contents_id_ = 0;
  int cur_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  std::vector<std::unique_ptr<Field>> fields_;
  struct Listener {
    int id;
    std::function<void(DataSet&)> move;
    std::function<void()> gone;
  };
  std::vector<Listener> listeners_;
  int next_listener_ = 1;
};

// Where a detail query finds its master.
class NRV_API DataSource {
 public:
  explicit DataSource(DataSet* dataset = nullptr) : dataset_(dataset) {}
  DataSet* GetDataSet() const { return dataset_; }
  void SetDataSet(DataSet* dataset) { dataset_ = dataset; }

 private:
  DataSet* dataset_;
};

}  // namespace data
