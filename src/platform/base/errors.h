#pragma once
// Errors for invalid arguments. Invalid arguments are programming errors: callers test first
// (CanSelect, CanMoveSegment) rather than catch. Each error keeps the parameter's name.

#include <stdexcept>
#include <string>

namespace vials {

// An argument whose value is wrong (also the base of the argument-null error).
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(const std::string& message, std::string paramName = {})
      : std::invalid_argument(Compose(message, paramName)), m_paramName(std::move(paramName)) {}

  const std::string& ParamName() const { return m_paramName; }

 protected:
  static std::string Compose(const std::string& message, const std::string& paramName) {
    return paramName.empty() ? message : message + " (Parameter '" + paramName + "')";
  }

 private:
  std::string m_paramName;
};

// A required argument that is absent.
class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(const std::string& paramName)
      : ArgumentError("Value cannot be null.", paramName) {}
};

// An index or value outside the range the callee accepts.
class ArgumentOutOfRangeError : public std::out_of_range {
 public:
  ArgumentOutOfRangeError(const std::string& paramName, const std::string& message =
                                                            "Specified argument was out of the range of valid values.")
      : std::out_of_range(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
        m_paramName(paramName) {}

  const std::string& ParamName() const { return m_paramName; }

 private:
  std::string m_paramName;
};

// An index outside a list.
inline ArgumentOutOfRangeError IndexOutOfRange(const std::string& paramName = "index") {
  return ArgumentOutOfRangeError(
      paramName, "Index was out of range. Must be non-negative and less than the size of the collection.");
}

}  // namespace vials
