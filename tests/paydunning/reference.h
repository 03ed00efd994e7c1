#pragma once
// The payables dunning rows computed the plain way: the raw ledger rows read with
// sqlite3, filtered and summed in loops, to check every cell the report query returns.
#include <optional>
#include <string>
#include <vector>

#include "frame/sql_blocks.h"
#include "platform/data/query.h"

namespace paydunning_test {

struct Request {
  int sob_id = 0, acct_id = 0, coa_id = 0;
  std::string ins_code;
  std::string as_of;           // 'YYYY-MM-DD'
  std::string code1, code2;    // account range
  std::string vendor = "ALL";  // SELE_VENDOR
};

// The report query's account test of an edition: SEGMENT3 begins with one of the
// prefixes (none: any), and its length is even (2), odd (1) or anything (0).
struct Rules {
  std::vector<std::string> prefixes;
  int parity = 0;
};
Rules RulesOf(frame::Edition e);

using Text = std::optional<std::string>;  // nullopt is the database's NULL
using Num = std::optional<double>;

struct Row {
  Text code, codename, sele_vendor, itype;
  long long no = 0;
  Text name, idate, inum, ino, icode, iproj, idesc;
  Num dr, cr;
};

std::vector<Row> ReferenceRows(const std::string& ledger, const Request& r, const Rules& rules);

// Sets the globals OpenAPInvoices binds from a request (SelePeriod1 stays empty).
void SetGlobals(const Request& r);
std::vector<Row> QueryRows(data::Query& q);
// The same rows, every cell, in any order of rows.
void ExpectSameRows(std::vector<Row> got, std::vector<Row> want, const std::string& what);

}  // namespace paydunning_test
