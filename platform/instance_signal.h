#pragma once
// A second start of the launcher for the same data folder asks the running one to come out
// instead of starting twice. Instances are told apart by a key made from the data folder.
#include <cstdint>

namespace korvane {

class InstanceSignal {
  public:
    virtual ~InstanceSignal() = default;
    // From now on a call for `key` reaches this process as MainWindowEvents::on_called_again.
    virtual void answer_calls(std::uint32_t key) = 0;
    // Asks the running launcher that answers `key` to come out; false when none was found.
    virtual bool call_running_instance(std::uint32_t key) = 0;
};

} // namespace korvane
