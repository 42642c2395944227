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
        threads.emplace_back(QThread::create([&, i] {
            PortResult result = jobs[i]();
            const std::lock_guard lock(mutex);
            results[i] = std::move(result);
            endedJobs.push_back(i);
            ended.notify_one();
        }));
        threads.back()->start();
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
