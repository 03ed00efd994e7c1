#pragma once
// Registration of the package's dialog class: the unit initialization and finalization
// of the dialog unit, with the registration counter, and the package entry points'
// common code (packages/package_entry.cpp forwards to these).
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/family.h"

namespace frame {

// "TFrm_" followed by the package name: the name the dialog class is registered under.
std::string DialogClassName(std::string_view package);

// Initialization of the dialog unit: takes the counter's value and decreases it; when
// the value taken was 0 (the first initialization) registers TFrm_<package> with the
// class registry, its factory creating the family's dialog (CreateFamilyDialog).
void InitializeDialogUnit(const PackageIdentity& package);

// Finalization: increases the counter; when it is 0 again, unregisters the class.
void FinalizeDialogUnit();

// The registration counter (0 when loaded, -1 after one initialization, ...).
std::int32_t RegistrationCounter();

// The package entry points' bodies: Initialize sets the package identity and runs the
// units' initializations (data module unit, dialog unit, code dictionary unit);
// Finalize runs the finalizations in reverse order.
void PackageInitialize(const PackageIdentity& package);
void PackageFinalize();

}  // namespace frame
