/*
 * Checks how a chosen picture becomes the program's background. make_background_file turns PNG,
 * BMP or JPEG bytes from any path into a 24-bit uncompressed BMP stored beside the program. It
 * refuses damaged, missing or oversized input without touching the stored file, and a picture
 * whose longer side exceeds max_kept_picture_side is kept reduced in proportion. The set, close
 * and load commands are run through the launcher, with a fake file dialog supplying the choice,
 * and a new launcher checks that the stored file is shown on the next start.
 */
#include "appearance/background.h"

#include "core/image/bmp.h"
#include "core/image/bytes.h"
#include "core/image/jpeg.h"
#include "core/image/picture.h"
#include "core/image/png.h"
#include "support/launcher_fixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// A 30 x 20 picture: red on the left half, blue on the right.
image::Pixels two_colours() {
    // argb starts empty and is filled row by row, so pixel (x, y) sits at index y * 30 + x, the
    // order the decoded result is compared in.
    image::Pixels p{30, 20, {}};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            p.argb.push_back(x < 15 ? image::make_argb(255, 0, 0) : image::make_argb(0, 0, 255));
    return p;
}

struct BackgroundTest : LauncherFixture {
    void SetUp() override { start(); }
    // This is the one stored background file; stored_picture reads it back as an empty string when
    // it is absent, so a removed file never equals a picture.
    std::string picture_path() const { return run_dir() + "\\" + background_file_name; }
    std::string stored_picture() const { return fake.files.read_all(picture_path()).value_or(""); }
    // A picture file outside the program's folder.
    std::string outside(const std::string& name, const std::string& bytes) {
        // Source pictures go in a subfolder of the run folder, apart from the stored file they are
        // turned into.
        fake.files.make_directory(run_dir() + "\\pictures");
        const std::string path = run_dir() + "\\pictures\\" + name;
        fake.files.write_all(path, bytes);
        return path;
    }
};

TEST_F(BackgroundTest, EachPictureFormatBecomesThe24BitFileBesideTheProgram) {
    const image::Pixels picture = two_colours();
    // The fourth entry holds PNG bytes under a .jpg name, so the format has to be taken from the
    // content, not from the extension.
    const std::string kinds[][2] = {{"a.png", image::encode_png(picture)},
                                    {"b.bmp", image::encode_bmp24(picture)},
                                    {"c.jpg", image::encode_jpeg(picture, 95)},
                                    {"d.jpg", image::encode_png(picture)}}; // a PNG by any name
    for (const auto& [name, bytes] : kinds) {
        SCOPED_TRACE(name);
        // Removing the result first keeps the file left by an earlier kind from passing for this
        // one.
        fake.files.remove_file(picture_path());
        ASSERT_TRUE(make_background_file(probe().background_context, outside(name, bytes)));
        const std::string stored = stored_picture();
        ASSERT_EQ(stored.substr(0, 2), "BM");
        // Offsets 28 and 30 are the bit count and compression fields of the BMP info header that
        // follows the 14-byte file header.
        EXPECT_EQ(image::u16_at(stored, 28), 24u) << "bits per pixel";
        EXPECT_EQ(image::u32_at(stored, 30), 0u) << "uncompressed";
        const auto decoded = image::decode_bmp(stored);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, 30);
        EXPECT_EQ(decoded->height, 20);
        // JPEG is lossy, so only its size is checked; the PNG named .jpg is lossless and must
        // match pixel for pixel.
        if (name != "c.jpg") {
            EXPECT_EQ(decoded->argb, picture.argb);
        }
    }
}

TEST_F(BackgroundTest, PicturesThatCannotBeUsedLeaveTheFileBeforeAsItWas) {
    const std::string old = image::encode_bmp24(two_colours());
    // The stored file holds a known picture first, so each refusal can be checked to leave these
    // exact bytes.
    fake.files.write_all(picture_path(), old);
    const std::string jpeg = image::encode_jpeg(two_colours());
    std::string lying_bmp = image::encode_bmp24(two_colours());
    // Bytes 18 and 19 are the low half of the little-endian width field, so the header claims
    // 30,000 columns while the pixel data covers only 30.
    lying_bmp[18] = static_cast<char>(30000 & 0xFF); // 30,000 pixels wide
    lying_bmp[19] = static_cast<char>(30000 >> 8);
    const std::string files[][2] = {
        {"text.png", "just some text"},
        {"empty.jpg", ""},
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
        {"cut.png", image::encode_png(two_colours()).substr(0, 60)},
        {"wide.bmp", lying_bmp},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(make_background_file(probe().background_context, outside(name, bytes)));
        EXPECT_EQ(stored_picture(), old);
    }
    EXPECT_FALSE(make_background_file(probe().background_context, run_dir() + "\\pictures\\missing.png"));

    BackgroundContext small = probe().background_context;
    // The picture is 30 x 20, which is 600 pixels and one over this limit, so the same picture
    // that passes elsewhere is refused here.
    small.max_pixels = 599; // the picture has 600
    EXPECT_FALSE(make_background_file(small, outside("big.png", image::encode_png(two_colours()))));
    EXPECT_EQ(stored_picture(), old);
}

TEST_F(BackgroundTest, APictureLargerThanAWindowCanShowIsStoredReducedToFit) {
    // 8,200 x 40: its longer side is brought down to 4,096, the proportions kept, and its
    // colours survive the reduction.
    image::Pixels wide{8200, 40, {}};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 8200; ++x)
            wide.argb.push_back(x < 4100 ? image::make_argb(255, 0, 0) : image::make_argb(0, 0, 255));
    ASSERT_TRUE(
        make_background_file(probe().background_context, outside("wide.png", image::encode_png(wide))));
    const auto stored = image::decode_bmp(stored_picture());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width, max_kept_picture_side);
    // 40 x 4096 / 8200 is about 19.98, and the expected 19 shows the reduced side is rounded down.
    EXPECT_EQ(stored->height, 19);
    // The two corners show the left edge is still red and the right edge still blue after the
    // reduction.
    EXPECT_EQ(stored->at(0, 0), image::make_argb(255, 0, 0));
    EXPECT_EQ(stored->at(max_kept_picture_side - 1, 18), image::make_argb(0, 0, 255));
}

TEST_F(BackgroundTest, SettingAPictureShowsItAndAFailureKeepsThePictureBefore) {
    fake.dialogs.files_chosen = {outside("a.png", image::encode_png(two_colours()))};
    // label_color is set to a non-zero value first, so the later check for 0 proves the command
    // changed it.
    probe().colors.label_color = 0x123456;
    app->run_command(Command::set_background_image);
    ASSERT_EQ(fake.dialogs.files_asked.size(), 1u);
    // The dialog opens on the desktop, with the given title and a filter for the three formats.
    EXPECT_EQ(fake.dialogs.files_asked[0].initial_folder, fake.shell.desktop_dir);
    EXPECT_EQ(fake.dialogs.files_asked[0].title, "设置程序背景图");
    EXPECT_EQ(fake.dialogs.files_asked[0].filter, "图片文件(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png");
    ASSERT_TRUE(probe().background.on);
    EXPECT_EQ(probe().background.picture->width(), 30);
    EXPECT_EQ(probe().colors.label_color, 0u) << "labels are black over a picture";
    EXPECT_TRUE(fake.window.visible);
    const auto shown = probe().background.picture;

    // These bytes hold no picture, so the command fails with one message and loads the picture set
    // before.
    fake.dialogs.files_chosen = {outside("bad.jpg", "no picture")};
    app->run_command(Command::set_background_image);
    EXPECT_EQ(messages(), (std::vector<std::string>{"设置背景图失败！"}));
    EXPECT_TRUE(probe().background.on) << "the picture before is loaded again";
    EXPECT_EQ(probe().background.picture->width(), 30);

    // An empty choice is how the dialog reports a cancel; the message count still being one shows
    // that a cancel adds no message.
    fake.dialogs.files_chosen = {""}; // cancelled
    app->run_command(Command::set_background_image);
    EXPECT_TRUE(probe().background.on);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(BackgroundTest, CloseAndLoadSwitchThePictureAndTheNextStartShowsIt) {
    // The stored file is written directly, without the set command, so load_background_image is
    // shown to read whatever file sits beside the program.
    fake.files.write_all(picture_path(), image::encode_bmp24(two_colours()));
    app->run_command(Command::load_background_image);
    ASSERT_TRUE(probe().background.on);
    // Closing only hides the picture; the stored file is kept for a later load.
    app->run_command(Command::close_background_image);
    EXPECT_FALSE(probe().background.on);
    EXPECT_TRUE(fake.files.exists(picture_path())) << "the file stays";
    app->run_command(Command::load_background_image);
    EXPECT_TRUE(probe().background.on);

    // Dropping the launcher and creating a new one acts as a restart, which shows the stored
    // picture without any command.
    app.reset();
    make().on_created();
    EXPECT_TRUE(probe().background.on);
    EXPECT_EQ(probe().background.picture->height(), 20);

    // These bytes start with the BMP signature but hold no picture, so loading turns the
    // background off.
    fake.files.write_all(picture_path(), "BMbroken");
    app->run_command(Command::load_background_image);
    EXPECT_FALSE(probe().background.on) << "a file that holds no picture shows none";
    fake.files.remove_file(picture_path());
    app->run_command(Command::load_background_image);
    EXPECT_FALSE(probe().background.on);
}

} // namespace
