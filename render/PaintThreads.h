// Threads that paint one picture together. A job is cut into shares (the
// textured view's shares are stripes of rows, RowShare); the calling thread
// runs share 0 and the pool's workers the others, and the call returns when
// every share is done. The workers are started once, when the first job
// needs them, and wait between jobs; they are stopped when the pool is
// destroyed (the program's pool, Shared(), at exit).
//
// Several threads may run jobs at once (the main window and the browser's
// thumbnails, say): the jobs are not serialised. A caller takes every share
// of its own job that no worker has taken yet, so a job is done even while
// every worker is busy with another, and a share may itself run a job. What
// the shares of one job touch together is theirs to keep apart.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace facetwell {

class PaintThreads {
 public:
  // A pool of at most `workers` threads besides its callers; none is started
  // before a job needs it.
  explicit PaintThreads(int32_t workers);
  // Stops the workers; no job may be running.
  ~PaintThreads();
  PaintThreads(const PaintThreads&) = delete;
  PaintThreads& operator=(const PaintThreads&) = delete;

  // The program's pool: a worker for each of the cores it may run on but one.
  static PaintThreads& Shared();
  // The cores the program may run on: those its affinity allows (a program
  // started on 2 cores of a larger machine paints with 2), at least 1.
  static int32_t Cores();

  // Runs share(0) to share(count - 1), share 0 on the calling thread, and
  // returns when all are done. A job of more shares than the workers and the
  // caller runs its shares as they come free; a worker that cannot be
  // started leaves its shares to the others. A share that throws does not
  // stop the others: once all are done, the first exception caught is
  // raised to the caller. Nothing is run for a count below 1.
  void Run(int32_t count, const std::function<void(int32_t)>& share);

  // The workers started so far.
  [[nodiscard]] int32_t Started() const;

 private:
  struct Job;

  void StartWorkers(int32_t wanted);  // with mutex_ held
  void Work();
  static int32_t Take(Job& job, std::deque<Job*>& waiting);
  static void Finish(Job& job, std::exception_ptr failure);

  const int32_t most_;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::deque<Job*> waiting_;  // jobs with shares no thread has taken, oldest first
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

}  // namespace facetwell
