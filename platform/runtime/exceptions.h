#pragma once
// Exception types shared by the platform and every package. Each class has its key
// function in the runtime library, so its type identity exists once in the process and
// an exception thrown inside a package is caught by type in the host.
#include <stdexcept>
#include <string>

#include "platform/runtime/api.h"

namespace rt {

// Base of every error the system raises on purpose (the data layer's database error
// derives from it).
class NRV_API Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message);
  ~Exception() override;
};

// A text that is not a valid number or date (StrToInt, StrToFloat, ParseDateTime).
class NRV_API EConvertError : public Exception {
 public:
  using Exception::Exception;
  ~EConvertError() override;
};

// An operation that is not allowed in the current state: a user action on a disabled or
// hidden control, an item index out of range, a class registered twice.
class NRV_API EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
  ~EInvalidOperation() override;
};

// A package that cannot be loaded: missing file, missing library it needs, missing
// entry point.
class NRV_API EPackageError : public Exception {
 public:
  using Exception::Exception;
  ~EPackageError() override;
};

// The silent exception: ends the current handler without a message.
class NRV_API EAbort : public Exception {
 public:
  EAbort();
  ~EAbort() override;
};

}  // namespace rt
