#pragma once
// The class registry: packages register their dialog classes by name when initialized
// and unregister them when finalized; the host creates a dialog by registered name.
// Names are compared exactly (case-sensitive, whole name).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/api.h"

namespace forms { class Form; }

namespace rt {

using FormFactory = std::function<std::unique_ptr<forms::Form>()>;

// Registers `factory` under `name`. Registering a name that is already registered
// raises EInvalidOperation (two packages cannot own one class name).
NRV_API void RegisterClass(const std::string& name, FormFactory factory);

// Removes the registration; an unknown name is ignored.
NRV_API void UnRegisterClass(const std::string& name);

// The factory registered under exactly `name`, or nullptr. The pointer is valid until
// the name is unregistered.
NRV_API const FormFactory* FindClass(const std::string& name);

// Creates an instance of the class registered under `name`; raises EInvalidOperation
// ("Class <name> not found") when there is none. (Defined in nrv_forms, which knows
// forms::Form.)
NRV_API std::unique_ptr<forms::Form> CreateRegisteredForm(const std::string& name);

// Registered names, sorted.
NRV_API std::vector<std::string> RegisteredClasses();

}  // namespace rt
