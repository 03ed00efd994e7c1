/*
 * Hands out the dataset a report name currently points at, raising an error under that name while
 * the pointer is null.
 */
#include "platform/data/report_dataset.h"

#include "platform/data/errors.h"

namespace data {

DataSet& ReportDataset::Data() const {
  if (!dataset_) throw EDatabaseError(user_name_, "Report dataset has no dataset");
  return *dataset_;
}

}  // namespace data
