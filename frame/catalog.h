#pragma once
// The query catalog: every loaded package enters the function that lists the final
// texts of its queries, under its package name, so that a program can print or check
// the queries of a package it has loaded (the nrvsql command, the query tests). It
// lives once, in the shared library nrv_framecat, because each package carries its own
// copy of the rest of the frame.
#include <string>
#include <vector>

#include "frame/family.h"

#define NRV_FRAMECAT_API __attribute__((visibility("default")))

namespace frame {

using QueryListProc = std::vector<QueryText> (*)();

// Enters (or replaces) the list function of a package; nullptr removes it.
NRV_FRAMECAT_API void SetPackageQueries(const std::string& package, QueryListProc list);

// The list function of a loaded package, or nullptr.
NRV_FRAMECAT_API QueryListProc FindPackageQueries(const std::string& package);

}  // namespace frame
