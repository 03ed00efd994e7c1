#pragma once
// A report's PDF written while the report is prepared. Told of the pages as they are
// completed, the feed hands every page that is final to a thread of its own, which
// paints it into the PDF and lets its copy go; when the preparation ends, Finish paints
// the rest. So the PDF is mostly written by the time the last page is prepared.
//
// A page is final in the last pass once no page count on it is pending. A page count
// that changes after its page was painted (a second pass that ends on another count
// than the first) makes Finish write the whole PDF anew from the prepared report, so
// the file is always the one ExportPdf writes.
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/report/prepared.h"
#include "platform/report/report.h"

namespace host {

class PdfFeed : public report::PreparationObserver {
 public:
  // `hold_back`: the preparation waits while more than a few pages wait to be painted,
  // so their copies stay few. Without it the preparation runs ahead, for when other
  // outputs wait for the finished report.
  PdfFeed(std::string path, bool hold_back);
  // Unfinished (a failed or cancelled preparation): the thread stops, no file is left.
  ~PdfFeed() override;
  PdfFeed(const PdfFeed&) = delete;
  PdfFeed& operator=(const PdfFeed&) = delete;

  void PagesReady(const report::PreparedReport& so_far, int ready, bool final_pass) override;

  // Completes the file from the prepared report, with progress (and cancel) on the
  // calling thread, and renames it over the target. Throws what the painting threw.
  void Finish(const report::PreparedReport& rep);

  // The pages handed to the thread before Finish.
  int PagesFedEarly() const { return fed_; }

 private:
  // Starts the painting thread; false when no thread can be had.
  bool Start(const std::string& title);
  void Paint();
  void Stop();

  const std::string path_;
  const bool hold_back_;
  std::string title_;
  // Calling thread only: the pages handed over, and each one's page-number texts as
  // painted (to check them against the prepared report).
  int fed_ = 0;
  bool held_ = false;  // a page waits for its page count: the rest waits with it
  std::vector<std::vector<std::string>> fed_numbers_;

  std::mutex mutex_;
  std::condition_variable fed_cv_;     // a page, the end, or a stop
  std::condition_variable painted_cv_;  // a page painted, or the thread done
  std::deque<report::PreparedPage> queue_;
  const report::PreparedReport* rest_ = nullptr;  // Finish: its pages from rest_from_ on
  size_t rest_from_ = 0;
  bool closed_ = false;   // no more pages: finish the file
  bool stop_ = false;     // leave the file unfinished
  bool done_ = false;
  int painted_ = 0;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace host
