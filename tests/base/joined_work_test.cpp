/*
 * Checks RunJoined, which runs a list of named works at once and returns only after all of them
 * have finished. An exception thrown by a work becomes an error Status that names the work.
 */
#include "base/joined_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

// Each work sleeps 20 ms and records its thread id under the mutex. Four distinct ids, one of them
// the caller's, show that one work runs on the calling thread and three on other threads.
TEST(RunJoined, EveryWorkRunsOnItsOwnThreadAndAllHaveEndedOnReturn) {
  std::atomic<int> done{0};
  std::mutex guard;
  std::set<std::thread::id> threads;
  std::vector<NamedWork> works;
  for (int i = 0; i < 4; ++i) {
    works.push_back({"Work " + std::to_string(i), [&] {
                       std::this_thread::sleep_for(std::chrono::milliseconds(20));
                       {
                         const std::lock_guard lock(guard);
                         threads.insert(std::this_thread::get_id());
                       }
                       ++done;
                     }});
  }
  const Status ran = RunJoined(works);
  EXPECT_TRUE(ran) << ran.error().describe();
  EXPECT_EQ(done.load(), 4);
  EXPECT_EQ(threads.size(), 4u);
  EXPECT_TRUE(threads.count(std::this_thread::get_id()));
}

// Whichever thread throws, and whatever it throws, the others still end and the error names the work.
TEST(RunJoined, AnExceptionOnAnyThreadBecomesAnErrorNamingTheWork) {
  struct Row {
    std::size_t thrower;
    std::function<void()> toss;
    std::string said;
  };
  // A std::exception is described by its what() text. std::bad_alloc is described by its type
  // name, and anything else by a fixed phrase.
  for (const Row& row : {Row{0, [] { throw std::runtime_error("broken class"); }, "Checking failed (broken class)"},
                         Row{2, [] { throw std::bad_alloc(); }, "Checking failed (std::bad_alloc)"},
                         Row{1, [] { throw 42; }, "Checking failed (an exception of an unknown kind)"}}) {
    std::atomic<int> finished{0};
    std::vector<NamedWork> works;
    for (std::size_t i = 0; i < 3; ++i) {
      // i is captured by value so each work keeps its own index. The row and the counter are
      // captured by reference and outlive RunJoined.
      works.push_back({"Checking", [&, i] {
                         if (i == row.thrower) row.toss();
                         ++finished;
                       }});
    }
    const Status ran = RunJoined(works);
    ASSERT_FALSE(ran) << row.said;
    EXPECT_EQ(ran.error().describe(), row.said);
    // The thrower never reaches the increment, so 2 shows that the other works still ran to the
    // end.
    EXPECT_EQ(finished.load(), 2) << row.said;
  }
}
}  // namespace
