#pragma once
// Real files that record what adding does with them, in order: every look at a file (exists,
// is it a folder, reading it) and every write, with the bytes written to category files.
// Writes of icon files can be refused, as on a full disk. Icon files may be written from the
// drop's worker threads: the record is kept under a lock.
#include <mutex>
#include <string>
#include <vector>

#include "support/fakes.h"

namespace korvane::testing {

class RecordingFiles : public ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;

    struct Call {
        bool write = false; // else a look
        std::string path;
        std::string bytes; // written to an ".ini" file
    };
    mutable std::vector<Call> calls; // read once the drop is over
    mutable std::mutex record_lock;
    bool refuse_icon_files = false;

    bool exists(const std::string& p) const override {
        record({false, p, {}});
        return inner_.exists(p);
    }
    bool is_directory(const std::string& p) const override {
        record({false, p, {}});
        return inner_.is_directory(p);
    }
    std::optional<std::string> read_all(const std::string& p, std::uint64_t max) const override {
        record({false, p, {}});
        return inner_.read_all(p, max);
    }
    bool write_all(const std::string& p, std::string_view bytes) override {
        record({true, p, ends_with(p, ".ini") ? std::string(bytes) : std::string()});
        if (refuse_icon_files && is_icon_file(p)) return false;
        return inner_.write_all(p, bytes);
    }

    void record(Call call) const {
        std::lock_guard<std::mutex> lock(record_lock);
        calls.push_back(std::move(call));
    }

    static bool ends_with(const std::string& p, const std::string& end) {
        return p.size() >= end.size() && p.compare(p.size() - end.size(), end.size(), end) == 0;
    }
    static bool is_icon_file(const std::string& p) {
        return ends_with(p, ".ico") || ends_with(p, ".png") || ends_with(p, ".bmp");
    }
};

} // namespace korvane::testing
