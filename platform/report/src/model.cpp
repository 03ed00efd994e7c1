/*
 * Builds a report's layout and stores the named things that go with it. Pages hold bands, and
 * bands hold memos and lines; AddPage, AddBand, AddMemo and AddLine return the stored item, so a
 * layout is filled from the outside in. Variables, handlers, functions and datasets live in the
 * Impl behind the report, which Clear() replaces whole.
 */
#include <algorithm>

#include "platform/report/src/impl.h"

namespace report {

namespace {

// ASCII upper case, inline: names are compared this way for every field a memo reads,
// and the C library's locale-aware call costs a good part of a preparation.
inline unsigned char Up(char c) {
  // Without the cast, bytes from 0x80 up could be negative and sort before ASCII; they pass
  // through unfolded, so UTF-8 text stays intact.
  const auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - ('a' - 'A')) : u;
}

}  // namespace

// Names that differ only in ASCII case are equivalent here, so an ordered container using this
// keeps one entry for both. A prefix sorts first: "ab" comes before "ABC".
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Up(x) < Up(y); });
}

std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(Up(c));
  return r;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  // The loop indexes b by a's length, so the sizes must match first.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Up(a[i]) != Up(b[i])) return false;
  return true;
}

// Touches just the sides in s, so calls can be chained: Frame(kLeftSide, 1).Frame(kTopSide, 2)
// leaves both on, each with its own width.
Memo& Memo::Frame(Sides s, double width) {
  if (s & kLeftSide) { frame.left = true; frame.left_width = width; }
  if (s & kTopSide) { frame.top = true; frame.top_width = width; }
  if (s & kRightSide) { frame.right = true; frame.right_width = width; }
  if (s & kBottomSide) { frame.bottom = true; frame.bottom_width = width; }
  return *this;
}

Memo& Band::AddMemo(std::string memo_name, Box box) {
  memos.emplace_back(std::move(memo_name), box);
  return memos.back();
}

Line& Band::AddLine(std::string line_name, Box box) {
  lines.emplace_back(std::move(line_name), box);
  return lines.back();
}

Band& Page::AddBand(BandKind kind, std::string band_name, double height_mm) {
  bands.emplace_back(kind, std::move(band_name), height_mm);
  return bands.back();
}

double Page::Width() const {
  // The larger side is taken rather than the two swapped: 210 x 297 and 297 x 210 both give a
  // landscape width of 297.
  if (orientation == Orientation::Landscape) return std::max(paper_width, paper_height);
  return paper_width;
}

double Page::Height() const {
  if (orientation == Orientation::Landscape) return std::min(paper_width, paper_height);
  return paper_height;
}

// Impl exists from the start because the methods below use impl_ unchecked. A moved-from report
// has none until Clear() makes a new one.
Report::Report(std::string name) : name_(std::move(name)), impl_(std::make_unique<Impl>()) {}
Report::~Report() = default;
Report::Report(Report&&) noexcept = default;
Report& Report::operator=(Report&&) noexcept = default;

Page& Report::AddPage(std::string page_name) {
  pages_.emplace_back(std::move(page_name));
  return pages_.back();
}

Report& Report::Variable(std::string var_name, Value initial) {
  for (auto& [n, v] : impl_->variables) {
    // Setting "TOTAL" after "Total" changes the value but keeps the first spelling and position.
    if (EqualNoCase(n, var_name)) {
      v = std::move(initial);
      return *this;
    }
  }
  impl_->variables.emplace_back(std::move(var_name), std::move(initial));
  return *this;
}

Report& Report::Handler(std::string handler_name, HandlerFn fn) {
  impl_->handlers[std::move(handler_name)] = std::move(fn);
  return *this;
}

Report& Report::Function(std::string fn_name, int min_args, int max_args, FunctionFn fn) {
  impl_->functions[std::move(fn_name)] = FunctionEntry{min_args, max_args, std::move(fn)};
  return *this;
}

Report& Report::AddDataset(std::string user_name, std::shared_ptr<RowSource> src) {
  // Must run before the assignment below, which creates the key. Adding a name again replaces its
  // source but keeps its place in the order.
  if (!impl_->datasets.count(user_name)) impl_->dataset_order.push_back(user_name);
  impl_->datasets[user_name] = DatasetEntry{std::move(src), nullptr};
  return *this;
}

Report& Report::AddDataset(std::string user_name, data::DataSet& ds) {
  return AddDataset(std::move(user_name), MakeRowSource(ds));
}

// name_ is kept. Pointers and references to pages, bands and memos obtained earlier are dead after
// this.
void Report::Clear() {
  pages_.clear();
  title_.clear();
  two_pass_ = false;
  on_start_report_.clear();
  impl_ = std::make_unique<Impl>();
}

Band* Report::FindBand(std::string_view band_name) {
  for (auto& p : pages_)
    for (auto& b : p.bands)
      if (b.name == band_name) return &b;
  return nullptr;
}

Memo* Report::FindMemo(std::string_view memo_name) {
  for (auto& p : pages_)
    for (auto& b : p.bands)
      for (auto& m : b.memos)
        if (m.name == memo_name) return &m;
  return nullptr;
}

}  // namespace report
