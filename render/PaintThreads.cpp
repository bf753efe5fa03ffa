#include "render/PaintThreads.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace facetwell {

// A job being run, on its caller's stack; the workers reach it only through
// `waiting_` and until they have finished the share they took.
struct PaintThreads::Job {
  const std::function<void(int32_t)>& share;
  const int32_t count;
  int32_t next = 0;  // the first share no thread has taken
  int32_t finished = 0;
  std::exception_ptr failure;  // the first one caught
  std::condition_variable done;
};

namespace {

std::exception_ptr RunShare(const std::function<void(int32_t)>& share, int32_t index) {
  try {
    share(index);
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

PaintThreads::PaintThreads(int32_t workers) : most_(std::max(workers, 0)) {}

PaintThreads::~PaintThreads() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

int32_t PaintThreads::Cores() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
    return std::max(CPU_COUNT(&allowed), 1);
  }
#endif
  return std::max(static_cast<int32_t>(std::thread::hardware_concurrency()), 1);
}

PaintThreads& PaintThreads::Shared() {
  static PaintThreads threads(Cores() - 1);
  return threads;
}

int32_t PaintThreads::Started() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int32_t>(workers_.size());
}

void PaintThreads::StartWorkers(int32_t wanted) {
  while (static_cast<int32_t>(workers_.size()) < std::min(wanted, most_)) {
    try {
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      return;  // the workers there are, and the callers, do the shares
    }
  }
}

int32_t PaintThreads::Take(Job& job, std::deque<Job*>& waiting) {
  const int32_t index = job.next++;
  if (job.next == job.count) waiting.erase(std::find(waiting.begin(), waiting.end(), &job));
  return index;
}

// With mutex_ held: the job's caller may return as soon as it sees the last
// share finished, so nothing of the job is touched after.
void PaintThreads::Finish(Job& job, std::exception_ptr failure) {
  if (failure && !job.failure) job.failure = std::move(failure);
  if (++job.finished == job.count) job.done.notify_one();
}

void PaintThreads::Run(int32_t count, const std::function<void(int32_t)>& share) {
  if (count <= 0) return;
  if (count == 1) {
    share(0);
    return;
  }
  Job job{share, count, 0, 0, nullptr, {}};
  std::unique_lock lock(mutex_);
  StartWorkers(count - 1);
  waiting_.push_back(&job);
  const int32_t others = std::min(count - 1, static_cast<int32_t>(workers_.size()));
  for (int32_t n = 0; n < others; ++n) work_.notify_one();
  while (job.next < job.count) {
    const int32_t index = Take(job, waiting_);
    lock.unlock();
    std::exception_ptr failure = RunShare(share, index);
    lock.lock();
    Finish(job, std::move(failure));
  }
  job.done.wait(lock, [&job] { return job.finished == job.count; });
  lock.unlock();
  if (job.failure) std::rethrow_exception(job.failure);
}

void PaintThreads::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and every share taken
    Job& job = *waiting_.front();
    const int32_t index = Take(job, waiting_);
    lock.unlock();
    std::exception_ptr failure = RunShare(job.share, index);
    lock.lock();
    Finish(job, std::move(failure));
  }
}

}  // namespace facetwell
