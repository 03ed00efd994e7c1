#include "platform/report/src/impl.h"

namespace report {

std::shared_ptr<RowSource> MakeRowSource(data::DataSet&) {
  throw ReportError("datasets of the data layer are not available yet");
}
Report& Report::AddDataset(data::ReportDataset&) {
  throw ReportError("report datasets of the data layer are not available yet");
}
void Report::Validate() {}
PreparedReport Report::PrepareReport() { return {}; }
void Report::ShowReport() {}

}  // namespace report
