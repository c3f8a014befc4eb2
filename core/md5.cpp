/*
 * Computes MD5 digests. md5_digest feeds each whole 64-byte block of the input to
 * Md5State::process, then pads the leftover bytes into one or two more blocks, and writes the four
 * state words out least-significant byte first. md5_hex turns those 16 bytes into hex text.
 * Md5State holds the four chaining words that each block updates in turn, so blocks must be
 * processed in input order.
 */
#include "core/md5.h"

#include <cstddef>

namespace korvane {

namespace {

// The additive constants: floor(abs(sin(i + 1)) * 2^32), written out so that the digest never
// depends on the run-time library's sine.
constexpr std::uint32_t sine_table[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round.
constexpr int rotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The amounts used run from 4 to 23, so neither shift is ever by 0 or 32 bits.
std::uint32_t rotate_left(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

struct Md5State {
    std::uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;

    // One 64-byte block: 16 little-endian words through four rounds of 16 steps.
    void process(const unsigned char* block) {
        std::uint32_t x[16];
        // Each word is assembled byte by byte, so the result is the same on big- and little-endian
        // hosts.
        for (int i = 0; i < 16; ++i) {
            x[i] = static_cast<std::uint32_t>(block[4 * i]) |
                   static_cast<std::uint32_t>(block[4 * i + 1]) << 8 |
                   static_cast<std::uint32_t>(block[4 * i + 2]) << 16 |
                   static_cast<std::uint32_t>(block[4 * i + 3]) << 24;
        }
        std::uint32_t aa = a, bb = b, cc = c, dd = d;
        for (int step = 0; step < 64; ++step) {
            int round = step / 16;
            std::uint32_t f;
            int word;
            // Each round has its own mixing function and its own order of message words; for
            // example, step 17 in round 1 reads word (5*17+1)%16 = 6.
            switch (round) {
            case 0:
                f = (bb & cc) | (~bb & dd);
                word = step;
                break;
            case 1:
                f = (bb & dd) | (cc & ~dd);
                word = (5 * step + 1) % 16;
                break;
            case 2:
                f = bb ^ cc ^ dd;
                word = (3 * step + 5) % 16;
                break;
            default:
                f = cc ^ (bb | ~dd);
                word = (7 * step) % 16;
                break;
            }
            std::uint32_t rotated =
                rotate_left(aa + f + sine_table[step] + x[word], rotations[round][step % 4]);
            // The working words shift one place per step (d to a, c to d, b to c), and the freshly
            // rotated sum lands in b.
            aa = dd;
            dd = cc;
            cc = bb;
            bb = bb + rotated;
        }
        // Adding the block's result onto the running state chains each block to the ones before
        // it, with unsigned wraparound modulo 2^32.
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
};

void put_word_le(std::uint32_t w, std::uint8_t* out) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(w >> (8 * i));
    }
}

} // namespace

std::array<std::uint8_t, 16> md5_digest(std::string_view bytes) {
    Md5State state;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t whole_blocks = bytes.size() / 64;
    for (std::size_t i = 0; i < whole_blocks; ++i) {
        state.process(data + 64 * i);
    }

    // The tail: the remaining bytes, a 0x80 byte, zeros up to 56 mod 64, and the message
    // length in bits as a little-endian 64-bit number; one or two blocks.
    unsigned char tail[128] = {};
    std::size_t rest = bytes.size() - 64 * whole_blocks;
    for (std::size_t i = 0; i < rest; ++i) {
        tail[i] = data[64 * whole_blocks + i];
    }
    tail[rest] = 0x80;
    // With 70 input bytes there is one whole block and rest is 6: 0x80 goes to tail[6], and since
    // 6 < 56 one block holds the length. With rest 60, there is no room for the 8-byte length
    // after the 0x80, so a second block is hashed.
    std::size_t tail_size = rest < 56 ? 64 : 128;
    std::uint64_t bit_length = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i) {
        tail[tail_size - 8 + i] = static_cast<unsigned char>(bit_length >> (8 * i));
    }
    for (std::size_t offset = 0; offset < tail_size; offset += 64) {
        state.process(tail + offset);
    }

    // The digest is a, b, c, d in that order.
    std::array<std::uint8_t, 16> digest{};
    put_word_le(state.a, digest.data());
    put_word_le(state.b, digest.data() + 4);
    put_word_le(state.c, digest.data() + 8);
    put_word_le(state.d, digest.data() + 12);
    return digest;
}

std::string md5_hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (std::uint8_t byte : md5_digest(bytes)) {
        // The high nibble comes first, so byte 0x0f becomes "0f".
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

} // namespace korvane
