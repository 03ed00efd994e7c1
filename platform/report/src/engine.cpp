// Preparation of a report template into pages.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/report/format.h"
#include "platform/report/measure.h"
#include "platform/report/src/expr.h"
#include "platform/report/src/impl.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"

namespace report {

// Message type for faults in the template and in its expressions. The checks and EmitObjects catch
// it to add the band or memo where it happened.
ReportError::ReportError(const std::string& message) : rt::Exception(message) {}
ReportError::~ReportError() = default;
RowSource::~RowSource() = default;
PreparationObserver::~PreparationObserver() = default;

namespace {

// Bands that end exactly at the page's limit must not spill because of rounding.
constexpr double kFitTolerance = 0.1;
// Bands printed from within the printing of other bands (child bands, ShowBand).
constexpr int kMaxPrintDepth = 64;
// Stands for the total page count in memo texts until the count is known.
const std::string kTotalPagesMark = "\x01TOTALPAGES\x01";

// The names Engine::Name answers itself, compared without regard to case. The two lists must
// agree, because CheckExpr reports a name that is neither here nor among the report's variables as
// unknown.
bool IsBuiltinName(std::string_view n) {
  for (const char* b : {"Page", "Page#", "TotalPages", "TotalPages#", "Line", "Line#", "Date", "Time"})
    if (EqualNoCase(n, b)) return true;
  return false;
}

// These bands print as part of opening or closing a page, so PrintBand places them without asking
// whether they fit. Asking would let a footer start a new page from within EndPage.
bool IsPageBand(BandKind k) {
  return k == BandKind::PageHeader || k == BandKind::PageFooter || k == BandKind::ColumnHeader ||
         k == BandKind::ColumnFooter;
}

bool IsDataBand(BandKind k) { return k == BandKind::MasterData || k == BandKind::DetailData; }

const char* KindName(BandKind k) {
  switch (k) {
    case BandKind::ReportTitle: return "report title";
    case BandKind::ReportSummary: return "report summary";
    case BandKind::PageHeader: return "page header";
    case BandKind::PageFooter: return "page footer";
    case BandKind::ColumnHeader: return "column header";
    case BandKind::ColumnFooter: return "column footer";
    case BandKind::MasterData: return "master data";
    case BandKind::DetailData: return "detail data";
    case BandKind::DataHeader: return "data header";
    case BandKind::DataFooter: return "data footer";
    case BandKind::GroupHeader: return "group header";
    case BandKind::GroupFooter: return "group footer";
    case BandKind::Child: return "child";
  }
  return "band";
}

// Decimal places a numeric display format prints (-1: not fixed).
int FormatDecimals(const std::string& f) {
  if (f.empty() || IsDateFormat(f)) return -1;
  size_t dot = f.find('.');
  // With no point, a form with a percent sign such as "%d" gives -1, while a picture such as
  // "#,##0" prints whole numbers and gives 0.
  if (dot == std::string::npos) return f.find('%') != std::string::npos ? -1 : 0;
  // Here the digits after the point are themselves the count: "%.2f" gives 2, and "%.10f" gives 1
  // * 10 + 0 = 10.
  if (f.find('%') != std::string::npos) {
    int n = 0;
    for (size_t i = dot + 1; i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])); ++i) n = n * 10 + (f[i] - '0');
    return n;
  }
  // In a picture each 0 or # after the point is one place, so "0.0#" gives 2. Counting stops at
  // the first other character.
  int n = 0;
  for (size_t i = dot + 1; i < f.size() && (f[i] == '0' || f[i] == '#'); ++i) ++n;
  return n;
}

// StrToFloat reports a text it cannot read by throwing, which here just means "no". In that case
// *out keeps its earlier value.
bool TextIsNumber(const std::string& s, double* out) {
  try {
    *out = rt::StrToFloat(s);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The date a memo showing the single value `v` prints, if it is one: a date value, a
// value under a date format that reads as a date, or a text in the engine's own date
// form "yyyy-mm-dd" (a ledger date the query turned into text).
std::optional<double> ShownDate(const Value& v, const std::string& format) {
  if (!format.empty() && !IsDateFormat(format)) return std::nullopt;
  if (v.IsDate()) return v.AsDate();
  // Under a date format a number is taken as a day number, and a text must parse. The time of day
  // becomes the fraction of the day: 12:00:00 adds 43200 / 86400 = 0.5.
  if (!format.empty()) {
    if (v.IsNumber()) return v.AsFloat();
    if (v.IsText()) {
      rt::DateTime d;
      if (rt::TryParseDateTime(v.AsString(), d))
        return static_cast<double>(d.DayNumber()) + (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
    }
    return std::nullopt;
  }
  if (!v.IsText()) return std::nullopt;
  const std::string s = v.AsString();
  // Without a format the shape is tested strictly, ten characters with dashes at positions 4 and 7
  // and digits elsewhere, so ordinary texts and account codes are not taken for dates.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
  double days = v.AsDate();
  // Digits alone do not make a date: converting to a day and back must give the same text, which
  // "2023-02-30" cannot.
  if (Value::FromDate(days).AsString() != s) return std::nullopt;  // no such day
  return days;
}

// Replaces each mark in place and moves on past the inserted count, so the search goes over every
// character once and one text may hold several marks.
void ReplaceTotalMark(std::string& text, const std::string& total) {
  size_t pos = 0;
  while ((pos = text.find(kTotalPagesMark, pos)) != std::string::npos) {
    text.replace(pos, kTotalPagesMark.size(), total);
    pos += total.size();
  }
}

// Values of one type compare as values. When the types differ, for example a number on one row and
// a text on the next, the group continues as long as both read the same as text.
bool SameGroupValue(const Value& a, const Value& b) {
  if (a.type() == b.type()) return a == b;
  return a.AsString() == b.AsString();
}

struct DataNode;

// One group level of a data band. The footer stays null when the template has none, and the group
// still opens and closes.
struct GroupInfo {
  Band* header = nullptr;
  Band* footer = nullptr;
  DataNode* owner = nullptr;
  // The condition's value on the row that opened the group. OpenGroups sets it and
  // FirstChangedGroup compares the next row with it.
  Value current;
  bool outlined = false;  // an outline item is open for the current group
};

// A data band with what surrounds it: its groups, its header and footer, and the detail bands run
// again for each of its rows. The pointers to other nodes do not own them; PageLayout::nodes does.
struct DataNode {
  Band* band = nullptr;
  RowSource* src = nullptr;
  std::vector<GroupInfo> groups;  // outermost first
  Band* header = nullptr;
  Band* footer = nullptr;
  DataNode* parent = nullptr;
  std::vector<DataNode*> details;
  // Number of the current row, from 1. RunData counts it up, and OpenGroups sets it back to 0, so
  // numbering restarts in each group.
  int line = 0;
};

// The bands of one template page sorted by role. Nodes are held through unique_ptr so that the raw
// pointers in masters, details and parent stay valid while the list grows. Band pointers point
// into the page given to BuildLayout, which must outlive the layout.
struct PageLayout {
  Page* page = nullptr;
  Band* page_header = nullptr;
  Band* page_footer = nullptr;
  Band* column_header = nullptr;
  Band* column_footer = nullptr;
  Band* title = nullptr;
  Band* summary = nullptr;
  std::vector<DataNode*> masters;
  std::vector<std::unique_ptr<DataNode>> nodes;
};

// The running total of one SUM call standing in one band. The owner is the band that shows the
// total, not the data band it runs over: printing the data band adds to it, and starting the
// owner's scope sets it to zero.
struct AggState {
  const expr::Node* call = nullptr;
  const Band* owner = nullptr;
  double sum = 0;
};

}  // namespace

// Run validates the template, then makes one or two passes over it. A pass copies the template,
// lays out its bands, runs the start handler, and walks the datasets through RunData, which prints
// through PrintBand and EmitObjects. While it prints, the engine is also the context that
// expressions read fields, variables and sums from, so the answers depend on the pass state below.
class Engine : public expr::Context {
 public:
  Engine(Report& r, Report::Impl& impl, PreparationObserver* observer = nullptr)
      : rep_(r), impl_(impl), observer_(observer) {}

  void ResolveDatasets(std::vector<std::string>* errors);
  void Validate();
  PreparedReport Run();

  // Script services.
  report::Memo& ScriptMemo(std::string_view name);
  report::Band& ScriptBand(std::string_view name);
  report::Line& ScriptLine(std::string_view name);
  Value& ScriptVar(std::string_view name);
  RowSource& Source(std::string_view name);
  void ShowBand(std::string_view name) { PrintBand(ScriptBand(name), true); }
  Value EvalText(std::string_view text) { return expr::Eval(ParsedExpr(text), *this); }
  std::string ExpandText(std::string_view text);
  int page_no() const { return page_no_; }
  int known_total() const { return known_total_; }
  int line() const { return active_.empty() ? 0 : active_.back()->line; }
  bool final_pass() const { return final_pass_; }

  // expr::Context
  Value Field(const std::string& dataset, const std::string& field) override;
  Value Name(const std::string& name) override;
  Value Aggregate(const expr::Node& sum_call) override;
  Value CallCustom(const std::string& name, const std::vector<Value>& args, bool* found) override;

 private:
  const std::vector<expr::TextPart>& ParsedText(const std::string& text);
  const expr::Node& ParsedExpr(std::string_view text);
  void BuildLayout(Page& page, PageLayout& lay, std::vector<std::string>* errors);
  void CheckExpr(const expr::Node& n, const std::string& where, std::vector<std::string>* errors);
  void CheckText(const std::string& text, const std::string& where, std::vector<std::string>* errors);

  void RunPass(bool final_pass);
  void RunHandler(const std::string& name);
  void StartPage(bool reset_numbers);
  void EndPage();
  void PageCompleted();
  void NewPage(bool reset_numbers = false);
  bool PrintBand(Band& b, bool forced = false, double* top_out = nullptr);
  void EmitObjects(Band& b, double top);
  void RunData(DataNode& n);
  void OpenGroups(DataNode& n, size_t from);
  void CloseGroups(DataNode& n, size_t from);
  size_t FirstChangedGroup(DataNode& n, int next_row);
  void ResetAggregates(const Band* owner);
  void CollectAggregates();

  Report& rep_;
  Report::Impl& impl_;
  PreparationObserver* observer_;
  rt::Progress* progress_ = nullptr;
  std::map<std::string, RowSource*, NoCaseLess> sources_;
  std::vector<std::shared_ptr<RowSource>> owned_;
  // Parsed texts and expressions, kept for the engine's whole life. The map does not move its
  // elements when it grows, so references handed out stay valid. Aggregates are keyed by node
  // addresses in this cache, so entries must not be dropped during a pass.
  std::unordered_map<std::string, std::vector<expr::TextPart>> text_cache_;
  std::unordered_map<std::string, expr::NodePtr> expr_cache_;

  // Pass state.
  std::deque<Page> work_;
  // Bands, memos and lines of the working copies by name. Handlers reach objects through these, so
  // their changes last for the pass and leave the template as it was.
  std::map<std::string, Band*, std::less<>> bands_;
  std::map<std::string, report::Memo*, std::less<>> memos_;
  std::map<std::string, report::Line*, std::less<>> lines_;
  std::vector<std::pair<std::string, Value>> vars_;
  std::vector<std::unique_ptr<PageLayout>> layouts_;
  PageLayout* lay_ = nullptr;
  PreparedReport out_;
  // The numbering segment of each output page, index for index with out_.pages.
  std::vector<int> page_segment_;
  std::map<int, int> segment_totals_;  // pages per numbering segment, of the last pass
  // Texts that print the page count, as expanded (with the mark), by page and object:
  // the pages show a provisional count until the pass ends.
  struct CountText {
    size_t page, object;
    std::string text;
  };
  std::vector<CountText> count_texts_;
  // The shared style each template memo or line printed with last: most print with the
  // same one every time, so it is stored once and found without hashing.
  struct StyleCache {
    ObjectStyle style;
    const ObjectStyle* shared = nullptr;
    const ObjectStyle* Shared(const ObjectStyle& now);  // the stored record equal to now
    ObjectStyle Last() const { return shared ? style : *ObjectStyle::Default(); }
  };
  std::unordered_map<const void*, StyleCache> style_cache_;
  int segment_ = 0;
  int page_no_ = 0;
  // Pages of the whole report as the first pass counted them; 0 during that pass and in a one-pass
  // report.
  int known_total_ = 0;
  bool final_pass_ = true;
  bool page_open_ = false;
  // Whether a body band with some height stands on the current page. Page breaks are made only
  // when it is set.
  bool body_printed_ = false;
  double cur_y_ = 0;
  // The lowest y a body band may reach, with the room for the visible footers already taken off.
  double limit_ = 0;
  int outline_depth_ = 0;
  // Data bands being run, outermost first. The last one answers Line, so after a detail band ends
  // its master's number shows again.
  std::vector<DataNode*> active_;
  // The band whose expressions are being evaluated; half of the key by which Aggregate finds a
  // sum.
  const Band* printing_ = nullptr;
  // Set only while a memo's text is expanded, when TotalPages gives the mark instead of a number.
  bool in_memo_ = false;
  bool page_read_ = false;  // the memo being expanded read the page number or count
  int print_depth_ = 0;
  // While set, Field reads this source at look_row_ instead of at its current row.
  // FirstChangedGroup uses it to look ahead without moving the source.
  RowSource* look_src_ = nullptr;
  int look_row_ = -1;
  // Keyed by band and node together, because bands with the same memo text share one parsed node
  // through the cache but need separate sums. The two maps below point into this one, whose
  // elements keep their addresses.
  std::map<std::pair<const Band*, const expr::Node*>, AggState> aggs_;
  std::map<const Band*, std::vector<AggState*>> aggs_by_data_;
  std::map<const Band*, std::vector<AggState*>> aggs_by_owner_;
  std::map<const Band*, DataNode*> node_of_band_;
};

}  // namespace report

namespace report {

// ---------------------------------------------------------------- parsing caches

const std::vector<expr::TextPart>& Engine::ParsedText(const std::string& text) {
  auto it = text_cache_.find(text);
  if (it != text_cache_.end()) return it->second;
  return text_cache_.emplace(text, expr::ParseText(text)).first->second;
}

const expr::Node& Engine::ParsedExpr(std::string_view text) {
  std::string key(text);
  auto it = expr_cache_.find(key);
  if (it != expr_cache_.end()) return *it->second;
  expr::NodePtr n = expr::Parse(text);
  return *expr_cache_.emplace(std::move(key), std::move(n)).first->second;
}

// ---------------------------------------------------------------- datasets and checks

void Engine::ResolveDatasets(std::vector<std::string>* errors) {
  // The map holds plain pointers and owned_ keeps the sources alive, among them the adapters made
  // here for datasets given as a view. Both are rebuilt together. An entry with neither source nor
  // view is left out, and a band or field that uses it is then reported as an unknown dataset.
  sources_.clear();
  owned_.clear();
  for (const auto& name : impl_.dataset_order) {
    const DatasetEntry& e = impl_.datasets.at(name);
    std::shared_ptr<RowSource> src = e.source;
    if (!src && e.view) {
      data::DataSet* ds = ResolveView(*e.view);
      if (!ds) {
        errors->push_back("Report dataset \"" + name + "\" points at no dataset");
        continue;
      }
      src = MakeRowSource(*ds);
    }
    if (!src) continue;
    owned_.push_back(src);
    sources_[name] = src.get();
  }
}

// Checks each node of the tree and adds to the list rather than throwing, so that one validation
// shows all the faults of a template.
void Engine::CheckExpr(const expr::Node& root, const std::string& where, std::vector<std::string>* errors) {
  expr::Walk(root, [&](const expr::Node& n) {
    switch (n.kind) {
      case expr::Node::Kind::Field: {
        auto it = sources_.find(n.a);
        if (it == sources_.end()) {
          errors->push_back(where + ": unknown dataset \"" + n.a + "\"");
        } else if (!it->second->IsOpen()) {
          errors->push_back(where + ": dataset \"" + n.a + "\" is not open");
        } else if (!it->second->HasField(n.b)) {
          errors->push_back(where + ": field \"" + n.b + "\" not found in dataset \"" + n.a + "\"");
        }
        break;
      }
      case expr::Node::Kind::Name: {
        bool known = IsBuiltinName(n.a);
        for (const auto& v : impl_.variables) known = known || EqualNoCase(v.first, n.a);
        if (!known) errors->push_back(where + ": unknown variable \"" + n.a + "\"");
        break;
      }
      case expr::Node::Kind::Call: {
        // SUM is checked apart from other functions because it names a band. The band must be a
        // data band, as only the printing of its rows adds to the sum.
        if (EqualNoCase(n.a, "SUM")) {
          Band* b = rep_.FindBand(n.band);
          if (!b || !IsDataBand(b->kind))
            errors->push_back(where + ": SUM over \"" + n.band + "\", which is not a data band");
          break;
        }
        int mn = 0, mx = 0;
        // Registered functions are looked up first, so one with a built-in's name is checked
        // against its own argument limits.
        auto cf = impl_.functions.find(n.a);
        if (cf != impl_.functions.end()) {
          mn = cf->second.min_args;
          mx = cf->second.max_args;
        } else if (!expr::IsBuiltinFunction(n.a, &mn, &mx)) {
          errors->push_back(where + ": unknown function \"" + n.a + "\"");
          break;
        }
        int argc = static_cast<int>(n.args.size());
        if (argc < mn || argc > mx) errors->push_back(where + ": wrong number of arguments for " + n.a);
        break;
      }
      default:
        break;
    }
  });
}

// A text that does not parse becomes one more entry in the list, and the checks of the other memos
// go on.
void Engine::CheckText(const std::string& text, const std::string& where, std::vector<std::string>* errors) {
  try {
    for (const auto& part : ParsedText(text))
      if (part.expr) CheckExpr(*part.expr, where, errors);
  } catch (const ReportError& e) {
    errors->push_back(where + ": " + e.what());
  }
}

// Turns the flat band list into a tree in one pass, so the order of the bands carries meaning:
// group headers and a data header wait for the next data band, and footers attach to data bands
// already seen. Both Validate and RunPass build layouts this way, the one on the template and the
// other on the working copies.
void Engine::BuildLayout(Page& page, PageLayout& lay, std::vector<std::string>* errors) {
  lay.page = &page;
  std::vector<Band*> pending_groups;
  Band* pending_header = nullptr;
  DataNode* current = nullptr;   // the data band the following footers belong to
  DataNode* last_master = nullptr;
  auto single = [&](Band*& slot, Band& b) {
    if (slot) errors->push_back("Band \"" + b.name + "\": a second " + KindName(b.kind) + " on page \"" + page.name + "\"");
    slot = &b;
  };
  for (Band& b : page.bands) {
    switch (b.kind) {
      case BandKind::PageHeader: single(lay.page_header, b); break;
      case BandKind::PageFooter: single(lay.page_footer, b); break;
      case BandKind::ColumnHeader: single(lay.column_header, b); break;
      case BandKind::ColumnFooter: single(lay.column_footer, b); break;
      case BandKind::ReportTitle: single(lay.title, b); break;
      case BandKind::ReportSummary: single(lay.summary, b); break;
      case BandKind::Child: break;
      case BandKind::GroupHeader:
        if (b.condition.empty()) errors->push_back("Group header \"" + b.name + "\" has no condition");
        pending_groups.push_back(&b);
        break;
      case BandKind::DataHeader: pending_header = &b; break;
      case BandKind::MasterData:
      case BandKind::DetailData: {
        auto node = std::make_unique<DataNode>();
        node->band = &b;
        if (b.dataset.empty()) {
          errors->push_back("Data band \"" + b.name + "\" has no dataset");
        } else {
          auto it = sources_.find(b.dataset);
          if (it == sources_.end()) errors->push_back("Data band \"" + b.name + "\": unknown dataset \"" + b.dataset + "\"");
          else if (!it->second->IsOpen()) errors->push_back("Data band \"" + b.name + "\": dataset \"" + b.dataset + "\" is not open");
          else node->src = it->second;
        }
        // Waiting headers keep their template order, so the first is the outermost group. The list
        // is complete before any footer is matched, which keeps pointers to its elements valid.
        for (Band* g : pending_groups) {
          GroupInfo gi;
          gi.header = g;
          gi.owner = node.get();
          node->groups.push_back(gi);
        }
        pending_groups.clear();
        node->header = pending_header;
        pending_header = nullptr;
        if (b.kind == BandKind::MasterData) {
          lay.masters.push_back(node.get());
          last_master = node.get();
        } else {
          // Without a named master a detail band belongs to the latest master band, even when
          // another detail band stands between them. A named master must come earlier on the same
          // page, since only nodes already built are searched.
          DataNode* parent = last_master;
          if (!b.master.empty()) {
            parent = nullptr;
            for (auto& n : lay.nodes)
              if (n->band->name == b.master) parent = n.get();
          }
          if (!parent) errors->push_back("Detail band \"" + b.name + "\" has no master band");
          else {
            node->parent = parent;
            parent->details.push_back(node.get());
          }
        }
        current = node.get();
        node_of_band_[&b] = node.get();
        lay.nodes.push_back(std::move(node));
        break;
      }
      case BandKind::GroupFooter: {
        GroupInfo* target = nullptr;
        DataNode* owner = nullptr;
        if (!b.group.empty()) {
          for (auto& n : lay.nodes)
            for (auto& g : n->groups)
              if (g.header->name == b.group) { target = &g; owner = n.get(); }
        } else {
          // An unnamed footer closes the innermost group that has none yet, then groups of the
          // parent bands. After headers G1 and G2 and a data band, the first footer goes to G2 and
          // the second to G1.
          for (DataNode* n = current; n && !target; n = n->parent) {
            for (auto it = n->groups.rbegin(); it != n->groups.rend(); ++it) {
              if (!it->footer) { target = &*it; owner = n; break; }
            }
          }
        }
        if (!target || target->footer) {
          errors->push_back("Group footer \"" + b.name + "\" has no group header");
        } else {
          target->footer = &b;
          // Once a footer closes a parent's group, the footers after it belong to that parent, no
          // longer to the detail band.
          current = owner;
        }
        break;
      }
      case BandKind::DataFooter: {
        // The nearest band without a footer takes it. After a master and its detail, the first
        // data footer goes to the detail and the second to the master.
        DataNode* n = current;
        while (n && n->footer) n = n->parent;
        if (!n) errors->push_back("Data footer \"" + b.name + "\" has no data band");
        else n->footer = &b;
        break;
      }
    }
  }
  for (Band* g : pending_groups) errors->push_back("Group header \"" + g->name + "\" stands before no data band");
}

// Gathers every fault of datasets, handlers, names and expressions into one exception with a line
// for each. Names must be unique over the whole report, because the lookup maps of a pass hold one
// object per name.
void Engine::Validate() {
  std::vector<std::string> errors;
  ResolveDatasets(&errors);
  auto handler_known = [&](const std::string& h, const std::string& where) {
    if (!h.empty() && !impl_.handlers.count(h)) errors.push_back(where + ": handler \"" + h + "\" is not registered");
  };
  handler_known(rep_.on_start_report(), "Report \"" + rep_.name() + "\" OnStartReport");
  std::set<std::string> band_names, memo_names, line_names;
  for (Page& page : rep_.pages()) {
    PageLayout lay;
    BuildLayout(page, lay, &errors);
    for (Band& b : page.bands) {
      if (!band_names.insert(b.name).second) errors.push_back("Band name \"" + b.name + "\" used twice");
      handler_known(b.on_before_print, "Band \"" + b.name + "\" OnBeforePrint");
      handler_known(b.on_after_print, "Band \"" + b.name + "\" OnAfterPrint");
      if (!b.child.empty()) {
        Band* c = rep_.FindBand(b.child);
        if (!c || c->kind != BandKind::Child) {
          errors.push_back("Band \"" + b.name + "\": child band \"" + b.child + "\" not found");
        } else {
          // Child bands print after their parents: a chain that comes back never ends.
          std::set<const Band*> seen = {&b};
          // The walk starts with this band already seen. For A with child B and B with child A, B
          // is added, then A cannot be added again and the loop is reported. A missing child ends
          // the walk and is reported for the band that names it.
          for (Band* n = c; n && !n->child.empty(); n = rep_.FindBand(n->child)) {
            if (!seen.insert(n).second) {
              errors.push_back("Band \"" + b.name + "\": its child bands form a loop");
              break;
            }
          }
        }
      }
      if (!b.condition.empty()) {
        try {
          CheckExpr(ParsedExpr(b.condition), "Band \"" + b.name + "\" condition", &errors);
        } catch (const ReportError& e) {
          errors.push_back("Band \"" + b.name + "\" condition: " + e.what());
        }
      }
      if (!b.outline_text.empty()) {
        try {
          CheckExpr(ParsedExpr(b.outline_text), "Band \"" + b.name + "\" outline text", &errors);
        } catch (const ReportError& e) {
          errors.push_back("Band \"" + b.name + "\" outline text: " + e.what());
        }
      }
      for (Memo& m : b.memos) {
        if (!memo_names.insert(m.name).second) errors.push_back("Memo name \"" + m.name + "\" used twice");
        std::string where = "Memo \"" + m.name + "\" in band \"" + b.name + "\"";
        if (!m.data_field.empty()) CheckText("[" + m.data_set + ".\"" + m.data_field + "\"]", where, &errors);
        else CheckText(m.text, where, &errors);
      }
      for (report::Line& l : b.lines)
        if (!line_names.insert(l.name).second) errors.push_back("Line name \"" + l.name + "\" used twice");
    }
  }
  // The nodes built above died with their local layouts, so the pointers to them must go too.
  node_of_band_.clear();
  if (!errors.empty()) {
    std::string msg = "Report \"" + rep_.name() + "\":";
    for (const auto& e : errors) msg += "\n" + e;
    throw ReportError(msg);
  }
}

// ---------------------------------------------------------------- expression context

Value Engine::Field(const std::string& dataset, const std::string& field) {
  auto it = sources_.find(dataset);
  if (it == sources_.end()) throw ReportError("Unknown dataset \"" + dataset + "\"");
  RowSource* s = it->second;
  if (!s->HasField(field)) throw ReportError("Field \"" + field + "\" not found in dataset \"" + dataset + "\"");
  if (s == look_src_) return s->GetAt(look_row_, field);
  return s->Get(field);
}

Value Engine::Name(const std::string& name) {
  // Report variables come first, so one named like a built-in hides it. They are read from the
  // pass's copy, which handlers may change through ScriptVar.
  for (auto& [n, v] : vars_)
    if (EqualNoCase(n, name)) return v;
  if (EqualNoCase(name, "Page") || EqualNoCase(name, "Page#")) {
    page_read_ = true;
    return Value(page_no_);
  }
  if (EqualNoCase(name, "TotalPages") || EqualNoCase(name, "TotalPages#")) {
    page_read_ = true;
    // The count is not known while pages are being made, so a memo gets the mark and PageCompleted
    // and RunPass put numbers in its place. Handlers, conditions and outline texts get the first
    // pass's count instead.
    if (in_memo_) return Value(kTotalPagesMark);
    return Value(known_total_);
  }
  if (EqualNoCase(name, "Line") || EqualNoCase(name, "Line#")) return Value(line());
  if (EqualNoCase(name, "Date")) return Today();
  if (EqualNoCase(name, "Time")) {
    rt::DateTime n = rt::Now();
    // The time is a fraction of a day: at 18:00:00 it is 64800 / 86400 = 0.75.
    return Value::FromDate((n.hour * 3600 + n.minute * 60 + n.second) / 86400.0);
  }
  throw ReportError("Unknown variable \"" + name + "\"");
}

// Only reads a total; PrintBand does the adding. Sums are registered once, after the start
// handler, so a SUM in a text that a later handler sets has no entry and ends in this error.
Value Engine::Aggregate(const expr::Node& call) {
  auto it = aggs_.find({printing_, &call});
  if (it == aggs_.end())
    throw ReportError("SUM over \"" + call.band + "\" can only stand in a memo text set by the start of the report");
  return Value(it->second.sum);
}

// Sets *found to false for an unregistered name, so the caller can tell that from a function that
// returned an empty value.
Value Engine::CallCustom(const std::string& name, const std::vector<Value>& args, bool* found) {
  auto it = impl_.functions.find(name);
  if (it == impl_.functions.end()) {
    *found = false;
    return Value();
  }
  *found = true;
  int argc = static_cast<int>(args.size());
  if (argc < it->second.min_args || argc > it->second.max_args)
    throw ReportError("Wrong number of arguments for " + name);
  return it->second.fn(args);
}

std::string Engine::ExpandText(std::string_view text) {
  std::string out;
  for (const auto& part : ParsedText(std::string(text))) {
    if (!part.expr) out += part.literal;
    else out += expr::Eval(*part.expr, *this).AsString();
  }
  return out;
}

// ---------------------------------------------------------------- script lookups

report::Memo& Engine::ScriptMemo(std::string_view name) {
  auto it = memos_.find(name);
  if (it == memos_.end()) throw ReportError("Unknown memo \"" + std::string(name) + "\"");
  return *it->second;
}

report::Band& Engine::ScriptBand(std::string_view name) {
  auto it = bands_.find(name);
  if (it == bands_.end()) throw ReportError("Unknown band \"" + std::string(name) + "\"");
  return *it->second;
}

report::Line& Engine::ScriptLine(std::string_view name) {
  auto it = lines_.find(name);
  if (it == lines_.end()) throw ReportError("Unknown line \"" + std::string(name) + "\"");
  return *it->second;
}

Value& Engine::ScriptVar(std::string_view name) {
  for (auto& [n, v] : vars_)
    if (EqualNoCase(n, name)) return v;
  throw ReportError("Unknown variable \"" + std::string(name) + "\"");
}

RowSource& Engine::Source(std::string_view name) {
  auto it = sources_.find(std::string(name));
  if (it == sources_.end()) throw ReportError("Unknown dataset \"" + std::string(name) + "\"");
  return *it->second;
}

// ---------------------------------------------------------------- preparation

void Engine::RunHandler(const std::string& name) {
  if (name.empty()) return;
  auto it = impl_.handlers.find(name);
  if (it == impl_.handlers.end()) throw ReportError("Handler \"" + name + "\" is not registered");
  Script s(this);
  it->second(s);
}

// Zeroes the sums shown by one band. Callers may pass a footer or header the template lacks, hence
// the null test.
void Engine::ResetAggregates(const Band* owner) {
  if (!owner) return;
  auto it = aggs_by_owner_.find(owner);
  if (it == aggs_by_owner_.end()) return;
  for (AggState* a : it->second) a->sum = 0;
}

void Engine::CollectAggregates() {
  aggs_.clear();
  aggs_by_data_.clear();
  aggs_by_owner_.clear();
  for (Page& page : work_) {
    for (Band& b : page.bands) {
      for (Memo& m : b.memos) {
        // A memo bound to a field has no expression of its own, so it is treated as an empty text
        // and skipped.
        const std::string& text = m.data_field.empty() ? m.text : std::string();
        if (text.find('[') == std::string::npos) continue;
        for (const auto& part : ParsedText(text)) {
          if (!part.expr) continue;
          expr::Walk(*part.expr, [&](const expr::Node& n) {
            if (n.kind != expr::Node::Kind::Call || !EqualNoCase(n.a, "SUM")) return;
            auto key = std::make_pair(static_cast<const Band*>(&b), &n);
            // The same text may stand in two memos of one band. They share one entry, as a second
            // would add each row twice.
            if (aggs_.count(key)) return;
            auto bi = bands_.find(n.band);
            if (bi == bands_.end() || !IsDataBand(bi->second->kind))
              throw ReportError("SUM over \"" + n.band + "\", which is not a data band");
            AggState& a = aggs_[key];
            a.call = &n;
            a.owner = &b;
            aggs_by_data_[bi->second].push_back(&a);
            aggs_by_owner_[&b].push_back(&a);
          });
        }
      }
    }
  }
}

// The order matters: the limit and the zeroed sums must be ready before the headers print, and the
// headers move cur_y_ down to where the body begins.
void Engine::StartPage(bool reset_numbers) {
  Page& p = *lay_->page;
  PreparedPage pg;
  pg.width_mm = p.Width();
  pg.height_mm = p.Height();
  pg.landscape = p.orientation == Orientation::Landscape;
  // Pages of a report hold about as many objects as the one before.
  if (!out_.pages.empty()) pg.objects.reserve(out_.pages.back().objects.size());
  out_.pages.push_back(std::move(pg));
  // A reset starts a new segment as well as number 1, so that each segment can later be given its
  // own page count. Before the first page there is nothing to reset.
  if (reset_numbers && page_no_ > 0) {
    page_no_ = 0;
    ++segment_;
  }
  ++page_no_;
  page_segment_.push_back(segment_);
  page_open_ = true;
  body_printed_ = false;
  cur_y_ = p.margin_top;
  // On a page 297 high with a bottom margin of 10, a page footer of 15 and a column footer of 5,
  // the body may reach 267.
  limit_ = p.Height() - p.margin_bottom;
  if (lay_->page_footer && lay_->page_footer->visible) limit_ -= lay_->page_footer->height;
  if (lay_->column_footer && lay_->column_footer->visible) limit_ -= lay_->column_footer->height;
  ResetAggregates(lay_->page_footer);
  ResetAggregates(lay_->column_footer);
  ResetAggregates(lay_->page_header);
  if (lay_->page_header) PrintBand(*lay_->page_header);
  if (lay_->column_header) PrintBand(*lay_->column_header);
}

// The column footer follows the last body band, while the page footer goes to the foot of the
// page. Once the page is closed a second call does nothing.
void Engine::EndPage() {
  if (!page_open_) return;
  if (lay_->column_footer) PrintBand(*lay_->column_footer);
  if (lay_->page_footer) PrintBand(*lay_->page_footer);
  // A finished page keeps no spare room: a long report holds thousands of them.
  out_.pages.back().objects.shrink_to_fit();
  page_open_ = false;
  PageCompleted();
}

void Engine::PageCompleted() {
  // The page count shows as the first pass found it, or as pending, until the pass ends.
  const size_t page = out_.pages.size() - 1;
  auto known = segment_totals_.find(page_segment_[page]);
  const std::string shown = known != segment_totals_.end() ? std::to_string(known->second) : kPendingPageCount;
  std::vector<PreparedObject>& objects = out_.pages[page].objects;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].text().find(kTotalPagesMark) == std::string_view::npos) continue;
    std::string text(objects[i].text());
    // The text is kept with its mark before the page gets the provisional count, since the mark is
    // gone from the page afterwards and the final count could not be put in.
    count_texts_.push_back({page, i, text});
    ReplaceTotalMark(text, shown);
    objects[i].set_text(text);
  }
  const int ready = static_cast<int>(out_.pages.size());
  // The observer sees the output while it is still growing. Pages reported with final_pass_ false
  // are thrown away and made again by the second pass.
  if (observer_) observer_->PagesReady(out_, ready, final_pass_);
  if (progress_) progress_->Step(ready, final_pass_ ? known_total_ : 0);
}

void Engine::NewPage(bool reset_numbers) {
  EndPage();
  StartPage(reset_numbers);
}

// Interns only when the style differs from the last one, so a memo that looks the same on every
// row costs one comparison for each.
const ObjectStyle* Engine::StyleCache::Shared(const ObjectStyle& now) {
  if (shared == nullptr || !(style == now)) {
    shared = ObjectStyle::Intern(now);
    style = now;
  }
  return shared;
}

// Sets a shared name to text, keeping the stored one when it already is that text.
static void SetName(SharedString& name, const std::string& text) {
  if (name.str() != text) name = text;
}

// Turns the band's visible memos and lines into prepared objects on the last page, at top plus
// their own offsets. It reads the current row and the properties as they stand, so handlers must
// have made their changes before.
void Engine::EmitObjects(Band& b, double top) {
  Page& page = *lay_->page;
  PreparedPage& pg = out_.pages.back();
  const double band_w = page.BandWidth();
  const TextMeasurer& meas = GetTextMeasurer();
  const Band* prev_printing = printing_;
  printing_ = &b;
  std::string shown;
  for (Memo& m : b.memos) {
    if (!m.visible) continue;
    StyleCache& cache = style_cache_[&m];  // elements of the map never move
    ObjectStyle st = cache.Last();
    st.font = m.font_set ? m.font : page.default_font;
    if (m.bold_override >= 0) st.font.bold = m.bold_override == 1;
    st.kind = PreparedObject::Kind::Memo;
    PreparedObject o;
    std::string bound;
    if (!m.data_field.empty()) bound = "[" + m.data_set + ".\"" + m.data_field + "\"]";
    const std::string& text = m.data_field.empty() ? m.text : bound;
    in_memo_ = true;
    page_read_ = false;
    shown.clear();
    try {
      const auto& parts = ParsedText(text);
      // Only a memo that is one single expression can carry a number or date beside its text; one
      // that mixes words and values stays plain text.
      if (parts.size() == 1 && parts[0].expr) {
        Value v = expr::Eval(*parts[0].expr, *this);
        shown = FormatValue(v, m.format, m.hide_zeros);
        int dec = FormatDecimals(m.format);
        bool numeric_format = m.format.empty() || !IsDateFormat(m.format);
        // A numeric text under a number format prints as a number, so it is one.
        double d = 0;
        bool is_number = v.IsNumber() || (v.IsNull() && !m.format.empty());
        if (is_number) d = v.AsFloat();
        else if (v.IsText() && !m.format.empty() && numeric_format) is_number = TextIsNumber(v.AsString(), &d);
        // The number is rounded to the places printed, so the object holds what the reader sees:
        // 1.237 under "0.00" is kept as 1.24. When zeros are hidden and nothing is shown, no
        // number is set.
        if (!shown.empty() && numeric_format && is_number) o.set_number(dec >= 0 ? rt::RoundHalfAway(d, dec) : d);
        if (!shown.empty() && !o.number()) o.set_date(ShownDate(v, m.format));
      } else {
        for (const auto& part : parts) {
          if (!part.expr) shown += part.literal;
          else shown += FormatValue(expr::Eval(*part.expr, *this), m.format, m.hide_zeros);
        }
      }
    } catch (const ReportError& e) {
      // The state is put back before throwing, as the error leaves past the normal resets below.
      in_memo_ = false;
      printing_ = prev_printing;
      throw ReportError("Memo \"" + m.name + "\" in band \"" + b.name + "\": " + e.what());
    }
    in_memo_ = false;
    o.set_shows_page_number(page_read_);
    double w = m.box.width;
    // The width is that of the widest line plus the gap on both sides. It must be known before the
    // alignment below, which uses it. An empty text still gets both gaps.
    if (m.auto_width) {
      double widest = 0;
      size_t start = 0;
      while (start <= shown.size()) {
        size_t nl = shown.find('\n', start);
        std::string line = shown.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        widest = std::max(widest, meas.TextWidthMm(line, st.font));
        if (nl == std::string::npos) break;
        start = nl + 1;
      }
      w = widest + 2 * m.gap_mm;
    }
    double x = m.box.left;
    // Alignment is within the band and replaces the memo's own left edge: 50 wide in a band of
    // 190, a centered memo starts at 70. The page margin is added later.
    if (m.align == ObjectAlign::Center) x = (band_w - w) / 2;
    else if (m.align == ObjectAlign::Right) x = band_w - w;
    o.set_y(top + m.box.top);
    st.x = page.margin_left + x;
    st.w = w;
    st.h = m.box.height;
    o.set_text(shown);
    st.halign = m.halign;
    st.valign = m.valign;
    st.frame = m.frame;
    st.word_wrap = m.word_wrap;
    st.gap_mm = m.gap_mm;
    st.fill_color = m.fill_color;
    SetName(st.display_format, m.format);
    SetName(st.memo_name, m.name);
    SetName(st.band_name, b.name);
    st.band_kind = b.kind;
    o.set_shared_style(cache.Shared(st));
    pg.objects.push_back(std::move(o));
  }
  for (report::Line& l : b.lines) {
    if (!l.visible) continue;
    StyleCache& cache = style_cache_[&l];
    ObjectStyle st = cache.Last();
    st.kind = PreparedObject::Kind::Line;
    PreparedObject o;
    double x = l.box.left;
    if (l.align == ObjectAlign::Center) x = (band_w - l.box.width) / 2;
    else if (l.align == ObjectAlign::Right) x = band_w - l.box.width;
    o.set_y(top + l.box.top);
    st.x = page.margin_left + x;
    st.w = l.box.width;
    st.h = l.box.height;
    st.line_width = l.line_width;
    SetName(st.memo_name, l.name);
    SetName(st.band_name, b.name);
    st.band_kind = b.kind;
    o.set_shared_style(cache.Shared(st));
    pg.objects.push_back(std::move(o));
  }
  printing_ = prev_printing;
}

// Prints one band and all that follows from it: handler, page break, objects, sums, second
// handler, child. Returns false when the band is hidden, and then it adds nothing to sums and
// prints no child. With forced set a hidden band prints too, which is how ShowBand works.
bool Engine::PrintBand(Band& b, bool forced, double* top_out) {
  // A band that shows itself (directly or through its handlers) would never end.
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(print_depth_);
  if (print_depth_ > kMaxPrintDepth)
    throw ReportError("Band \"" + b.name + "\" is shown from within itself");
  // Runs before the visibility test and before anything is measured, so a handler may hide the
  // band or change its height and texts for this row.
  RunHandler(b.on_before_print);
  if (!b.visible && !forced) return false;
  const bool page_band = IsPageBand(b.kind);
  // Breaks only when the page already has body content. A band taller than a whole page therefore
  // prints on a fresh page instead of opening pages without end. With a limit of 267, a band
  // ending at 267.05 still fits within the tolerance.
  if (!page_band && body_printed_ && cur_y_ + b.height > limit_ + kFitTolerance) NewPage();
  Page& page = *lay_->page;
  // Read after the possible page break, which moves cur_y_ to the top of the new page.
  double top = cur_y_;
  if (b.kind == BandKind::PageFooter) top = page.Height() - page.margin_bottom - b.height;
  if (top_out) *top_out = top;
  EmitObjects(b, top);
  // The page footer stands at a fixed place, so it does not move the position of the flow.
  if (b.kind != BandKind::PageFooter) cur_y_ += b.height;
  if (!page_band && b.height > 0) body_printed_ = true;
  auto ag = aggs_by_data_.find(&b);
  if (ag != aggs_by_data_.end()) {
    const Band* prev = printing_;
    printing_ = &b;
    // Rows are added after printing, when any page break is done. A row pushed to a new page thus
    // counts in that page's footer and not in the one just closed.
    for (AggState* a : ag->second) a->sum += expr::Eval(*a->call->args[0], *this).AsFloat();
    printing_ = prev;
  }
  RunHandler(b.on_after_print);
  if (!b.child.empty()) {
    auto c = bands_.find(b.child);
    // A child hidden at this point is passed over before its own handler could run. Otherwise it
    // prints like any band and may itself break the page.
    if (c != bands_.end() && c->second->visible) PrintBand(*c->second);
  }
  return true;
}

// Returns the outermost level whose condition differs on the next row, or the number of groups
// when none does. Conditions are evaluated ahead while the source stays put, so the footers still
// read the last row of the old group.
size_t Engine::FirstChangedGroup(DataNode& n, int next_row) {
  look_src_ = n.src;
  look_row_ = next_row;
  size_t i = 0;
  try {
    for (; i < n.groups.size(); ++i) {
      Value v = expr::Eval(ParsedExpr(n.groups[i].header->condition), *this);
      if (!SameGroupValue(v, n.groups[i].current)) break;
    }
  } catch (...) {
    // Left set, this would make Field go on reading the row ahead for every later expression on
    // the source.
    look_src_ = nullptr;
    throw;
  }
  look_src_ = nullptr;
  return i;
}

// Opens the levels from the given one inward, on the row that begins them. Inner groups reopen
// even if their own value is unchanged, because the outer change ended them.
void Engine::OpenGroups(DataNode& n, size_t from) {
  for (size_t i = from; i < n.groups.size(); ++i) {
    GroupInfo& g = n.groups[i];
    Band& h = *g.header;
    g.current = expr::Eval(ParsedExpr(h.condition), *this);
    // The footers of the old group are already printed. A break is skipped when the page has no
    // body yet, so the first group does not leave a blank page.
    if (h.start_new_page && body_printed_) NewPage(h.reset_page_numbers);
    n.line = 0;
    ResetAggregates(g.footer);
    ResetAggregates(&h);
    double top = cur_y_;
    bool printed = PrintBand(h, false, &top);
    if (!h.outline_text.empty()) {
      OutlineItem item;
      item.text = expr::Eval(ParsedExpr(h.outline_text), *this).AsString();
      item.page = static_cast<int>(out_.pages.size()) - 1;
      // PrintBand may have moved the header to a new page, so page and position are taken after
      // it. A hidden header leaves top unset, and the entry points at where the next band goes.
      item.y_mm = printed ? top : cur_y_;
      item.level = outline_depth_;
      out_.outline.push_back(std::move(item));
      g.outlined = true;
      // Groups inside this one get the next level: an outer entry at 0, an inner one at 1. A group
      // without outline text adds no level.
      ++outline_depth_;
    }
  }
}

void Engine::CloseGroups(DataNode& n, size_t from) {
  // Goes from the innermost level outward: with three groups and from at 1, levels 2 and 1 close.
  // Testing before the decrement lets the unsigned index stop at 0. Only groups that opened an
  // outline item lower the depth.
  for (size_t i = n.groups.size(); i-- > from;) {
    GroupInfo& g = n.groups[i];
    if (g.footer) PrintBand(*g.footer);
    if (g.outlined) {
      g.outlined = false;
      --outline_depth_;
    }
  }
}

// Runs a data band over its source from the first row, with its groups and details. A detail band
// comes here again for each master row, so its source is rewound and its sums cleared each time.
// With no rows, neither header nor footer prints.
void Engine::RunData(DataNode& n) {
  RowSource& s = *n.src;
  s.First();
  ResetAggregates(n.footer);
  ResetAggregates(n.header);
  n.line = 0;
  if (s.Eof() || s.RowCount() == 0) return;
  active_.push_back(&n);
  if (n.header) PrintBand(*n.header);
  OpenGroups(n, 0);
  for (;;) {
    ++n.line;
    PrintBand(*n.band);
    for (DataNode* d : n.details) RunData(*d);
    int next = s.RecNo();  // 0-based index of the next row
    // RecNo counts from 1, so it is also the index of the row after. With three rows, the first
    // gives 1, the second row; the last gives 3, which is past the end, and all groups close.
    if (next <= 0 || next >= s.RowCount()) {
      CloseGroups(n, 0);
      break;
    }
    size_t changed = FirstChangedGroup(n, next);
    // Footers must print before Next, while the source still stands on the last row of the group
    // they close. Headers open after it, on the first row of the new one.
    CloseGroups(n, changed);
    s.Next();
    if (s.Eof()) break;
    OpenGroups(n, changed);
  }
  // Printed while the band is still on the stack, so Line in the footer gives the last row's
  // number.
  if (n.footer) PrintBand(*n.footer);
  active_.pop_back();
}

// Makes the whole report once from a fresh copy of the template, so nothing that handlers changed
// in bands, memos or variables carries over from an earlier pass.
void Engine::RunPass(bool final_pass) {
  final_pass_ = final_pass;
  work_ = rep_.pages();
  style_cache_.clear();  // keyed by the addresses of this pass's copies
  bands_.clear();
  memos_.clear();
  lines_.clear();
  // The maps hold addresses inside work_, so the copies must not be added to or removed from until
  // the pass ends.
  for (Page& p : work_) {
    for (Band& b : p.bands) {
      bands_[b.name] = &b;
      for (Memo& m : b.memos) memos_[m.name] = &m;
      for (report::Line& l : b.lines) lines_[l.name] = &l;
    }
  }
  vars_ = impl_.variables;
  out_ = PreparedReport();
  count_texts_.clear();
  out_.title = rep_.title().empty() ? rep_.name() : rep_.title();
  page_segment_.clear();
  segment_ = 0;
  page_no_ = 0;
  page_open_ = false;
  body_printed_ = false;
  outline_depth_ = 0;
  active_.clear();
  printing_ = nullptr;
  layouts_.clear();
  node_of_band_.clear();
  std::vector<std::string> errors;
  for (Page& p : work_) {
    auto lay = std::make_unique<PageLayout>();
    BuildLayout(p, *lay, &errors);
    layouts_.push_back(std::move(lay));
  }
  if (!errors.empty()) throw ReportError(errors.front());

  // Sums are collected after this handler so that they cover the texts it sets, and before the
  // first page, whose headers may already show one.
  RunHandler(rep_.on_start_report());
  CollectAggregates();

  for (auto& lay : layouts_) {
    lay_ = lay.get();
    // Each template page begins a new output page, while the page numbers run on from the one
    // before.
    StartPage(false);
    if (lay_->title) PrintBand(*lay_->title);
    for (DataNode* m : lay_->masters) RunData(*m);
    if (lay_->summary) {
      ResetAggregates(nullptr);
      PrintBand(*lay_->summary);
    }
    EndPage();
  }

  // The total page count of each numbering segment replaces its mark.
  segment_totals_.clear();
  // Pages in segments 0, 0, 0, 1, 1 give totals of 3 and 2. The counts come from this pass itself,
  // so they hold even if it made a different number of pages than the first.
  for (int s : page_segment_) ++segment_totals_[s];
  for (CountText& c : count_texts_) {
    ReplaceTotalMark(c.text, std::to_string(segment_totals_[page_segment_[c.page]]));
    out_.pages[c.page].objects[c.object].set_text(c.text);
  }
  count_texts_.clear();
}

// With two passes the first one serves to learn the page counts, and its output is replaced by the
// second. Handlers run in both and can tell them apart through FinalPass.
PreparedReport Engine::Run() {
  Validate();
  rt::Progress progress("正在准备报表…");
  progress_ = &progress;
  known_total_ = 0;
  segment_totals_.clear();
  if (rep_.two_pass()) {
    // Datasets that bands iterate and that stand on their first row go back there for
    // the second pass, so its first page header reads what the first pass read.
    std::vector<RowSource*> rewind;
    for (const Page& p : rep_.pages())
      for (const Band& b : p.bands) {
        if (!IsDataBand(b.kind)) continue;
        auto it = sources_.find(b.dataset);
        if (it != sources_.end() && it->second->RecNo() == 1 &&
            std::find(rewind.begin(), rewind.end(), it->second) == rewind.end())
          rewind.push_back(it->second);
      }
    RunPass(false);
    known_total_ = static_cast<int>(out_.pages.size());
    // The first pass left these sources at the end of their rows.
    for (RowSource* r : rewind) r->First();
  }
  RunPass(true);
  // The progress object ends with this call, so the member must not keep its address.
  progress_ = nullptr;
  // The result is a member, which a plain return would copy, pages and all.
  return std::move(out_);
}

// ---------------------------------------------------------------- Report and Script

void Report::Validate() {
  Engine e(*this, *impl_);
  e.Validate();
}

// Each call uses an engine of its own, so parsed texts, sources and pass state are not carried
// from one preparation to the next.
PreparedReport Report::PrepareReport() {
  Engine e(*this, *impl_);
  return e.Run();
}

PreparedReport Report::PrepareReport(PreparationObserver& observer) {
  Engine e(*this, *impl_, &observer);
  return e.Run();
}

void Report::ShowReport() {
  rt::PreviewOptions options;
  options.title = title_.empty() ? name_ : title_;
  ShowReport(options);
}

void Report::ShowReport(const rt::PreviewOptions& options) {
  // The job keeps the prepared report, because Prepare returns a reference to it. It lives until
  // the preview call returns, and preparing again replaces the earlier result.
  struct Job : rt::ReportJob {
    Report& report;
    PreparedReport prepared;
    explicit Job(Report& r) : report(r) {}
    const PreparedReport& Prepare(PreparationObserver* observer) override {
      Engine e(report, *report.impl_, observer);
      prepared = e.Run();
      return prepared;
    }
  } job(*this);
  rt::App().ShowReport(job, options);
}

namespace {
// The script carries the engine as an untyped pointer, so the cast is right only if exactly an
// Engine pointer was stored, not one to its base.
Engine& E(void* p) { return *static_cast<Engine*>(p); }
}  // namespace

report::Memo& Script::Memo(std::string_view name) { return E(engine_).ScriptMemo(name); }
report::Band& Script::Band(std::string_view name) { return E(engine_).ScriptBand(name); }
report::Line& Script::Line(std::string_view name) { return E(engine_).ScriptLine(name); }
Value Script::Field(std::string_view dataset, std::string_view field) {
  return E(engine_).Field(std::string(dataset), std::string(field));
}
// Gives write access to the pass's variable. The value set lasts to the end of the pass, and the
// next one starts from the report's own values.
Value& Script::Var(std::string_view name) { return E(engine_).ScriptVar(name); }
RowSource& Script::Dataset(std::string_view dataset) { return E(engine_).Source(dataset); }
void Script::ShowBand(std::string_view name) { E(engine_).ShowBand(name); }
Value Script::Eval(std::string_view expr) { return E(engine_).EvalText(expr); }
std::string Script::Expand(std::string_view text) { return E(engine_).ExpandText(text); }
int Script::Page() const { return E(engine_).page_no(); }
// The count of the first pass for the whole report, or 0 while there is none, so a handler that
// depends on it needs a two-pass report.
int Script::TotalPages() const { return E(engine_).known_total(); }
int Script::Line() const { return E(engine_).line(); }
Value Script::Date() const { return Today(); }
bool Script::FinalPass() const { return E(engine_).final_pass(); }

}  // namespace report
