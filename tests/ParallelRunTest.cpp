#include "cli/run/ParallelRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <pthread.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct RunOutcome {
    std::vector<PortResult> results;
    std::vector<QString> finished; // in the order finished was called
};

RunOutcome RunThreeJobs()
{
    std::vector<std::function<PortResult()>> jobs;
    for (const char* port : {"COM1", "COM2", "COM3"})
        jobs.push_back([port] {
            PortResult result;
            result.port = QString::fromLatin1(port);
            return result;
        });
    RunOutcome outcome;
    outcome.results
        = RunAtOnce(jobs, [&outcome](const PortResult& result) { outcome.finished.push_back(result.port); });
    return outcome;
}

void ExpectEveryJobDone(const RunOutcome& outcome)
{
    ASSERT_EQ(outcome.results.size(), 3u);
    EXPECT_EQ(outcome.results[0].port, "COM1");
    EXPECT_EQ(outcome.results[1].port, "COM2");
    EXPECT_EQ(outcome.results[2].port, "COM3");
    EXPECT_EQ(outcome.finished.size(), 3u);
}

// While it lives, every thread started in the process asks for a stack larger than any
// process can address, so that the system gives no new thread, however freely it lends memory.
class NoNewThreads {
public:
    NoNewThreads()
    {
        pthread_getattr_default_np(&m_before);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t{1} << 47); // 128 TiB, a process's whole address space
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~NoNewThreads()
    {
        pthread_setattr_default_np(&m_before);
        pthread_attr_destroy(&m_before);
    }
    NoNewThreads(const NoNewThreads&) = delete;
    NoNewThreads& operator=(const NoNewThreads&) = delete;

private:
    pthread_attr_t m_before;
};

} // namespace

TEST(ParallelRunTest, HandsBackEveryResultInTheOrderOfTheJobs)
{
    ExpectEveryJobDone(RunThreeJobs());
}

TEST(ParallelRunTest, RunsTheJobsItCannotGiveAThreadOnTheCallingThread)
{
    // The run goes on a thread started beforehand, so that a run that waits for ever fails
    // the test instead of holding it up.
    std::packaged_task<RunOutcome()> task(RunThreeJobs);
    std::future<RunOutcome> outcome = task.get_future();
    std::promise<void> threadsRefused;
    std::thread runner([&task, refused = threadsRefused.get_future()] {
        refused.wait();
        task();
    });
    {
        const NoNewThreads noNewThreads;
        threadsRefused.set_value();
        if (outcome.wait_for(30s) != std::future_status::ready) {
            runner.detach(); // it waits for ever, on its own stack
            FAIL() << "the run waits for jobs that never started";
        }
    }
    runner.join();
    ExpectEveryJobDone(outcome.get());
}
