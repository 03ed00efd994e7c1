#pragma once
// The set of books a request reads: the one chosen in the list, with the project value
// set of its own chart's project segment.
//
// The project segment (SEGMENT) is fixed at start-up from the first set of books, and
// BookSets gives PROJ_ID for that segment. A user who sees books of both charts and
// chooses one of the other chart needs the query, the template and the project value set
// of the chosen books' chart.
#include <cstdint>
#include <string>

#include "frame/datamodule.h"
#include "platform/data/query.h"

namespace frame {

// "SEGMENT2" for a chart whose unit value set name contains "JJCOA", else "SEGMENT5".
std::string ProjectSegmentOf(const std::string& coa_name);

class ChosenBooks {
 public:
  // Reads the sets of books through the data module's session.
  explicit ChosenBooks(TDM& dm);

  // Moves BookSets to row `sob_no` (1-based) and copies SOB_ID, SOB_NAME, ACCT_ID,
  // INS_CODE, INS_NAME, COA_ID, COA_NAME and PROJ_ID into the globals, PROJ_ID being the
  // value set of the chosen chart's own project segment. True when the chosen books'
  // chart is a "JJCOA" chart (its project lies in SEGMENT2).
  bool Take(int sob_no);

 private:
  TDM& dm_;
  data::Query ProjSets;  // BookSets with PROJ_ID of another segment than SEGMENT
};

}  // namespace frame
