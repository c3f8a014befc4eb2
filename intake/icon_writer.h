#pragma once
// The icon files of a drop, written by worker threads while the next dropped files are read.
// A write mostly waits for the disk (every file is flushed before it is moved into place), and
// writes waiting side by side take hardly longer than one. The user-interface thread hands
// each icon file over with its bytes, and waits for it before the category file names its item.
// The workers touch nothing but the files they are given.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace korvane {

class IconWriter {
  public:
    using Ticket = std::uint64_t; // 0 is no write
    struct Result {
        bool written = false;
        std::exception_ptr failure; // what the write threw
    };

    // With no workers every write is made at once, on the caller's thread. files must take
    // writes from several threads at once (the real ones do: each write has its own
    // temporary file).
    IconWriter(Files& files, int workers);
    // Makes the writes handed over and not yet made.
    ~IconWriter();
    IconWriter(const IconWriter&) = delete;
    IconWriter& operator=(const IconWriter&) = delete;

    Ticket write(std::string path, std::string bytes);
    // Waits for the ticket's write; a ticket's result is given once (0 or a ticket given
    // before: not written).
    Result wait(Ticket ticket);
    // When more than `most` writes are queued or being made, waits until no more than `fewer`
    // are: the caller, reading files faster than they are written, stays ahead of the workers
    // by a bounded number of files (so that waiting for a batch's icon files takes no longer
    // than that many writes), and waits seldom (every wait costs a thread switch).
    void keep_up(std::size_t most, std::size_t fewer);

  private:
    struct Job {
        Ticket ticket;
        std::string path;
        std::string bytes;
    };
    Result run(const Job& job);
    void work();

    Files& files_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Job> queue_;
    std::set<Ticket> in_hand_; // being written
    std::map<Ticket, Result> results_;
    Ticket next_ = 1;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace korvane
