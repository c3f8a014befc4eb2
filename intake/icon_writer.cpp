/*
 * Runs file writes on a fixed set of worker threads, each write named by a ticket counted from 1.
 * write queues a job under mutex_ and wakes one worker. That worker moves the ticket into
 * in_hand_, writes without holding the lock, then stores the Result in results_ and wakes
 * everything waiting on finished_. wait and keep_up both wait on finished_: wait for one ticket's
 * result, keep_up for the backlog to shrink. With no workers, write runs the job itself.
 */
#include "intake/icon_writer.h"

#include <utility>

namespace korvane {

IconWriter::IconWriter(Files& files, int workers) : files_(files) {
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this] { work(); });
}

IconWriter::~IconWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

IconWriter::Result IconWriter::run(const Job& job) {
    Result result;
    try {
        result.written = files_.write_all(job.path, job.bytes);
    } catch (...) {
        // A throwing write is kept as the ticket's failure instead of escaping a worker thread.
        result.failure = std::current_exception();
    }
    return result;
}

IconWriter::Ticket IconWriter::write(std::string path, std::string bytes) {
    Job job{0, std::move(path), std::move(bytes)};
    if (workers_.empty()) {
        job.ticket = next_++;
        results_[job.ticket] = run(job);
        return job.ticket;
    }
    Ticket ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ticket = job.ticket = next_++;
        queue_.push_back(std::move(job));
    }
    queued_.notify_one();
    return ticket;
}

IconWriter::Result IconWriter::wait(Ticket ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ticket == 0 || ticket >= next_) return {};
    finished_.wait(lock, [&] {
        if (results_.count(ticket)) return true;
        // Given before and taken already: neither queued nor being written.
        for (const Job& job : queue_)
            if (job.ticket == ticket) return false;
        // A ticket that is neither queued, in hand nor holding a result was already collected, so
        // wait gives a default Result.
        return in_hand_.count(ticket) == 0;
    });
    const auto found = results_.find(ticket);
    if (found == results_.end()) return {};
    Result result = std::move(found->second);
    results_.erase(found);
    return result;
}

void IconWriter::keep_up(std::size_t most, std::size_t fewer) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (queue_.size() + in_hand_.size() <= most) return;
    finished_.wait(lock, [&] { return queue_.size() + in_hand_.size() <= fewer; });
}

void IconWriter::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, with every write made
        Job job = std::move(queue_.front());
        queue_.pop_front();
        in_hand_.insert(job.ticket);
        lock.unlock();
        Result result = run(job);
        lock.lock();
        in_hand_.erase(job.ticket);
        results_[job.ticket] = std::move(result);
        finished_.notify_all();
    }
}

} // namespace korvane
