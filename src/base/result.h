#pragma once

#include <string>
#include <utility>
#include <variant>

// Why something could not be done. `message` is what the user is told (in a message box, or as
// the first line in the command line); `detail`, when a file is involved, names the file and the
// reason the system gave ("/games/a.class: No such file or directory").
struct Error {
  std::string message;
  std::string detail;
  int code = 0;  // the system's error number (errno) when the system refused, else 0

  // Both parts, for a single line of text.
  std::string describe() const { return detail.empty() ? message : message + " (" + detail + ")"; }
};

// The value of a step that may fail, or why it failed. The model returns these; exceptions never
// cross a component's boundary. (A small stand-in for std::expected, which GCC 12 lacks.)
template <class T>
class [[nodiscard]] Result {
public:
  Result(T value) : state(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state); }
  const T& value() const& { return std::get<0>(state); }
  T&& value() && { return std::get<0>(std::move(state)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const { return std::get<1>(state); }

private:
  std::variant<T, Error> state;
};

// A step that yields nothing but may fail.
template <>
class [[nodiscard]] Result<void> {
public:
  Result() = default;
  Result(Error error) : failure(std::move(error)), failed(true) {}

  bool ok() const { return !failed; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return failure; }

private:
  Error failure;
  bool failed = false;
};

using Status = Result<void>;
