#pragma once
// A report dataset: the name a report template uses ("BookSetsF", "AcctBalance",
// "Voucher") for a dataset that the data module re-points per request. The report
// engine reads through it and never closes the dataset.
#include "platform/runtime/api.h"
#include <string>

#include "platform/data/dataset.h"

namespace data {

class NRV_API ReportDataset {
 public:
  explicit ReportDataset(std::string user_name = {}, DataSet* dataset = nullptr)
      : user_name_(std::move(user_name)), dataset_(dataset) {}
  const std::string& UserName() const { return user_name_; }
  void SetUserName(std::string name) { user_name_ = std::move(name); }
  DataSet* GetDataSet() const { return dataset_; }
  void SetDataSet(DataSet* dataset) { dataset_ = dataset; }
  // The dataset it points at; raises EDatabaseError naming the report dataset when
  // none is set.
  DataSet& Data() const;

 private:
  std::string user_name_;
  DataSet* dataset_;
};

}  // namespace data
