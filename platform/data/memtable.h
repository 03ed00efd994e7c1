#pragma once
// A dataset of columns and rows given in code, for report tests and for small
// computed results. Active once constructed or filled.
#include "platform/runtime/api.h"
#include <string>
#include <vector>

#include "platform/data/dataset.h"

namespace data {

class NRV_API MemTable : public DataSet {
 public:
  MemTable(std::string name, std::vector<std::string> columns,
           std::vector<std::vector<Value>> rows = {});
  MemTable(std::string name, std::vector<ColumnInfo> columns,
           std::vector<std::vector<Value>> rows = {});

  // Replaces the rows and reopens on the first row. A row of the wrong width raises
  // std::invalid_argument.
  void SetRows(std::vector<std::vector<Value>> rows);
  void AppendRow(std::vector<Value> row);  // reopens on the first row
  void Open();   // reopens over the rows it holds
  void Close();  // closes, keeping its rows for the next Open

 private:
  std::vector<ColumnInfo> columns_;
  std::vector<std::vector<Value>> rows_;
};

}  // namespace data
