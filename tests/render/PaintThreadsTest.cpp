// The painting threads: every share of a job run once, share 0 on the
// caller; workers started on first need, no more than the job and the pool
// allow, and kept for the next job; several shares at once on threads of
// their own; a share's exception raised to the caller once the others are
// done; callers running jobs at once, and a share running a job of its own.
#include "render/PaintThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace facetwell {
namespace {

// What the shares of one job did: how often each ran, and on which thread.
struct Shares {
  explicit Shares(int32_t count)
      : runs(static_cast<size_t>(std::max(count, 0))), threads(runs.size()) {}
  std::vector<int> runs;
  std::vector<std::thread::id> threads;
  // Each share touches only its own entries; the caller reads them after Run.
  void operator()(int32_t index) {
    ++runs[static_cast<size_t>(index)];
    threads[static_cast<size_t>(index)] = std::this_thread::get_id();
  }
  [[nodiscard]] bool EachOnce() const {
    return std::all_of(runs.begin(), runs.end(), [](int n) { return n == 1; });
  }
};

TEST(PaintThreads, RunsEveryShareOnceShareZeroOnTheCallerStartingOnlyTheWorkersNeeded) {
  struct Case {
    int32_t workers, count, started;
  } cases[] = {
      {3, 4, 3},             // a worker for every share but the caller's
      {3, 2, 1},             // a small job starts no more than it needs
      {3, 9, 3},             // more shares than threads: taken as they come free
      {1, 4, 1}, {0, 3, 0},  // no worker at all: the caller runs every share
      {3, 1, 0}, {3, 0, 0},  // one share runs on the caller; none runs nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.workers << " workers, " << c.count << " shares");
    PaintThreads threads(c.workers);
    EXPECT_EQ(threads.Started(), 0);
    Shares shares(c.count);
    threads.Run(c.count, [&shares](int32_t index) { shares(index); });
    EXPECT_TRUE(shares.EachOnce());
    if (c.count > 0) {
      EXPECT_EQ(shares.threads[0], std::this_thread::get_id());
    }
    const std::set<std::thread::id> used(shares.threads.begin(), shares.threads.end());
    EXPECT_LE(static_cast<int32_t>(used.size()), c.started + 1);
    EXPECT_EQ(threads.Started(), c.started);
  }
}

// Holds each share until `count` of them have arrived (or a long while has
// passed): they all arrive only if they run at the same time.
class Meeting {
 public:
  explicit Meeting(int32_t count) : count_(count) {}
  bool Arrive() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    all_.notify_all();
    return all_.wait_for(lock, std::chrono::seconds(20), [this] { return arrived_ >= count_; });
  }

 private:
  const int32_t count_;
  int32_t arrived_ = 0;
  std::mutex mutex_;
  std::condition_variable all_;
};

TEST(PaintThreads, RunsSharesAtOnceOnThreadsOfTheirOwnKeptForTheNextJob) {
  PaintThreads threads(3);
  std::set<std::thread::id> first;
  for (int job = 0; job < 3; ++job) {
    SCOPED_TRACE(job);
    Meeting meeting(4);
    Shares shares(4);
    std::vector<char> met(4, 0);
    threads.Run(4, [&](int32_t index) {
      met[static_cast<size_t>(index)] = meeting.Arrive() ? 1 : 0;
      shares(index);
    });
    EXPECT_EQ(met, std::vector<char>(4, 1));
    const std::set<std::thread::id> used(shares.threads.begin(), shares.threads.end());
    EXPECT_EQ(used.size(), 4u);
    if (job == 0) first = used;
    EXPECT_EQ(used, first);  // the same workers every time
    EXPECT_EQ(threads.Started(), 3);
  }
}

TEST(PaintThreads, RaisesAShareExceptionToTheCallerOnceEveryOtherShareIsDone) {
  struct Case {
    const char* what;
    std::vector<int32_t> throwing;
  } cases[] = {
      {"the caller's share", {0}},
      {"a worker's share", {2}},
      {"two shares", {1, 3}},
      {"every share", {0, 1, 2, 3}},
  };
  PaintThreads threads(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<int> done{0};
    auto job = [&](int32_t index) {
      // Slow enough that the other shares are still running when one throws.
      std::this_thread::sleep_for(std::chrono::milliseconds(index == 0 ? 0 : 20));
      if (std::find(c.throwing.begin(), c.throwing.end(), index) != c.throwing.end()) {
        throw std::runtime_error("share " + std::to_string(index));
      }
      ++done;
    };
    try {
      threads.Run(4, job);
      ADD_FAILURE() << "nothing was raised";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_TRUE(std::any_of(c.throwing.begin(), c.throwing.end(), [&](int32_t index) {
        return message == "share " + std::to_string(index);
      })) << message;
    }
    EXPECT_EQ(done.load(), 4 - static_cast<int>(c.throwing.size()));
    // And the pool runs the next job whole.
    Shares shares(4);
    threads.Run(4, [&shares](int32_t index) { shares(index); });
    EXPECT_TRUE(shares.EachOnce());
  }
}

TEST(PaintThreads, CallersRunningJobsAtOnceEachHaveEveryShareOfTheirsRunOnce) {
  // Fewer workers than the callers' shares: a caller whose job no worker
  // reaches runs it alone.
  PaintThreads threads(2);
  constexpr int kCallers = 3, kJobs = 100;
  std::vector<int> whole(kCallers, 0);
  std::vector<std::thread> callers;
  for (int caller = 0; caller < kCallers; ++caller) {
    callers.emplace_back([&threads, &whole, caller] {
      for (int job = 0; job < kJobs; ++job) {
        Shares shares(4);
        threads.Run(4, [&shares](int32_t index) { shares(index); });
        whole[static_cast<size_t>(caller)] += shares.EachOnce() ? 1 : 0;
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(whole, std::vector<int>(kCallers, kJobs));
}

TEST(PaintThreads, AShareMayRunAJobOfItsOwn) {
  for (const int32_t workers : {1, 3}) {
    SCOPED_TRACE(workers);
    PaintThreads threads(workers);
    std::vector<Shares> inner(3, Shares(3));
    threads.Run(3, [&](int32_t outer) {
      Shares& own = inner[static_cast<size_t>(outer)];
      threads.Run(3, [&own](int32_t index) { own(index); });
    });
    for (const Shares& shares : inner) EXPECT_TRUE(shares.EachOnce());
  }
}

}  // namespace
}  // namespace facetwell
