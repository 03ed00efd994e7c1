// The family's entry points for the package it is linked into.
#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "frame/family.h"
#include "reports/trialbal/dialog.h"
#include "reports/trialbal/edition.h"

namespace frame {

std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package) {
  return forms::CreateForm<trialbal::TFrm_Trialbal>(package);
}

std::vector<QueryText> FamilyQueries(const PackageIdentity& package) {
  const trialbal::Edition& e = trialbal::EditionOf(package.edition);
  std::vector<QueryText> out = FrameQueries(BookSetsText::WithSegment);
  out.push_back({"AcctCode", trialbal::AcctCodeText(e)});
  out.push_back({"SeleList", trialbal::SeleListText()});
  for (int i = 0; i < trialbal::kBalanceQueryCount; ++i) {
    const auto q = static_cast<trialbal::BalanceQuery>(i);
    out.push_back({std::string(trialbal::QueryName(q)), trialbal::BalanceQueryText(e, q)});
  }
  // The code dictionary's own query has the data module's query name too.
  QueryText dict = CodeDictQuery(CodeDictSettingsFor(package.family, package.edition));
  dict.name = "CodeDictForm." + dict.name;
  out.push_back(std::move(dict));
  return out;
}

}  // namespace frame
