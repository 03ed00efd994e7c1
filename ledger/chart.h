// The account and project value sets of the generated ledger: a fixed skeleton of
// accounts per chart, widened by the size, with roles that tell the journal generator
// what each detail account is for.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ledgergen {

// Which chart a value belongs to. The old and new charts and the project-funds
// accounts (codes beginning with 9) share the account value set; the "JJCOA" chart
// has its own.
enum Era : uint8_t { kOld = 0, kNew = 1, kNine = 2, kJJ = 3 };

enum Role : uint8_t {
  kNone,
  kCash, kBank, kBankUsd, kBankDisabled, kBankOdd, kBank2,
  kRecvNote, kRecv, kRecvPerson, kRecvUnit, kPrepay, kFixed,
  kPayNote, kPay, kPayOther, kPayroll, kTax,
  kEqFund, kEqSurplus,
  kRevFiscal, kRevProject, kRevOther,
  kExpSalary, kExpAdmin, kExpProject, kExpBusiness,
  kFSource, kFSpend, kFLoan, kFAdvance, kFIncome, kFCarried,
  kCashDisabled, kCashDated,  // cash values the cash reports leave out
  kRoleCount
};

struct Account {
  std::string code;
  std::string name;       // short name (ATTRIBUTE6, the name from 2007 on)
  std::string name2006;   // ATTRIBUTE5; empty writes NULL
  std::string name_late;  // ATTRIBUTE6 as written; empty writes NULL
  std::string full_name;  // DESCRIPTION: the names of the path, joined by "-"
  char type = 'A';
  Role role = kNone;
  Era era = kOld;
  int level = 1;
  bool summary = false;
  bool enabled = true;
  bool project = false;   // lines on it carry a project
  bool expandable = false;
  std::string start;      // START_DATE_ACTIVE, empty for none
  std::string end;        // END_DATE_ACTIVE
};

struct ValueSetAccounts {
  std::vector<Account> accounts;
  std::map<std::string, int> by_code;
  // Detail accounts by era and role.
  std::vector<int> pool[4][kRoleCount];
  int Find(const std::string& code) const {
    auto it = by_code.find(code);
    return it == by_code.end() ? -1 : it->second;
  }
};

// Builds the main account value set (old, new and project-funds accounts) and the
// "JJCOA" account value set. `extra` detail accounts are added under each expandable
// parent; with `nested` > 0 they hang under `nested` intermediate parents.
ValueSetAccounts BuildMainAccounts(int extra, int nested);
ValueSetAccounts BuildJJAccounts(int extra);

// The i-th of a list of names, numbered ("name2") once the list is exhausted.
template <size_t N>
std::string NumberedName(const char* const (&names)[N], size_t i) {
  if (i < N) return names[i];
  return std::string(names[i % N]) + std::to_string(i / N + 1);
}

// Level of a code by its length: old, project-funds and JJ codes 3 + 2 + ..., new 4 + 2 + ...
int LevelOf(Era era, size_t length);

}  // namespace ledgergen
