#include "core/image/jpeg.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

// libjpeg reports a fatal error by calling error_exit, which by default prints and calls
// exit(). Here error_exit jumps back with longjmp to the function that armed the jump. That
// function and the libjpeg frames in between hold no object with a destructor, and it reads
// none of its own locals after the jump, so the jump skips nothing C++ cares about. The
// objects that outlive the jump (the libjpeg structs, the pixel array, the output buffer)
// belong to the caller, which always destroys them.

namespace korvane::image {
namespace {

// A normal progressive file has about ten scans; thousands of tiny scans only make the
// decoder spin (a known way to stall libjpeg with a few kilobytes).
constexpr int max_progressive_scans = 500;

// Every scan of a file with several scans walks all the blocks (8x8 samples) of its
// components, however little data it holds: a few kilobytes of scans that skip whole runs of
// blocks can make the decoder walk a large picture hundreds of times. A progressive file
// usually passes over each component about five times; the scans of one file may visit at
// most as many blocks as 32 passes over all its components, and never more than 2^23 blocks
// (a few tenths of a second of libjpeg's work). The usual scans of the largest picture the
// decoder's memory allows (64 Mi pixels with halved colour resolution) visit 8 million.
constexpr std::uint64_t passes_over_the_picture = 32;
constexpr std::uint64_t max_block_visits = std::uint64_t{1} << 23;

// libjpeg's own memory, for the coefficients that a file of several scans keeps for the whole
// picture until its last scan: 2 bytes a sample, 192 MiB for the largest picture with the
// usual halved colour resolution (4:2:0), plus the decoder's tables. A file that needs more
// (full colour resolution at the largest sizes) is refused rather than costing as much
// again as the picture itself.
constexpr long max_decoder_memory = 200L << 20;

struct ErrorTrap {
    jpeg_error_mgr manager; // first: libjpeg sees only this part
    std::jmp_buf jump;
};

[[noreturn]] void jump_out(j_common_ptr codec) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(codec->err)->jump, 1);
}

// Warnings that leave the picture as its file describes it: bytes between two segments that
// belong to neither (some writers pad), and header fields libjpeg does not know.
bool harmless_warning(int code) {
    return code == JWRN_EXTRANEOUS_DATA || code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM ||
           code == JWRN_BOGUS_ICC;
}

// Warnings are not printed. Every other warning is damage that libjpeg would paper over: data
// that ends early, before the end marker or in the middle of a scan, it pads with grey; a
// bad code or restart marker, or scans out of order, it skips. The launcher refuses such a
// file instead of showing a picture that is partly made up.
void on_message(j_common_ptr codec, int level) {
    if (level >= 0) return; // trace messages
    ++codec->err->num_warnings;
    if (!harmless_warning(codec->err->msg_code)) jump_out(codec);
}

// The blocks one scan walks: those of each component it holds.
std::uint64_t blocks_of_scan(const jpeg_decompress_struct& codec) {
    std::uint64_t blocks = 0;
    for (int i = 0; i < codec.comps_in_scan; ++i)
        blocks +=
            std::uint64_t{codec.cur_comp_info[i]->width_in_blocks} * codec.cur_comp_info[i]->height_in_blocks;
    return blocks;
}

std::uint64_t blocks_of_picture(const jpeg_decompress_struct& codec) {
    std::uint64_t blocks = 0;
    for (int i = 0; i < codec.num_components; ++i)
        blocks += std::uint64_t{codec.comp_info[i].width_in_blocks} * codec.comp_info[i].height_in_blocks;
    return blocks;
}

// The bytes of a scan's coded data at the start of data: up to the first marker other than a
// restart marker. Each 0xFF in the data is followed by a stuffed 0x00.
std::size_t coded_data_size(const JOCTET* data, std::size_t size) {
    std::size_t i = 0;
    while (i + 1 < size) {
        if (data[i] == 0xFF && data[i + 1] != 0x00 && (data[i + 1] < 0xD0 || data[i + 1] > 0xD7)) return i;
        i += data[i] == 0xFF ? 2 : 1;
    }
    return size;
}

// Whether the first scan's coded data can hold the picture the header claims. Huffman coding
// spends at least one bit on every block of a scan: a sequential scan a code for the DC
// difference and one for the end of the block (or a coefficient), the first scan of a
// progressive file (DC, as libjpeg insists on) a code for the DC difference. libjpeg pads a
// scan that runs out of data and warns, which refuses the file anyway; this check refuses it
// before the decoder allocates and walks the claimed picture.
bool first_scan_can_hold_picture(const jpeg_decompress_struct& codec) {
    const std::uint64_t data_bits =
        std::uint64_t{coded_data_size(codec.src->next_input_byte, codec.src->bytes_in_buffer)} * 8;
    return blocks_of_scan(codec) <= data_bits;
}

// Counts each scan as it starts, before its data is read.
struct ScanBudget {
    jpeg_progress_mgr manager; // first: libjpeg sees only this part
    int counted_scan = 0;
    std::uint64_t blocks_left = 0;
};

void on_progress(j_common_ptr common) {
    if (!common->is_decompressor) return;
    const auto& codec = *reinterpret_cast<j_decompress_ptr>(common);
    auto& budget = *reinterpret_cast<ScanBudget*>(codec.progress);
    if (codec.input_scan_number == budget.counted_scan) return;
    budget.counted_scan = codec.input_scan_number;
    const std::uint64_t blocks = blocks_of_scan(codec);
    if (codec.input_scan_number > max_progressive_scans || blocks > budget.blocks_left) jump_out(common);
    budget.blocks_left -= blocks;
}

jpeg_error_mgr* install_trap(ErrorTrap& trap) {
    jpeg_error_mgr* manager = jpeg_std_error(&trap.manager);
    manager->error_exit = jump_out;
    manager->emit_message = on_message;
    manager->output_message = [](j_common_ptr) {};
    return manager;
}

bool little_endian() {
    const std::uint32_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// With libjpeg-turbo's extended colour spaces the decoder writes B, G, R, 0xFF straight into
// the pixel array, which on a little-endian machine are 0xAARRGGBB words.
bool direct_bgra_output() {
#ifdef JCS_ALPHA_EXTENSIONS
    return little_endian();
#else
    return false;
#endif
}

void choose_output(jpeg_decompress_struct& codec) {
    switch (codec.jpeg_color_space) {
    case JCS_GRAYSCALE:
        codec.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        codec.out_color_space = JCS_CMYK;
        break;
    default:
#ifdef JCS_ALPHA_EXTENSIONS
        if (direct_bgra_output()) {
            codec.out_color_space = JCS_EXT_BGRA;
            break;
        }
#endif
        codec.out_color_space = JCS_RGB;
    }
}

bool output_matches(const jpeg_decompress_struct& codec) {
    switch (codec.out_color_space) {
    case JCS_GRAYSCALE:
        return codec.output_components == 1;
    case JCS_CMYK:
        return codec.output_components == 4;
    case JCS_RGB:
        return codec.output_components == 3;
    default:
        return codec.output_components == 4;
    }
}

// Photoshop writes CMYK inverted (0 = full ink) and marks it with its Adobe segment.
std::uint32_t from_cmyk(unsigned c, unsigned m, unsigned y, unsigned k, bool inverted) {
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return make_argb(c * k / 255, m * k / 255, y * k / 255);
}

void convert_row(const jpeg_decompress_struct& codec, const JSAMPLE* in, std::uint32_t* out) {
    const int width = static_cast<int>(codec.output_width);
    switch (codec.out_color_space) {
    case JCS_GRAYSCALE:
        for (int x = 0; x < width; ++x)
            out[x] = make_argb(in[x], in[x], in[x]);
        break;
    case JCS_CMYK:
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = from_cmyk(in[0], in[1], in[2], in[3], codec.saw_Adobe_marker);
        break;
    default:
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = make_argb(in[0], in[1], in[2]);
    }
}

// Reads every row into picture. Armed with setjmp: see the note at the top of the file.
// Everything that can refuse the file cheaply comes before libjpeg allocates for the picture
// (jpeg_start_decompress) and before the pixel array is made.
bool run_decompressor(jpeg_decompress_struct& codec, ScanBudget& budget, std::string_view bytes,
                      std::int64_t max_pixels, Pixels& picture) {
    if (setjmp(reinterpret_cast<ErrorTrap*>(codec.err)->jump) != 0) return false;
    jpeg_create_decompress(&codec);
    codec.progress = &budget.manager; // after creation, which clears the struct
    codec.mem->max_memory_to_use = max_decoder_memory;
    jpeg_mem_src(&codec, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&codec, TRUE) != JPEG_HEADER_OK) return false;
    if (!dimensions_acceptable(codec.image_width, codec.image_height, max_pixels)) return false;
    // Arithmetic coding can describe any number of empty blocks in a few bytes, so nothing
    // before decoding tells a lying header from a real one; the common writers never use it.
    if (codec.arith_code) return false;
    if (!first_scan_can_hold_picture(codec)) return false;
    budget.blocks_left = std::min(max_block_visits, passes_over_the_picture * blocks_of_picture(codec));
    // Smoothing guesses the coefficients a progressive file never sent, at a cost for every
    // block; a whole file sends them all, so it only slows down files that stop early.
    codec.do_block_smoothing = FALSE;
    choose_output(codec);
    jpeg_start_decompress(&codec);
    if (!output_matches(codec) || !dimensions_acceptable(codec.output_width, codec.output_height, max_pixels))
        return false;

    picture.width = static_cast<int>(codec.output_width);
    picture.height = static_cast<int>(codec.output_height);
    picture.argb.resize(static_cast<std::size_t>(picture.width) * picture.height); // may throw bad_alloc

    const bool direct = codec.out_color_space != JCS_RGB && codec.out_color_space != JCS_GRAYSCALE &&
                        codec.out_color_space != JCS_CMYK;
    JSAMPARRAY buffer = direct
                            ? nullptr
                            : (*codec.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&codec), JPOOL_IMAGE,
                                                         codec.output_width * codec.output_components, 1);
    while (codec.output_scanline < codec.output_height) {
        std::uint32_t* out =
            picture.argb.data() + static_cast<std::size_t>(codec.output_scanline) * picture.width;
        JSAMPROW row = direct ? reinterpret_cast<JSAMPROW>(out) : buffer[0];
        if (jpeg_read_scanlines(&codec, &row, 1) != 1) return false;
        if (!direct) convert_row(codec, row, out);
    }
    // jpeg_finish_decompress is left out on purpose: every row is in, and a file that only
    // lacks its end marker is still a whole picture. jpeg_destroy_decompress frees the rest.
    return true;
}

bool run_compressor(jpeg_compress_struct& codec, const Pixels& picture, int quality, unsigned char** out,
                    unsigned long* out_size) {
    if (setjmp(reinterpret_cast<ErrorTrap*>(codec.err)->jump) != 0) return false;
    jpeg_create_compress(&codec);
    jpeg_mem_dest(&codec, out, out_size);
    codec.image_width = static_cast<JDIMENSION>(picture.width);
    codec.image_height = static_cast<JDIMENSION>(picture.height);
    codec.input_components = 3;
    codec.in_color_space = JCS_RGB;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    jpeg_start_compress(&codec, TRUE);
    JSAMPARRAY buffer = (*codec.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&codec), JPOOL_IMAGE,
                                                   codec.image_width * 3, 1);
    while (codec.next_scanline < codec.image_height) {
        const std::uint32_t* in =
            picture.argb.data() + static_cast<std::size_t>(codec.next_scanline) * picture.width;
        for (int x = 0; x < picture.width; ++x) {
            buffer[0][3 * x] = static_cast<JSAMPLE>(red_of(in[x]));
            buffer[0][3 * x + 1] = static_cast<JSAMPLE>(green_of(in[x]));
            buffer[0][3 * x + 2] = static_cast<JSAMPLE>(blue_of(in[x]));
        }
        jpeg_write_scanlines(&codec, buffer, 1);
    }
    jpeg_finish_compress(&codec);
    return true;
}

} // namespace

std::optional<Pixels> decode_jpeg(std::string_view file_bytes, std::int64_t max_pixels) {
    if (file_bytes.empty() || file_bytes.size() > ULONG_MAX) return std::nullopt;
    ErrorTrap trap;
    jpeg_decompress_struct codec;
    std::memset(&codec, 0, sizeof codec); // so that destroying is safe whenever creation failed
    codec.err = install_trap(trap);
    ScanBudget budget{};
    budget.manager.progress_monitor = on_progress;

    Pixels picture;
    bool decoded = false;
    try {
        decoded = run_decompressor(codec, budget, file_bytes, max_pixels, picture);
    } catch (const std::bad_alloc&) {
        decoded = false;
    }
    jpeg_destroy_decompress(&codec);
    if (!decoded) return std::nullopt;
    return picture;
}

std::string encode_jpeg(const Pixels& picture, int quality) {
    if (!dimensions_acceptable(picture.width, picture.height) ||
        picture.argb.size() < static_cast<std::size_t>(picture.width) * picture.height)
        return {};
    ErrorTrap trap;
    jpeg_compress_struct codec;
    std::memset(&codec, 0, sizeof codec);
    codec.err = install_trap(trap);
    unsigned char* buffer = nullptr; // allocated by libjpeg with malloc
    unsigned long size = 0;
    const bool encoded = run_compressor(codec, picture, quality, &buffer, &size);
    jpeg_destroy_compress(&codec);
    std::string out;
    if (encoded && buffer) out.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

} // namespace korvane::image
