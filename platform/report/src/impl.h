#pragma once
// Report's private state: what the template refers to by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/report.h"

namespace report {

// Case-insensitive (ASCII) ordering, for dataset, field, variable and function names.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
std::string UpperAscii(std::string_view s);
bool EqualNoCase(std::string_view a, std::string_view b);

struct DatasetEntry {
  std::shared_ptr<RowSource> source;      // fixed source (a dataset or a custom one)
  data::ReportDataset* view = nullptr;    // or a report dataset, resolved at preparation
};

struct FunctionEntry {
  int min_args = 0, max_args = 0;
  FunctionFn fn;
};

// The dataset a report dataset points at now (nullptr when none).
data::DataSet* ResolveView(data::ReportDataset& view);

struct Report::Impl {
  std::vector<std::pair<std::string, Value>> variables;  // declaration order
  std::map<std::string, HandlerFn> handlers;             // exact names, as procedures are named
  std::map<std::string, FunctionEntry, NoCaseLess> functions;
  std::map<std::string, DatasetEntry, NoCaseLess> datasets;
  std::vector<std::string> dataset_order;
};

}  // namespace report
