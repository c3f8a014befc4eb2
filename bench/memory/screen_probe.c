/* Reads and waits for pixels of the X screen, and times a click until the screen shows its
 * result; the memory and first-open benchmark (scripts/bench-memory) drives it.
 *
 *   screen_probe wait X Y RRGGBB TIMEOUT_MS
 *       waits until the pixel at (X, Y) has the colour; prints the milliseconds waited.
 *   screen_probe edge X Y WIDTH RRGGBB
 *       prints the offset from X of the first pixel of the row (X .. X+WIDTH-1, Y) that does
 *       not have the colour, or -1.
 *   screen_probe click X Y PROBE_X PROBE_Y RRGGBB|- AREA_X AREA_Y AREA_W AREA_H [QUIET_MS [TIMEOUT_MS]]
 *       moves the pointer to (X, Y), waits until the area has not changed for 300 ms, then
 *       clicks the left button there and watches:
 *         first: until the probe pixel has the colour RRGGBB (or, for "-", any colour other
 *                than before the click), polled as fast as the X server answers, with a pause
 *                of 0.2 ms between reads;
 *         then:  until the area has not changed for QUIET_MS (1000 by default).
 *       Prints "probe_ms=T1 settled_ms=T2 probe_poll_ms=P area_poll_ms=A": T1 the time from
 *       the button release (the launcher acts on the release) to the first read that showed
 *       the colour; T2 the time to the last read of the area that differed from the read
 *       before it (T1 when nothing changed after the probe); P and A the mean time between
 *       two reads, which bounds how late each time can be. Exit status 1 on a timeout
 *       (TIMEOUT_MS, 60000 by default) or when the probe already showed the colour.
 *
 * Colours match within 8 per channel. The click goes through the XTEST extension (as a real
 * button press), loaded at run time from libXtst.so.6 so that no development package is needed. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void pause_ms(double ms) {
    struct timespec t = {(time_t)(ms / 1e3), (long)((ms - (double)(time_t)(ms / 1e3) * 1e3) * 1e6)};
    nanosleep(&t, NULL);
}

static int read_pixel(Display* d, int x, int y, unsigned long* rgb) {
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    *rgb = XGetPixel(image, 0, 0) & 0xFFFFFF; /* a 24-bit TrueColor screen: 0xRRGGBB */
    XDestroyImage(image);
    return 1;
}

static int close_colour(unsigned long a, unsigned long b) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = (int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF);
        if (d < -8 || d > 8) return 0;
    }
    return 1;
}

/* The area's pixels, read through shared memory (MIT-SHM) when the server offers it: a read of
 * a whole window then costs a few milliseconds instead of a transfer through the socket. */
typedef struct {
    int x, y;
    unsigned w, h;
    XImage* shared;
    XShmSegmentInfo segment;
} Area;

static void open_area(Display* d, Area* a, int x, int y, unsigned w, unsigned h) {
    memset(a, 0, sizeof *a);
    a->x = x, a->y = y, a->w = w, a->h = h;
    if (!XShmQueryExtension(d)) return;
    Screen* s = DefaultScreenOfDisplay(d);
    a->shared = XShmCreateImage(d, DefaultVisualOfScreen(s), (unsigned)DefaultDepthOfScreen(s), ZPixmap, NULL,
                                &a->segment, w, h);
    if (!a->shared) return;
    a->segment.shmid = shmget(IPC_PRIVATE, (size_t)a->shared->bytes_per_line * h, IPC_CREAT | 0600);
    a->segment.shmaddr = a->shared->data = a->segment.shmid < 0 ? NULL : shmat(a->segment.shmid, NULL, 0);
    a->segment.readOnly = False;
    if (!a->segment.shmaddr || a->segment.shmaddr == (char*)-1 || !XShmAttach(d, &a->segment)) {
        XDestroyImage(a->shared);
        a->shared = NULL;
    }
    XSync(d, False);
    if (a->segment.shmid >= 0) shmctl(a->segment.shmid, IPC_RMID, NULL); /* goes with the last detach */
}

static void close_area(Display* d, Area* a) {
    if (!a->shared) return;
    XShmDetach(d, &a->segment);
    XDestroyImage(a->shared);
    shmdt(a->segment.shmaddr);
    a->shared = NULL;
}

static uint64_t hash_image(const XImage* image) {
    uint64_t hash = 1469598103934665603ull; /* FNV-1a over 64-bit words, a row at a time */
    for (int row = 0; row < image->height; ++row) {
        const unsigned char* p =
            (const unsigned char*)image->data + (size_t)row * (size_t)image->bytes_per_line;
        size_t bytes = (size_t)image->width * (size_t)image->bits_per_pixel / 8;
        for (size_t i = 0; i + 8 <= bytes; i += 8) {
            uint64_t word;
            memcpy(&word, p + i, 8);
            hash ^= word;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

static uint64_t hash_area(Display* d, const Area* a, int* ok) {
    if (a->shared) {
        *ok = XShmGetImage(d, DefaultRootWindow(d), a->shared, a->x, a->y, AllPlanes);
        return *ok ? hash_image(a->shared) : 0;
    }
    XImage* image = XGetImage(d, DefaultRootWindow(d), a->x, a->y, a->w, a->h, AllPlanes, ZPixmap);
    *ok = image != NULL;
    if (!image) return 0;
    uint64_t hash = hash_image(image);
    XDestroyImage(image);
    return hash;
}

/* Waits until the area has not changed for quiet_ms; returns the time of its last change
 * (or `since` when it did not change) and the mean time between reads; 0 on a timeout. */
static int wait_quiet(Display* d, const Area* area, double quiet_ms, double deadline, double since,
                      double* last_change, double* mean_poll) {
    int ok = 0;
    uint64_t last = hash_area(d, area, &ok);
    double changed = since, first = now_ms();
    long reads = 1;
    for (;;) {
        double t = now_ms();
        if (t - changed >= quiet_ms && t - first >= quiet_ms) break;
        if (t > deadline) return 0;
        pause_ms(2);
        uint64_t hash = hash_area(d, area, &ok);
        double read_at = now_ms();
        ++reads;
        if (ok && hash != last) changed = read_at;
        last = hash;
    }
    *last_change = changed;
    *mean_poll = (now_ms() - first) / (double)reads;
    return 1;
}

typedef int (*FakeButton)(Display*, unsigned int, Bool, unsigned long);

static int click_and_watch(Display* d, char** a, int n) {
    if (n < 9) return 2;
    int cx = atoi(a[0]), cy = atoi(a[1]), px = atoi(a[2]), py = atoi(a[3]);
    int any_change = strcmp(a[4], "-") == 0;
    unsigned long want = any_change ? 0 : strtoul(a[4], NULL, 16);
    int ax = atoi(a[5]), ay = atoi(a[6]);
    unsigned aw = (unsigned)atoi(a[7]), ah = (unsigned)atoi(a[8]);
    double quiet_ms = n > 9 ? atof(a[9]) : 1000, timeout_ms = n > 10 ? atof(a[10]) : 60000;

    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    FakeButton fake_button = xtst ? (FakeButton)dlsym(xtst, "XTestFakeButtonEvent") : NULL;
    if (!fake_button) {
        fprintf(stderr, "screen_probe: no XTestFakeButtonEvent in libXtst.so.6\n");
        return 1;
    }
    Area area;
    open_area(d, &area, ax, ay, aw, ah);
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, cx, cy);
    XSync(d, False);
    double unused, deadline = now_ms() + timeout_ms;
    if (!wait_quiet(d, &area, 300, deadline, now_ms(), &unused, &unused)) {
        fprintf(stderr, "screen_probe: the area does not settle before the click\n");
        return 1;
    }
    unsigned long before = 0, pixel = 0;
    if (!read_pixel(d, px, py, &before)) return 1;
    if (!any_change && close_colour(before, want)) {
        fprintf(stderr, "screen_probe: the probe shows %06lX before the click\n", before);
        return 1;
    }

    fake_button(d, 1, True, CurrentTime);
    XSync(d, False);
    pause_ms(20);
    fake_button(d, 1, False, CurrentTime);
    XSync(d, False);
    const double released = now_ms();
    deadline = released + timeout_ms;
    long reads = 0;
    double shown = 0;
    for (;;) {
        int ok = read_pixel(d, px, py, &pixel);
        double t = now_ms();
        ++reads;
        if (ok && (any_change ? pixel != before : close_colour(pixel, want))) {
            shown = t;
            break;
        }
        if (t > deadline) {
            fprintf(stderr, "screen_probe: the probe still shows %06lX after %.0f ms\n", pixel, timeout_ms);
            return 1;
        }
        pause_ms(0.2);
    }
    double probe_poll = (shown - released) / (double)reads;
    double last_change = shown, area_poll = 0;
    if (!wait_quiet(d, &area, quiet_ms, deadline, shown, &last_change, &area_poll)) {
        fprintf(stderr, "screen_probe: the area still changes after %.0f ms\n", timeout_ms);
        return 1;
    }
    printf("probe_ms=%.1f settled_ms=%.1f probe_poll_ms=%.2f area_poll_ms=%.1f\n", shown - released,
           last_change - released, probe_poll, area_poll);
    close_area(d, &area);
    return 0;
}

int main(int argc, char** argv) {
    const char* usage = "usage: screen_probe wait X Y RRGGBB TIMEOUT_MS\n"
                        "       screen_probe edge X Y WIDTH RRGGBB\n"
                        "       screen_probe click X Y PROBE_X PROBE_Y RRGGBB|- AREA_X AREA_Y AREA_W AREA_H "
                        "[QUIET_MS [TIMEOUT_MS]]\n";
    if (argc < 2) {
        fputs(usage, stderr);
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "screen_probe: cannot open the display\n");
        return 1;
    }
    const char* command = argv[1];
    int status = 2;
    if (strcmp(command, "wait") == 0 && argc == 6) {
        int x = atoi(argv[2]), y = atoi(argv[3]);
        unsigned long want = strtoul(argv[4], NULL, 16), pixel = 0;
        double started = now_ms(), limit = atof(argv[5]);
        status = 1;
        while (now_ms() - started < limit) {
            if (read_pixel(d, x, y, &pixel) && close_colour(pixel, want)) {
                printf("%.1f\n", now_ms() - started);
                status = 0;
                break;
            }
            pause_ms(1);
        }
        if (status) fprintf(stderr, "screen_probe: (%d,%d) shows %06lX, not %06lX\n", x, y, pixel, want);
    } else if (strcmp(command, "edge") == 0 && argc == 6) {
        int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), edge = -1;
        unsigned long want = strtoul(argv[5], NULL, 16);
        XImage* image =
            w > 0 ? XGetImage(d, DefaultRootWindow(d), x, y, (unsigned)w, 1, AllPlanes, ZPixmap) : NULL;
        if (image) {
            for (int i = 0; i < w && edge < 0; ++i)
                if (!close_colour(XGetPixel(image, i, 0) & 0xFFFFFF, want)) edge = i;
            XDestroyImage(image);
            printf("%d\n", edge);
            status = 0;
        } else {
            status = 1;
        }
    } else if (strcmp(command, "click") == 0) {
        status = click_and_watch(d, argv + 2, argc - 2);
    }
    if (status == 2) fputs(usage, stderr);
    XCloseDisplay(d);
    return status;
}
