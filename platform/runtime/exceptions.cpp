/*
 * Defines the exception classes' constructors and destructors out of line; EAbort carries a fixed
 * text, while the others take the caller's.
 */
#include "platform/runtime/exceptions.h"

namespace rt {

Exception::Exception(const std::string& message) : std::runtime_error(message) {}
Exception::~Exception() = default;
EConvertError::~EConvertError() = default;
EInvalidOperation::~EInvalidOperation() = default;
EPackageError::~EPackageError() = default;
EAbort::EAbort() : Exception("Operation aborted") {}
EAbort::~EAbort() = default;

}  // namespace rt
