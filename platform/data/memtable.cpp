/*
 * Keeps its own columns and rows and, on each Open, loads a flattened copy of them into the base
 * dataset. The constructors, SetRows and AppendRow end in Open, so a filled table is active and
 * back on its first row, while Close drops only the base's copy.
 */
#include "platform/data/memtable.h"

#include <stdexcept>

namespace data {

namespace {
std::vector<ColumnInfo> Named(std::vector<std::string> names) {
  std::vector<ColumnInfo> out;
  for (auto& n : names) out.push_back({std::move(n), FieldType::Unknown});
  return out;
}
}  // namespace

MemTable::MemTable(std::string name, std::vector<std::string> columns,
                   std::vector<std::vector<Value>> rows)
    : MemTable(std::move(name), Named(std::move(columns)), std::move(rows)) {}

MemTable::MemTable(std::string name, std::vector<ColumnInfo> columns,
                   std::vector<std::vector<Value>> rows)
    : DataSet(std::move(name)), columns_(std::move(columns)) {
  SetRows(std::move(rows));
}

void MemTable::SetRows(std::vector<std::vector<Value>> rows) {
  // All rows are checked before one is stored, so a throw leaves the old rows and the open
  // contents as they were.
  for (auto& r : rows)
    if (r.size() != columns_.size())
      throw std::invalid_argument(Name() + ": a row of " + std::to_string(r.size()) +
                                  " values for " + std::to_string(columns_.size()) + " columns");
  rows_ = std::move(rows);
  Open();
}

void MemTable::AppendRow(std::vector<Value> row) {
  if (row.size() != columns_.size())
    throw std::invalid_argument(Name() + ": a row of " + std::to_string(row.size()) +
                                " values for " + std::to_string(columns_.size()) + " columns");
  rows_.push_back(std::move(row));
  Open();
}

void MemTable::Open() {
  std::vector<Value> cells;
  cells.reserve(rows_.size() * columns_.size());
  // Copied rather than moved, because rows_ must survive for the next Open.
  for (auto& r : rows_)
    for (auto& v : r) cells.push_back(v);
  SetContents(columns_, std::move(cells));
}

void MemTable::Close() { ClearContents(); }

}  // namespace data
