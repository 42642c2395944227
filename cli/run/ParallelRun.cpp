#include "cli/run/ParallelRun.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

std::vector<PortResult> RunAtOnce(const std::vector<std::function<PortResult()>>& jobs,
                                  const std::function<void(const PortResult&)>& finished)
{
    std::vector<PortResult> results(jobs.size());
    std::mutex mutex;
    std::condition_variable ended;
    std::deque<std::size_t> endedJobs;

    // Qt's threads rather than bare ones: a serial port watches its device with socket
    // notifiers, which want the event dispatcher that a QThread brings.
    std::vector<std::unique_ptr<QThread>> threads;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const auto run = [&, i] {
            PortResult result = jobs[i]();
            const std::lock_guard lock(mutex);
            results[i] = std::move(result);
            endedJobs.push_back(i);
            ended.notify_one();
        };
        threads.emplace_back(QThread::create(run));
        threads.back()->start();
        // A thread the system would not give (its limit on threads or on memory was reached)
        // has neither run nor ended: the job runs here instead, later than the rest, so that
        // its port still gets its record and the wait for every result still ends.
        if (!threads.back()->isRunning() && !threads.back()->isFinished())
            run();
    }
    for (std::size_t reported = 0; reported < jobs.size(); ++reported) {
        std::unique_lock lock(mutex);
        ended.wait(lock, [&endedJobs] { return !endedJobs.empty(); });
        const std::size_t i = endedJobs.front();
        endedJobs.pop_front();
        lock.unlock();
        finished(results[i]);
    }
    for (const std::unique_ptr<QThread>& thread : threads)
        thread->wait();
    return results;
}
