/* Watches a rectangle of the X screen and prints a line each time its picture changes:
 *
 *   screen_watch X Y WIDTH HEIGHT INTERVAL_MS
 *
 * Each line is the wall-clock time of the sample in seconds (as `date +%s.%N` gives it) and
 * the number of the sample. The first sample is always printed. Runs until it is terminated.
 * A sample is one XGetImage of the rectangle, compared with the one before by a hash. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* FNV-1a over 64-bit words (the tail of a row byte by byte): a sample of a few megabytes is
 * hashed in a millisecond or two, so the watcher takes little of the processor it shares. */
static uint64_t hash_image(const XImage* image) {
    uint64_t h = 1469598103934665603ull;
    const size_t row_bytes = (size_t)image->width * (size_t)image->bits_per_pixel / 8;
    for (int y = 0; y < image->height; ++y) {
        const unsigned char* row =
            (const unsigned char*)image->data + (size_t)y * (size_t)image->bytes_per_line;
        size_t x = 0;
        for (; x + 8 <= row_bytes; x += 8) {
            uint64_t word;
            memcpy(&word, row + x, 8);
            h = (h ^ word) * 1099511628211ull;
        }
        for (; x < row_bytes; ++x)
            h = (h ^ row[x]) * 1099511628211ull;
    }
    return h;
}

static double wall_seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: screen_watch X Y WIDTH HEIGHT INTERVAL_MS\n");
        return 1;
    }
    int x = atoi(argv[1]), y = atoi(argv[2]);
    unsigned width = (unsigned)atoi(argv[3]), height = (unsigned)atoi(argv[4]);
    long interval_ms = atol(argv[5]);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "screen_watch: cannot open the display\n");
        return 1;
    }
    uint64_t last = 0;
    for (long sample = 0;; ++sample) {
        double started = wall_seconds();
        XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, width, height, AllPlanes, ZPixmap);
        if (image) {
            uint64_t h = hash_image(image);
            XDestroyImage(image);
            if (sample == 0 || h != last) {
                printf("%.3f %ld\n", started, sample);
                fflush(stdout);
            }
            last = h;
        }
        double left = interval_ms / 1000.0 - (wall_seconds() - started);
        if (left > 0) {
            struct timespec pause = {(time_t)left, (long)((left - (double)(time_t)left) * 1e9)};
            nanosleep(&pause, NULL);
        }
    }
}
