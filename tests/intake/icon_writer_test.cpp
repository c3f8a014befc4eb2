// The drop's icon-file writers: each write handed over is made, and its outcome (written,
// refused, or what it threw) comes back to the one who waits for it, with or without workers.
#include "intake/icon_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/fakes.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// Real files; a write to a path ending in "refused" fails and one ending in "throws" throws.
class ChoosyFiles : public ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    bool write_all(const std::string& p, std::string_view bytes) override {
        if (p.size() >= 6 && p.compare(p.size() - 6, 6, "throws") == 0) throw std::runtime_error("disk gone");
        if (p.size() >= 7 && p.compare(p.size() - 7, 7, "refused") == 0) return false;
        return inner_.write_all(p, bytes);
    }
};

TEST(IconWriter, EveryWriteIsMadeAndItsOutcomeGivenToTheOneWhoWaits) {
    for (int workers : {0, 2}) {
        SCOPED_TRACE(workers);
        TempFolder folder;
        PosixFiles posix;
        ChoosyFiles files(posix);
        const std::string dir = folder.native() + "\\";
        IconWriter writer(files, workers);
        std::vector<IconWriter::Ticket> tickets;
        for (int i = 0; i < 40; ++i)
            tickets.push_back(writer.write(dir + std::to_string(i) + ".ico", std::string(100 + i, 'x')));
        const IconWriter::Ticket refused = writer.write(dir + "refused", "x");
        const IconWriter::Ticket throws = writer.write(dir + "throws", "x");
        writer.keep_up(4, 1);
        for (int i = 0; i < 40; ++i) {
            const IconWriter::Result result = writer.wait(tickets[i]);
            EXPECT_TRUE(result.written && !result.failure) << i;
            EXPECT_EQ(posix.read_all(dir + std::to_string(i) + ".ico").value_or("").size(), 100u + i);
        }
        EXPECT_FALSE(writer.wait(refused).written);
        const IconWriter::Result failed = writer.wait(throws);
        EXPECT_FALSE(failed.written);
        ASSERT_TRUE(failed.failure);
        EXPECT_THROW(std::rethrow_exception(failed.failure), std::runtime_error);
        EXPECT_FALSE(writer.wait(tickets[0]).written) << "a result is given once";
        EXPECT_FALSE(writer.wait(0).written);
    }
}

TEST(IconWriter, WritesNotWaitedForAreMadeBeforeTheWriterEnds) {
    TempFolder folder;
    PosixFiles files;
    const std::string dir = folder.native() + "\\";
    {
        IconWriter writer(files, 2);
        for (int i = 0; i < 30; ++i)
            writer.write(dir + std::to_string(i) + ".ico", "icon");
    }
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(files.read_all(dir + std::to_string(i) + ".ico").value_or(""), "icon") << i;
}

} // namespace
