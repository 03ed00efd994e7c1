// Report datasets over the data layer's datasets.
#include <unordered_map>

#include "platform/data/dataset.h"
#include "platform/data/report_dataset.h"
#include "platform/report/src/impl.h"
#include "platform/runtime/sysutils.h"

namespace report {

namespace {

// Lets the report engine read data-layer datasets as row sources. Cursor calls go straight to the
// dataset, while field reads resolve a name to a column index and convert the stored value into a
// report value. GetAt reads a row by number without moving the cursor, which the engine's
// look-ahead needs. A report dataset is kept as a view and becomes a row source when a report is
// checked or prepared.
class DataSetSource : public RowSource {
 public:
  explicit DataSetSource(data::DataSet& ds) : ds_(ds) {}

  void First() override { ds_.First(); }
  void Next() override { ds_.Next(); }
  bool Eof() const override { return ds_.Eof(); }
  int RecNo() const override { return ds_.RecNo(); }
  int RowCount() const override { return ds_.RowCount(); }
  bool IsOpen() const override { return ds_.Active(); }
  bool HasField(std::string_view field) const override { return Index(field) >= 0; }

  Value Get(std::string_view field) const override {
    int i = Index(field);
    // An unknown field or a missing current row gives NULL; the engine asks HasField first to turn
    // a bad name into an error.
    if (i < 0 || ds_.CurrentRow() < 0) return Value();
    return Convert(ds_.CurrentValue(i), i);
  }

  Value GetAt(int row, std::string_view field) const override {
    int i = Index(field);
    if (i < 0 || row < 0 || row >= ds_.RowCount()) return Value();
    return Convert(ds_.ValueAt(row, i), i);
  }

 private:
  int Index(std::string_view field) const {
    std::string key(field);
    auto it = index_.find(key);
    if (it != index_.end() && it->second.first == ds_.Columns().size()) return it->second.second;
    int i = ds_.FieldIndex(field);
    index_[key] = {ds_.Columns().size(), i};
    return i;
  }

  Value Convert(const data::Value& v, int col) const {
    switch (v.kind()) {
      case data::Value::Kind::Null: return Value();
      case data::Value::Kind::Integer: return Value(static_cast<double>(v.integer()));
      case data::Value::Kind::Real: return Value(v.real());
      case data::Value::Kind::Text: {
        // Only date columns are parsed, and text that does not parse is returned as text. The time
        // becomes a fraction of a day: 06:00 is 21600 / 86400 = 0.25.
        if (ds_.Column(col).type == data::FieldType::Date) {
          rt::DateTime d;
          if (rt::TryParseDateTime(v.text(), d))
            return Value::FromDate(static_cast<double>(d.DayNumber()) +
                                   (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0);
        }
        return Value(v.text());
      }
    }
    return Value();
  }

  data::DataSet& ds_;
  // field name -> (column count when looked up, index); re-looked up when the dataset reopens
  // with other columns.
  mutable std::unordered_map<std::string, std::pair<size_t, int>> index_;
};

}  // namespace

std::shared_ptr<RowSource> MakeRowSource(data::DataSet& ds) { return std::make_shared<DataSetSource>(ds); }

data::DataSet* ResolveView(data::ReportDataset& view) { return view.GetDataSet(); }

Report& Report::AddDataset(data::ReportDataset& ds) {
  const std::string& name = ds.UserName();
  if (!impl_->datasets.count(name)) impl_->dataset_order.push_back(name);
  // Adding the same name again replaces the entry but keeps its place in the order.
  impl_->datasets[name] = DatasetEntry{nullptr, &ds};
  return *this;
}

}  // namespace report
