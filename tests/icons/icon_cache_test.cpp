/*
 * Tests IconCache over a real temporary folder. Names are learned by preload or by a first lookup
 * that succeeds. Bytes are read on demand by a bare, case-folded name. Pictures are decoded once
 * per size through a loader and stay only while something holds them or while they are among the
 * latest ones kept. CountingFiles wraps the real files to count whole-file reads, and
 * FakeImageLoader counts decodes, so each test can tell which calls went to disk and which were
 * served from memory.
 */
#include "icons/icon_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fakes.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// Real files that count the reads of whole files.
class CountingFiles : public ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    // The count goes up before forwarding, so every call counts, whatever the forwarded read
    // returns.
    std::optional<std::string> read_all(const std::string& p, std::uint64_t max) const override {
        ++reads;
        return ForwardingFiles::read_all(p, max);
    }
    // Mutable because read_all is const; tests compare it before and after a call to see whether
    // the cache went to the disk.
    mutable int reads = 0;
};

// A cache over the data folder of a temporary folder; the loader takes bytes starting with "IMG"
// for a picture and anything else for a damaged file.
struct IconCacheTest : ::testing::Test {
    TempFolder folder;
    PosixFiles posix;
    CountingFiles files{posix};
    FakeImageLoader loader;
    // The cache root is the data subfolder with a trailing backslash, and write() puts files in
    // that same subfolder, so the relative names used in tests are the names the cache knows.
    IconCache cache{files, folder.native() + "\\data\\"};

    void write(const std::string& relative, const std::string& bytes) {
        folder.write("data/" + relative, bytes);
    }
    std::shared_ptr<Image> picture(const std::string& name, int size = 64) {
        return cache.picture(name, size, loader);
    }
    static std::string bytes_of(const std::shared_ptr<Image>& image) {
        // Shows a decoded picture as the bytes it was made from, or "(none)" for a null pointer,
        // so that expectations read as text.
        return image ? static_cast<const FakeImage&>(*image).bytes : "(none)";
    }
};

TEST_F(IconCacheTest, PreloadLearnsIconsThenPngFilesOfEveryFolderWithoutReadingThem) {
    write("b.ico", "IMG b");
    write("A.PNG", "IMG a");
    write("sub/C.Ico", "IMG c");
    write("sub/deeper/d.png", "IMG d");
    write(".hidden/e.ico", "IMG e");
    write("f.bmp", "IMG f");
    write("x.ico", "IMG x from the data folder");
    write("zz/x.ico", "IMG x from a subfolder");
    int folders_done = 0;
    cache.preload([&] { ++folders_done; });

    // f.bmp is missing because preload learns only .ico and .png names. .hidden is skipped, and
    // the second x.ico is dropped because its name is already known.
    EXPECT_EQ(cache.names(), (std::vector<std::string>{"b.ico", "c.ico", "x.ico", "a.png", "d.png"}))
        << "lower case, icons first; in each kind depth first in name order";
    EXPECT_EQ(files.reads, 0) << "only names are learned";
    EXPECT_EQ(folders_done, 3) << "after each subfolder searched: sub, sub\\deeper and zz";
    EXPECT_EQ(cache.bytes("D.PNG"), "IMG d") << "found by its bare name, without regard to case";
    EXPECT_EQ(cache.bytes("x.ico"), "IMG x from the data folder") << "a name found twice keeps the first";
    EXPECT_EQ(cache.bytes("e.ico"), "") << "folders starting with a dot are not searched";
}

TEST_F(IconCacheTest, APlainNameNotLearnedIsLookedForInTheDataFolderOnly) {
    folder.write("secret.ico", "IMG outside");
    write("sub/inner.ico", "IMG inner");
    write("late.bmp", "IMG late");
    // Names that carry a path part, whether it goes up or down, are not followed, and an empty
    // name finds nothing; a bare name is looked for only in the data folder itself.
    for (const char* name : {"..\\secret.ico", "../secret.ico", "sub\\inner.ico", "missing.ico", ""})
        EXPECT_EQ(cache.bytes(name), "") << name;
    EXPECT_TRUE(cache.names().empty()) << "nothing learned from names that found nothing";

    EXPECT_EQ(cache.bytes("late.bmp"), "IMG late");
    EXPECT_EQ(cache.names(), std::vector<std::string>{"late.bmp"}) << "learned once found";
    cache.add(folder.native() + "\\data\\sub\\", "late.bmp");
    EXPECT_EQ(cache.bytes("LATE.BMP"), "IMG late") << "a name learned before keeps its first file";
}

TEST_F(IconCacheTest, APictureIsDecodedOncePerSizeAndTheFileIsReadAgainForAnotherSize) {
    write("x.ico", "IMG first");
    cache.preload(nullptr);
    // decoded() reports only what is in memory. nullopt means never decoded, while a held null
    // pointer, as for the damaged file below, means decoded and found to hold no picture.
    EXPECT_EQ(cache.decoded("x.ico", 32), std::nullopt) << "nothing decoded before it is asked for";

    auto at_32 = picture("X.ICO", 32);
    ASSERT_NE(at_32, nullptr);
    EXPECT_EQ(picture("x.ico", 32), at_32) << "shared";
    EXPECT_EQ(cache.decoded("x.Ico", 32), at_32);
    EXPECT_EQ(loader.loads, 1);
    EXPECT_EQ(files.reads, 1);

    // The file is rewritten between the two sizes: the request at 48 must read the new bytes from
    // disk, while the picture at 32 is still served from memory with the old ones.
    write("x.ico", "IMG second");
    auto at_48 = picture("x.ico", 48);
    EXPECT_EQ(loader.loads, 2);
    EXPECT_EQ(files.reads, 2) << "the bytes are not kept";
    EXPECT_EQ(bytes_of(at_48), "IMG second");
    EXPECT_EQ(bytes_of(picture("x.ico", 32)), "IMG first") << "the picture at 32 stays as decoded";
    EXPECT_EQ(cache.decoded("x.ico", 20), std::nullopt) << "another size is not at hand";
}

TEST_F(IconCacheTest, MissingEmptyAndDamagedFilesGiveNoPicture) {
    EXPECT_EQ(picture("later.ico"), nullptr);
    write("later.ico", "IMG later");
    EXPECT_EQ(bytes_of(picture("later.ico")), "IMG later") << "a file that came later is found";

    write("empty.ico", "");
    EXPECT_EQ(picture("empty.ico"), nullptr);
    // An empty file is not remembered as damaged, so real bytes written later are picked up by the
    // next request.
    EXPECT_EQ(cache.decoded("empty.ico", 64), std::nullopt) << "an empty file may be written yet";
    write("empty.ico", "IMG written");
    EXPECT_EQ(bytes_of(picture("empty.ico")), "IMG written");

    // 9 MiB of content after the IMG mark is rejected by its size before the loader sees it, and
    // so is a folder whose name looks like an icon file.
    write("huge.ico", "IMG" + std::string(9u << 20, 'x'));
    write("folder.ico/inside.png", "IMG inside");
    const int loads = loader.loads;
    EXPECT_EQ(picture("huge.ico"), nullptr);
    EXPECT_EQ(cache.bytes("huge.ico"), "") << "far too large to be an icon";
    EXPECT_EQ(picture("folder.ico"), nullptr);
    EXPECT_EQ(loader.loads, loads) << "nothing unreadable is handed to the decoder";

    write("damaged.ico", "not a picture");
    EXPECT_EQ(picture("damaged.ico"), nullptr);
    // After one failed decode, the file is remembered as holding no picture, so later requests
    // return null with neither a read nor a decode.
    const int reads = files.reads;
    EXPECT_EQ(picture("damaged.ico"), nullptr);
    EXPECT_EQ(cache.decoded("damaged.ico", 64), std::shared_ptr<Image>()) << "known to hold no picture";
    EXPECT_EQ(files.reads, reads) << "a damaged file is not read again";
    EXPECT_EQ(loader.loads, loads + 1);
}

TEST_F(IconCacheTest, PicturesNoItemHoldsAreLetGoButTheLatestLeftStay) {
    // kept_recent_pictures bounds how many unheld pictures keep_recent leaves in memory; the test
    // decodes two more than that.
    const std::size_t kept = IconCache::kept_recent_pictures;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kept + 2; ++i) {
        names.push_back("p" + std::to_string(i) + ".png");
        write(names.back(), "IMG" + std::to_string(i));
    }
    write("held.png", "IMG held");
    auto held = picture("held.png");

    std::vector<std::shared_ptr<Image>> left;
    left.push_back(held);
    for (const std::string& name : names)
        left.push_back(picture(name));
    left.push_back(nullptr); // an item whose file held no picture
    // keep_recent takes the pictures in the order the items show them, and a null entry must be
    // accepted. Once the list is cleared, only held still has a reference, so what stays beyond it
    // is decided by the cache's recent list: p0 and p1 go, and the rest stay.
    cache.keep_recent(left);
    left.clear();

    EXPECT_EQ(cache.decoded(names[0], 64), std::nullopt) << "the oldest beyond the kept number are let go";
    EXPECT_EQ(cache.decoded(names[1], 64), std::nullopt);
    EXPECT_NE(cache.decoded(names[2], 64), std::nullopt);
    EXPECT_NE(cache.decoded(names.back(), 64), std::nullopt);
    EXPECT_EQ(cache.decoded("held.png", 64), held) << "a picture an item still shows stays";

    const int loads = loader.loads;
    EXPECT_EQ(bytes_of(picture(names[0])), "IMG0") << "a picture let go is decoded again";
    EXPECT_EQ(loader.loads, loads + 1);

    write("alone.png", "IMG alone");
    auto alone = picture("alone.png");
    ASSERT_NE(alone, nullptr);
    // alone was never passed to keep_recent, so resetting its only holder lets the picture go at
    // once.
    alone.reset();
    EXPECT_EQ(cache.decoded("alone.png", 64), std::nullopt) << "let go with its last holder";
}

} // namespace
