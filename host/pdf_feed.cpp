#include "host/pdf_feed.h"

#include <chrono>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/render/export.h"
#include "platform/render/paint.h"
#include "platform/runtime/application.h"

namespace host {

namespace {

// The texts of a page that show its number or the page count, in page order.
std::vector<std::string> PageNumberTexts(const report::PreparedPage& page) {
  std::vector<std::string> texts;
  for (const report::PreparedObject& o : page.objects)
    if (o.shows_page_number()) texts.emplace_back(o.text());
  return texts;
}

// A page count on the page still prints as pending.
bool CountPending(const std::vector<std::string>& numbers) {
  for (const std::string& t : numbers)
    if (t.find(report::kPendingPageCount) != std::string::npos) return true;
  return false;
}

// Held back, the most pages copied for the painting thread and not yet painted.
constexpr size_t kMaxWaiting = 32;

// How often the calling thread steps the progress while the thread paints.
constexpr auto kProgressSlice = std::chrono::milliseconds(40);

}  // namespace

PdfFeed::PdfFeed(std::string path, bool hold_back) : path_(std::move(path)), hold_back_(hold_back) {
  // Qt's application object belongs to the thread that makes it: this one, not the painter.
  render::EnsureGuiApplication();
}

PdfFeed::~PdfFeed() { Stop(); }

void PdfFeed::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  fed_cv_.notify_one();
  thread_.join();
}

bool PdfFeed::Start(const std::string& title) {
  title_ = title;
  try {
    thread_ = std::thread(&PdfFeed::Paint, this);
  } catch (const std::system_error&) {
    return false;  // no thread to be had: Finish writes the file on the calling thread
  }
  return true;
}

void PdfFeed::PagesReady(const report::PreparedReport& so_far, int ready, bool final_pass) {
  // A first pass only counts pages; they are thrown away.
  if (!final_pass || held_) return;
  while (fed_ < ready) {
    const report::PreparedPage& page = so_far.pages[static_cast<size_t>(fed_)];
    std::vector<std::string> numbers = PageNumberTexts(page);
    if (CountPending(numbers)) {
      held_ = true;  // the page count is known at the end only: the rest waits for Finish
      return;
    }
    if (!thread_.joinable() && !Start(so_far.title)) {
      held_ = true;
      return;
    }
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (hold_back_) painted_cv_.wait(lock, [&] { return done_ || queue_.size() < kMaxWaiting; });
      if (done_) {  // the painting failed: Finish tells why
        held_ = true;
        return;
      }
      queue_.push_back(page);
    }
    fed_cv_.notify_one();
    fed_numbers_.push_back(std::move(numbers));
    ++fed_;
  }
}

void PdfFeed::Paint() {
  std::optional<render::PdfStream> pdf;
  try {
    for (;;) {
      report::PreparedPage page;
      const report::PreparedReport* rest = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        fed_cv_.wait(lock, [&] { return stop_ || closed_ || !queue_.empty(); });
        if (stop_) break;
        if (queue_.empty()) {
          rest = rest_;  // closed: the report is complete and no longer changes
        } else {
          page = std::move(queue_.front());
          queue_.pop_front();
        }
      }
      if (!pdf) pdf.emplace(path_, title_);
      if (rest) {
        for (size_t i = rest_from_; i < rest->pages.size(); ++i) {
          {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) break;
          }
          pdf->Add(rest->pages[i]);
          {
            std::lock_guard<std::mutex> lock(mutex_);
            ++painted_;
          }
          painted_cv_.notify_one();
        }
        bool stopped;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          stopped = stop_;
        }
        if (!stopped) pdf->Finish();
        break;
      }
      pdf->Add(page);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++painted_;
      }
      painted_cv_.notify_one();
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::current_exception();
  }
  pdf.reset();  // unfinished: no file, the previous one kept
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  painted_cv_.notify_one();
}

void PdfFeed::Finish(const report::PreparedReport& rep) {
  // The pages painted early must be the report's: the same title, the same page numbers.
  bool same = !thread_.joinable() || title_ == rep.title;
  for (size_t i = 0; same && i < fed_numbers_.size(); ++i)
    same = i < rep.pages.size() && PageNumberTexts(rep.pages[i]) == fed_numbers_[i];
  if (!same) {
    Stop();
    render::ExportPdf(rep, path_);
    return;
  }
  if (!thread_.joinable() && !Start(rep.title)) {
    render::ExportPdf(rep, path_);
    return;
  }
  rt::Progress progress("正在导出 PDF 文件…");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rest_ = &rep;
    rest_from_ = static_cast<size_t>(fed_);
    closed_ = true;
  }
  fed_cv_.notify_one();
  const long total = static_cast<long>(rep.pages.size());
  std::exception_ptr error;
  try {
    for (;;) {
      long painted;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (painted_cv_.wait_for(lock, kProgressSlice, [&] { return done_; })) break;
        painted = painted_;
      }
      rt::ProgressStep(painted, total);  // a cancel stops the thread: no file
    }
  } catch (...) {
    error = std::current_exception();
  }
  Stop();
  if (error) std::rethrow_exception(error);
  if (error_) std::rethrow_exception(error_);
}

}  // namespace host
