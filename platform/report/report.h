#pragma once
// Banded report templates and their preparation into pages.
//
// A template is written in code that reads like the layout's band table:
//
//   report::Report rep("frxReport1");
//   rep.AddDataset("AcctBalance", acct_balance_query);          // a data::DataSet
//   rep.Variable("DRorCR", "");
//   rep.OnStartReport("frxReport1OnStartReport");
//   rep.Handler("frxReport1OnStartReport", [](report::Script& s) {
//     s.Dataset("AcctBalance").First();
//     if (s.Field("AcctBalance", "ASTATUS").AsString() == "A") s.Memo("StatusM").SetText("含未过账");
//   });
//   rep.Handler("CodeBalsBandOnBeforePrint", [](report::Script& s) {
//     s.Var("DRorCR") = s.Field("AcctBalance", "BAL").AsFloat() < 0 ? "贷" : "借";
//   });
//   auto& page = rep.AddPage("Page1")
//                    .Paper(210, 297).Orient(report::Orientation::Landscape)
//                    .Margins(25, 10, 10, 10).DefaultFont({"宋体", 12});
//   auto& ph = page.AddBand(report::BandKind::PageHeader, "PageHeader1", 28);
//   ph.AddMemo("TitleM", {0, 1, 93, 6}).Align(report::ObjectAlign::Center)
//       .Font({"黑体", 20}).HAlign(report::HAlign::Center);
//   auto& md = page.AddBand(report::BandKind::MasterData, "CodeBalsBand", 8)
//                  .Dataset("AcctBalance").OnBeforePrint("CodeBalsBandOnBeforePrint");
//   md.AddMemo("Memo2", {0, 0, 27, 8}).Text("[AcctBalance.\"CODE\"]").Frame(report::kAllSides);
//   md.AddMemo("Memo7", {150, 0, 29, 8}).Text("[AcctBalance.\"BAL\"]")
//       .Format("%2.2n").HideZeros().HAlign(report::HAlign::Right);
//   report::PreparedReport out = rep.PrepareReport();   // or rep.ShowReport()
//
// Band structure follows the order of the bands on the page, as in the designer:
// group headers stand before the data band they group (outermost first), group footers
// after it (innermost first), a data footer after the group footers; a detail band
// stands after its master; a child band is named by its parent (Band::Child) or shown
// from a handler (Script::ShowBand).
//
// Preparation, per pass: script variables and memo texts start from the template, the
// OnStartReport handler runs, then each page's bands print. A band's OnBeforePrint runs
// before its memos are expanded (it may hide the band); OnAfterPrint after. Groups are
// found by looking ahead at the next row, so a group header sees its group's first row and
// a footer its last; when a header starts a new page, the old page's column and page
// footers print first, then the new page's header, then the group header's handler. A
// dataset that no band iterates is never moved, and none is ever closed. An empty dataset
// still gives one page. Values read from datasets are never evaluated as expressions.
//
// Memo texts hold expressions in brackets: [AcctBalance."CODE"], [<AcctBalance."BAL">],
// [DRorCR], [IIF(<A."X">=1,'a','b')], [SUM(<A."PDR">,MasterData1)], [Date], [Page#],
// [TotalPages#], [Line]. A name that does not exist is a ReportError at preparation.
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/prepared.h"
#include "platform/report/value.h"
#include "platform/runtime/api.h"
#include "platform/runtime/exceptions.h"

namespace data {
class DataSet;
class ReportDataset;
}  // namespace data
namespace rt {
struct PreviewOptions;
}  // namespace rt

namespace report {

// A fault in a template or its use: an unknown field, dataset, memo, band, variable or
// handler, an expression that does not parse. Raised by PrepareReport, never swallowed.
class NRV_API ReportError : public rt::Exception {
 public:
  explicit ReportError(const std::string& message);
  ~ReportError() override;
};

// Template lengths are millimetres. Helpers for layouts given in other units.
constexpr double FromScreenUnits(double px96) { return px96 * 25.4 / 96.0; }  // 1/96 inch -> mm
constexpr double PointsToPixels(double pt) { return pt * 96.0 / 72.0; }        // font pt -> px
inline Font FontPt(std::string family, double pt, bool bold = false) {
  Font f;
  f.family = std::move(family);
  f.height_px = PointsToPixels(pt);
  f.bold = bold;
  return f;
}

// Rows that a band iterates and that expressions read. The engine moves a source only
// when a band iterates it (First/Next); group breaks are found with RowCount/GetAt,
// which never move the cursor.
class NRV_API RowSource {
 public:
  virtual ~RowSource();
  virtual void First() = 0;
  virtual void Next() = 0;  // past the last row: Eof() is true, the last row stays current
  virtual bool Eof() const = 0;
  virtual int RecNo() const = 0;    // 1-based; 0 when there is no row
  virtual int RowCount() const = 0;
  virtual bool HasField(std::string_view field) const = 0;  // case-insensitive
  virtual bool IsOpen() const { return true; }              // a closed dataset cannot be read
  virtual Value Get(std::string_view field) const = 0;      // current row; NULL when there is none
  virtual Value GetAt(int row, std::string_view field) const = 0;  // 0-based row, cursor unmoved
};

// A RowSource over a data-layer dataset (the dataset is not owned and never closed).
NRV_API std::shared_ptr<RowSource> MakeRowSource(data::DataSet& ds);

struct Box {
  double left = 0, top = 0, width = 0, height = 0;
};

enum class Orientation { Portrait, Landscape };

// Where an object stands on its band: at its left (as given), centred, or at the right edge.
enum class ObjectAlign { None, Center, Right };

enum Sides : unsigned {
  kNoSides = 0,
  kLeftSide = 1,
  kTopSide = 2,
  kRightSide = 4,
  kBottomSide = 8,
  kAllSides = 15,
};
inline Sides operator|(Sides a, Sides b) { return static_cast<Sides>(unsigned(a) | unsigned(b)); }

class NRV_API Memo {
 public:
  Memo(std::string name, Box box) : name(std::move(name)), box(box) {}

  // Builder setters (chainable).
  Memo& Text(std::string t) { text = std::move(t); return *this; }
  Memo& Font(const report::Font& f) { font = f; font_set = true; return *this; }
  Memo& Bold(bool b = true) { bold_override = b ? 1 : 0; return *this; }
  Memo& HAlign(report::HAlign a) { halign = a; return *this; }
  Memo& VAlign(report::VAlign a) { valign = a; return *this; }
  Memo& Align(ObjectAlign a) { align = a; return *this; }
  Memo& AutoWidth(bool on = true) { auto_width = on; return *this; }
  // Adds frame lines on the given sides with the given width (points); repeat to
  // thicken one side: .Frame(kAllSides).Frame(kLeftSide, 2).
  Memo& Frame(Sides s, double width = 1);
  Memo& Gap(double mm) { gap_mm = mm; return *this; }
  Memo& WordWrap(bool on = true) { word_wrap = on; return *this; }
  Memo& Clip() { word_wrap = false; return *this; }  // one line, cut at the box edge
  Memo& Format(std::string display_format) { format = std::move(display_format); return *this; }
  Memo& HideZeros(bool on = true) { hide_zeros = on; return *this; }
  // Prints the field's value (with the display format), like the text "[DS."F"]".
  Memo& DataField(std::string dataset_name, std::string field_name) {
    data_set = std::move(dataset_name);
    data_field = std::move(field_name);
    return *this;
  }
  Memo& Visible(bool on) { visible = on; return *this; }
  Memo& Fill(unsigned rgb) { fill_color = rgb; return *this; }

  // Run-time setters, as the handlers use them.
  Memo& SetText(std::string t) { text = std::move(t); return *this; }
  Memo& SetVisible(bool on) { visible = on; return *this; }

  std::string name;
  Box box;
  std::string text;
  report::Font font;
  bool font_set = false;  // false: the page's default font
  int bold_override = -1; // 1 / 0: bold / regular whatever the font says; -1: as the font
  report::HAlign halign = report::HAlign::Left;
  report::VAlign valign = report::VAlign::Top;
  ObjectAlign align = ObjectAlign::None;
  bool auto_width = false;
  report::Frame frame;
  double gap_mm = 0.5;
  bool word_wrap = true;
  std::string format;
  bool hide_zeros = false;
  std::string data_set, data_field;
  bool visible = true;
  unsigned fill_color = 0xFFFFFFFF;
};

// A straight line; box.width/height are its extent (height 0: horizontal).
class NRV_API Line {
 public:
  Line(std::string name, Box box) : name(std::move(name)), box(box) {}
  Line& Width(double points) { line_width = points; return *this; }
  Line& Align(ObjectAlign a) { align = a; return *this; }
  Line& Visible(bool on) { visible = on; return *this; }
  Line& SetVisible(bool on) { visible = on; return *this; }

  std::string name;
  Box box;
  double line_width = 1;
  ObjectAlign align = ObjectAlign::None;
  bool visible = true;
};

class NRV_API Band {
 public:
  Band(BandKind kind, std::string name, double height_mm)
      : kind(kind), name(std::move(name)), height(height_mm) {}

  Memo& AddMemo(std::string memo_name, Box box);
  Line& AddLine(std::string line_name, Box box);

  Band& Dataset(std::string user_name) { dataset = std::move(user_name); return *this; }
  // Group condition: a field (AcctBooks."CODE") or an expression (<A."X">+IntToStr(<A."N">)).
  Band& Condition(std::string expr) { condition = std::move(expr); return *this; }
  Band& StartNewPage(bool on = true) { start_new_page = on; return *this; }
  Band& ResetPageNumbers(bool on = true) { reset_page_numbers = on; return *this; }
  Band& OutlineText(std::string expr) { outline_text = std::move(expr); return *this; }
  Band& OnBeforePrint(std::string handler) { on_before_print = std::move(handler); return *this; }
  Band& OnAfterPrint(std::string handler) { on_after_print = std::move(handler); return *this; }
  Band& Visible(bool on) { visible = on; return *this; }
  Band& SetVisible(bool on) { visible = on; return *this; }
  Band& Child(std::string child_band) { child = std::move(child_band); return *this; }
  // Optional explicit links where the band order alone is not meant:
  Band& Master(std::string master_band) { master = std::move(master_band); return *this; }  // detail band
  Band& Group(std::string group_header) { group = std::move(group_header); return *this; }   // group footer

  BandKind kind;
  std::string name;
  double height;
  std::string dataset;
  std::string condition;
  bool start_new_page = false;
  bool reset_page_numbers = false;
  std::string outline_text;
  std::string on_before_print, on_after_print;
  bool visible = true;
  std::string child;
  std::string master;
  std::string group;
  std::deque<Memo> memos;
  std::deque<report::Line> lines;
};

class NRV_API Page {
 public:
  explicit Page(std::string name) : name(std::move(name)) {}

  Page& Paper(double width_mm, double height_mm) { paper_width = width_mm; paper_height = height_mm; return *this; }
  Page& Orient(Orientation o) { orientation = o; return *this; }
  Page& Margins(double left, double right, double top, double bottom) {
    margin_left = left; margin_right = right; margin_top = top; margin_bottom = bottom;
    return *this;
  }
  Page& DefaultFont(const Font& f) { default_font = f; return *this; }
  Band& AddBand(BandKind kind, std::string band_name, double height_mm);

  // Paper size as printed: landscape puts the longer side across.
  double Width() const;
  double Height() const;
  double BandWidth() const { return Width() - margin_left - margin_right; }

  std::string name;
  double paper_width = 210, paper_height = 297;
  Orientation orientation = Orientation::Portrait;
  double margin_left = 10, margin_right = 10, margin_top = 10, margin_bottom = 10;
  Font default_font;
  std::deque<Band> bands;
};

// Told of a report's pages while it is being prepared, at every page boundary, on the
// thread that prepares it: a preview can show the first pages before the last is done.
class NRV_API PreparationObserver {
 public:
  virtual ~PreparationObserver();
  // The first `ready` pages of `so_far` are complete and stay as they are, except that
  // the page count ([TotalPages#], [TotalPages]) prints as kPendingPageCount until the
  // last page is done (in the second pass of a two-pass report, as the count the first
  // pass found). `so_far` is valid during the call only. `final_pass` is false in the
  // first of two passes, whose pages are thrown away. May throw (rt::EAbort stops the
  // preparation).
  virtual void PagesReady(const PreparedReport& so_far, int ready, bool final_pass) = 0;
};
// What the page count prints while it is not known yet.
inline constexpr const char* kPendingPageCount = "…";

class Script;
using HandlerFn = std::function<void(Script&)>;
using FunctionFn = std::function<Value(const std::vector<Value>& args)>;

class NRV_API Report {
 public:
  explicit Report(std::string name = "frxReport1");
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  Report(Report&&) noexcept;
  Report& operator=(Report&&) noexcept;

  Page& AddPage(std::string page_name = "Page1");
  Report& Title(std::string t) { title_ = std::move(t); return *this; }
  Report& TwoPass(bool on = true) { two_pass_ = on; return *this; }
  Report& OnStartReport(std::string handler) { on_start_report_ = std::move(handler); return *this; }
  // A script variable and the value it starts every preparation and every pass with.
  Report& Variable(std::string var_name, Value initial);
  // An event procedure, under the name bands and the report refer to.
  Report& Handler(std::string handler_name, HandlerFn fn);
  // A function that expressions may call (case-insensitive name), with its argument count range.
  Report& Function(std::string fn_name, int min_args, int max_args, FunctionFn fn);

  // Report datasets by user name. A data::ReportDataset is looked up anew at every
  // preparation, so re-pointing it between requests needs nothing here.
  Report& AddDataset(std::string user_name, data::DataSet& ds);
  Report& AddDataset(data::ReportDataset& ds);
  Report& AddDataset(std::string user_name, std::shared_ptr<RowSource> src);

  // Checks every name the template uses (handlers, bands, memos, datasets, fields,
  // variables, functions, expression syntax); throws ReportError listing the faults.
  void Validate();
  // Prepares the pages. Script variables and memo texts start from the template at every
  // preparation and every pass; with TwoPass the handlers run in both passes (the first
  // only counts pages), so a handler keeps its running state in script variables.
  // [TotalPages#] and [TotalPages] print the right count in one pass as in two.
  PreparedReport PrepareReport();
  // The same, telling `observer` of the pages as they are completed.
  PreparedReport PrepareReport(PreparationObserver& observer);
  // Hand the report to the application's preview (rt::App().ShowReport), which prepares
  // it: the window host opens the preview on the first page while the rest is prepared.
  void ShowReport();
  void ShowReport(const rt::PreviewOptions& options);
  // Removes pages, bands, datasets, variables and handlers.
  void Clear();

  const std::string& name() const { return name_; }
  const std::string& title() const { return title_; }
  bool two_pass() const { return two_pass_; }
  const std::string& on_start_report() const { return on_start_report_; }
  std::deque<Page>& pages() { return pages_; }
  const std::deque<Page>& pages() const { return pages_; }
  Band* FindBand(std::string_view band_name);
  Memo* FindMemo(std::string_view memo_name);

  struct Impl;

 private:
  std::string name_;
  std::string title_;
  bool two_pass_ = false;
  std::string on_start_report_;
  std::deque<Page> pages_;
  std::unique_ptr<Impl> impl_;
};

// What an event procedure works with while the report is being prepared.
class NRV_API Script {
 public:
  // The live memo or band of the template being prepared: texts and visibility set
  // here hold for the rest of the pass. Unknown names throw ReportError.
  report::Memo& Memo(std::string_view memo_name);
  report::Band& Band(std::string_view band_name);
  report::Line& Line(std::string_view line_name);
  // A field of a report dataset's current row (NULL reads 0 / '').
  Value Field(std::string_view dataset, std::string_view field);
  // A script variable (declared with Report::Variable); assign to change it.
  Value& Var(std::string_view var_name);
  // Walk a report dataset (First, Next, Eof, RecNo, Get).
  RowSource& Dataset(std::string_view dataset);
  // Prints the named band now, at the current position, whatever its visibility.
  void ShowBand(std::string_view band_name);
  // Evaluates one expression, or expands a text with [...] parts as a memo without a
  // display format would. [TotalPages] gives TotalPages() here.
  Value Eval(std::string_view expr);
  std::string Expand(std::string_view text);

  int Page() const;        // current page number ([Page], [Page#]; restarts where a group resets them)
  int TotalPages() const;  // known in the second pass of a two-pass report, else 0
  int Line() const;        // [Line]: the row number within the innermost group of the band printing
  Value Date() const;      // today, from the runtime clock
  bool FinalPass() const;

  explicit Script(void* engine) : engine_(engine) {}

 private:
  void* engine_;
};

}  // namespace report
