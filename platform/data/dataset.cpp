/*
 * Holds a rectangular result in one flat row-major array and walks a cursor over a window of its
 * rows. SetContents fills the array, SetWindow narrows the view, and ValueAt turns a row of the
 * window into a cell position. Fields store no data: they ask their owner for the current row's
 * cell by column index. Cursor moves and content changes end in Notify, which runs the listeners
 * synchronously, so cursor, flags and counts must be final before it is called.
 */
#include "platform/data/dataset.h"

#include <algorithm>

#include "platform/data/errors.h"

namespace data {

namespace {

// Lets ValueAt and CurrentValue return a reference even where no cell exists.
const Value kNull;

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

}  // namespace

const std::string& Field::FieldName() const { return owner_->Column(index_).name; }
FieldType Field::DataType() const { return owner_->Column(index_).type; }
const Value& Field::AsValue() const { return owner_->CurrentValue(index_); }

DataSet::DataSet(std::string name) : name_(std::move(name)) {}

DataSet::~DataSet() {
  // Listeners may remove themselves while being told; work on a copy.
  auto listeners = std::move(listeners_);
  // A moved-from vector has no guaranteed contents; once cleared, a removal made from a `gone`
  // callback finds nothing to erase.
  listeners_.clear();
  for (auto& l : listeners)
    if (l.gone) l.gone();
}

void DataSet::CheckActive() const {
  if (!active_) throw EDatabaseError(name_, "Cannot perform this operation on a closed dataset");
}

void DataSet::MoveTo(int row) {
  const bool changed = row != cur_;
  cur_ = row;
  if (changed) Notify();
}

void DataSet::First() {
  CheckActive();
  // The flags are set before MoveTo because listeners may read them during the move.
  bof_ = true;
  eof_ = row_count_ == 0;
  MoveTo(0);
}

void DataSet::Last() {
  CheckActive();
  eof_ = true;
  bof_ = row_count_ == 0;
  MoveTo(row_count_ == 0 ? 0 : row_count_ - 1);
}

void DataSet::Next() {
  CheckActive();
  // With 3 rows and cur_ at 2, Next only sets eof_; the row is unchanged, so no listener runs.
  if (row_count_ == 0 || cur_ >= row_count_ - 1) {
    eof_ = true;  // the last row stays current
    return;
  }
  bof_ = false;
  eof_ = false;
  MoveTo(cur_ + 1);
}

void DataSet::Prior() {
  CheckActive();
  if (row_count_ == 0 || cur_ == 0) {
    bof_ = true;
    return;
  }
  bof_ = false;
  eof_ = false;
  MoveTo(cur_ - 1);
}

int DataSet::RecNo() const { return active_ && row_count_ > 0 ? cur_ + 1 : 0; }

void DataSet::SetRecNo(int n) {
  CheckActive();
  if (row_count_ == 0) return;
  // std::clamp needs its lower bound not above the upper, hence the return on zero rows.
  n = std::clamp(n, 1, row_count_);
  bof_ = false;
  eof_ = false;
  MoveTo(n - 1);
}

int DataSet::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (EqualsIgnoreCase(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

Field* DataSet::FindField(std::string_view name) {
  const int i = FieldIndex(name);
  return i < 0 ? nullptr : fields_[i].get();
}

Field& DataSet::FieldByName(std::string_view name) {
  if (Field* f = FindField(name)) return *f;
  throw EDatabaseError(name_, "Field '" + std::string(name) + "' not found");
}

Field& DataSet::Fields(int index) {
  if (index < 0 || index >= FieldCount())
    throw EDatabaseError(name_, "Field index " + std::to_string(index) + " out of range");
  return *fields_[index];
}

std::vector<Field*> DataSet::Fields() {
  std::vector<Field*> out;
  out.reserve(fields_.size());
  for (auto& f : fields_) out.push_back(f.get());
  return out;
}

const Value& DataSet::ValueAt(int row, int column) const {
  if (row < 0 || row >= row_count_ || column < 0 || column >= FieldCount()) return kNull;
  // With row_offset_ 4 and 3 columns, row 1, column 2 is cell (4 + 1) * 3 + 2 = 17.
  return cells_[static_cast<size_t>(row_offset_ + row) * columns_.size() + column];
}

const Value& DataSet::CurrentValue(int column) const {
  if (!active_ || row_count_ == 0) return kNull;
  return ValueAt(cur_, column);
}

int DataSet::AddMoveListener(std::function<void(DataSet&)> listener,
                             std::function<void()> on_destroy) {
  const int id = next_listener_++;
  listeners_.push_back({id, std::move(listener), std::move(on_destroy)});
  return id;
}

void DataSet::RemoveMoveListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// Each id is looked up again before its call: a listener removed meanwhile is skipped, and one
// added meanwhile waits for the next change.
void DataSet::Notify() {
  // Copy the ids: a listener may add or remove listeners.
  std::vector<int> ids;
  for (auto& l : listeners_) ids.push_back(l.id);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const Listener& l) { return l.id == id; });
    if (it != listeners_.end() && it->move) {
      auto fn = it->move;  // the listener may remove itself while running
      fn(*this);
    }
  }
}

void DataSet::SetContents(std::vector<ColumnInfo> columns, std::vector<Value> cells) {
  // Field objects are kept where the columns are unchanged, so references taken
  // before a re-run stay valid.
  bool same = columns.size() == columns_.size();
  // Must run before columns_ is replaced. Only names count; a changed type shows through the kept
  // Field, which reads it from its owner.
  for (size_t i = 0; same && i < columns.size(); ++i)
    same = EqualsIgnoreCase(columns[i].name, columns_[i].name);
  columns_ = std::move(columns);
  if (!same) {
    fields_.clear();
    for (size_t i = 0; i < columns_.size(); ++i)
      fields_.push_back(std::make_unique<Field>(this, static_cast<int>(i)));
  }
  const size_t width = columns_.size();
  cells_ = std::move(cells);
  row_count_ = width == 0 ? 0 : static_cast<int>(cells_.size() / width);
  row_offset_ = 0;
  ++contents_id_;
  active_ = true;
  cur_ = 0;
  bof_ = true;
  eof_ = row_count_ == 0;
  // Called directly, since MoveTo would stay silent when the cursor was already on row 0.
  Notify();
}

// Columns and Field objects survive closing, so lookups by name still work and values read as
// NULL.
void DataSet::ClearContents() {
  if (!active_) return;
  active_ = false;
  cells_.clear();
  cells_.shrink_to_fit();
  row_count_ = 0;
  row_offset_ = 0;
  ++contents_id_;
  cur_ = 0;
  bof_ = eof_ = true;
  Notify();
}

int DataSet::ContentRowCount() const {
  return columns_.empty() ? 0 : static_cast<int>(cells_.size() / columns_.size());
}

void DataSet::SetWindow(int first, int count) {
  CheckActive();
  const int total = ContentRowCount();
  // With 10 rows held, first 8 and count 5 show 2 rows; first 12 becomes 10 and shows none.
  // contents_id_ stays the same, as the rows held do not change.
  first = std::clamp(first, 0, total);
  row_offset_ = first;
  row_count_ = std::clamp(count, 0, total - first);
  cur_ = 0;
  bof_ = true;
  eof_ = row_count_ == 0;
  Notify();
}

}  // namespace data
