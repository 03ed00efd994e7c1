#pragma once
// What a report family gives the frame, and what the frame tells the family about the
// package it is linked into.
//
// Every package links exactly one family library (family_<family lowercase>, a static
// library) together with nrv_frame. The family defines the two functions below, under
// these fixed names; the package's entry code calls them. The family's edition table is
// a constant chosen by `package.edition`.
//
// Building a family: reports/<family>/CMakeLists.txt defines the static library
// family_<family lowercase> (position-independent, -fvisibility=hidden) linking
// nrv_frame; packages/ then builds each of the family's packages from it
// (nrv_add_package). Its .sql files are embedded (embed_text_files) and expanded with
// data::ExpandSql(text, SqlBlocks(constants)) from the edition table.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace forms { class Form; }

namespace frame {

// The package this copy of the frame is linked into.
struct PackageIdentity {
  std::string name;    // package name, e.g. "Trialbal_N"
  std::string family;  // family word, e.g. "Trialbal"
  Edition edition = Edition::Plain;
};

// The final text of one query of a package: the family's .sql text after placeholder
// expansion, header included (what data::Query::LoadSql takes).
struct QueryText {
  std::string name;  // the query's name, e.g. "AcctBalance", "BookSets"
  std::string text;
};

// ---- Defined by the family library (one definition per package) ----

// Creates the family's parameter dialog (class TFrm_<package>) for this package's
// edition. Called by the factory registered under "TFrm_<package>".
std::unique_ptr<forms::Form> CreateFamilyDialog(const PackageIdentity& package);

// The final texts of every query the family's dialog, data module and code dictionary
// can run in this edition (the frame's own set-of-books queries included: see
// FrameQueries in frame/datamodule.h), in a fixed order.
std::vector<QueryText> FamilyQueries(const PackageIdentity& package);

// ---- Provided by the frame ----

// The identity of the package this code is linked into (set by the package's
// Initialize before anything else runs; empty in a program that links a family
// directly, until SetThisPackage is called).
const PackageIdentity& ThisPackage();
void SetThisPackage(const PackageIdentity& package);

// "N" / "J" / "plain" (as in the package list) to an edition; false when unknown.
bool ParseEdition(std::string_view text, Edition& edition);
// The package name suffix of an edition: "_N", "_J" or "".
std::string_view EditionSuffix(Edition edition);

}  // namespace frame
