#pragma once
// Work that may take a while (reading and packing the data folder's files) done away from the
// user-interface thread, so the window answers meanwhile.
#include <functional>

namespace korvane {

class Workers {
  public:
    virtual ~Workers() = default;
    // Runs `work` on a thread of its own, then `done` on the user-interface thread. The work
    // gets copies of what it needs and touches no state of the launcher; `done` may. When no
    // thread can be had, both run here, one after the other. A `done` still waiting when the
    // program ends is dropped.
    virtual void run(std::function<void()> work, std::function<void()> done) = 0;
};

// Both at once, on the caller's thread: for tools and benchmarks that have no message loop.
class WorkersInPlace final : public Workers {
  public:
    void run(std::function<void()> work, std::function<void()> done) override {
        if (work) work();
        if (done) done();
    }
};

} // namespace korvane
