#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/result.h"

// Work on several threads, done one way everywhere: every thread is joined before the caller goes
// on, whatever happens, and an exception never ends the program from a thread nobody catches on.

// A piece of work and what it is called, for the error when it throws.
struct NamedWork {
  std::string name;  // "Opening the classes"
  std::function<void()> run;
};

// Runs the first work on the calling thread and each other on a thread of its own, and returns
// once all have ended. The first exception any lets out becomes the error: "<name> failed", with
// what the exception said. A thread the system refuses runs its work on the calling thread.
inline Status RunJoined(const std::vector<NamedWork>& works) {
  std::mutex guard;
  std::optional<Error> failure;
  const auto runOne = [&](const NamedWork& work) noexcept {
    std::optional<std::string> thrown;
    try {
      work.run();
    } catch (const std::exception& error) {
      thrown = error.what();
    } catch (...) {
      thrown = "an exception of an unknown kind";
    }
    if (!thrown) return;
    const std::lock_guard lock(guard);
    if (!failure) failure = Error{work.name + " failed", *thrown};
  };
  {
    std::vector<std::jthread> threads;  // joined when they go, on every way out
    std::vector<const NamedWork*> onCaller;
    for (std::size_t i = 1; i < works.size(); ++i) {
      try {
        threads.emplace_back(runOne, std::cref(works[i]));
      } catch (const std::system_error&) {
        onCaller.push_back(&works[i]);
      }
    }
    if (!works.empty()) runOne(works.front());
    for (const NamedWork* work : onCaller) runOne(*work);
  }
  if (failure) return *failure;
  return {};
}
