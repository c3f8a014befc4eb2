/* Drops files on the X display the way a file manager does, through the XDND protocol:
 *
 *   xdnd_drop [-v] [-t SECONDS] X Y FILE...
 *
 * The drop goes to the window under the root point (X, Y) that announces XdndAware (the
 * window tree under the point is walked from the root down). The files travel as
 * text/uri-list, one percent-encoded file:// URI per line. The tool enters, sends one position,
 * waits for the target's status, drops, answers the target's requests for the data, and waits
 * for the target to say it has finished.
 *
 * Exit codes: 0 the target finished the drop and accepted it, 1 bad arguments or no display,
 * 2 no XDND window under the point, 3 the target refused the drop, 4 timed out. */
#define _DEFAULT_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/time.h>

#define highest_version 5

static int verbose;

static void note(const char* format, ...) {
    if (!verbose) return;
    va_list args;
    va_start(args, format);
    fputs("xdnd_drop: ", stderr);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
}

struct atoms {
    Atom aware, enter, position, status, leave, drop, finished, selection, action_copy, uri_list, targets;
};

static void intern_atoms(Display* d, struct atoms* a) {
    a->aware = XInternAtom(d, "XdndAware", False);
    a->enter = XInternAtom(d, "XdndEnter", False);
    a->position = XInternAtom(d, "XdndPosition", False);
    a->status = XInternAtom(d, "XdndStatus", False);
    a->leave = XInternAtom(d, "XdndLeave", False);
    a->drop = XInternAtom(d, "XdndDrop", False);
    a->finished = XInternAtom(d, "XdndFinished", False);
    a->selection = XInternAtom(d, "XdndSelection", False);
    a->action_copy = XInternAtom(d, "XdndActionCopy", False);
    a->uri_list = XInternAtom(d, "text/uri-list", False);
    a->targets = XInternAtom(d, "TARGETS", False);
}

/* The XDND version a window announces, 0 when it announces none. */
static int aware_version(Display* d, const struct atoms* a, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    int version = 0;
    if (XGetWindowProperty(d, w, a->aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && count == 1)
        version = (int)*(unsigned long*)data;
    if (data) XFree(data);
    return version;
}

/* The topmost window at the root point that announces XdndAware, walking down from the root. */
static Window find_target(Display* d, const struct atoms* a, int x, int y, int* version) {
    Window root = DefaultRootWindow(d), w = root, found = None;
    for (;;) {
        int v = w == root ? 0 : aware_version(d, a, w);
        if (v > 0) {
            found = w;
            *version = v;
        }
        int wx, wy;
        Window child = None;
        if (!XTranslateCoordinates(d, root, w, x, y, &wx, &wy, &child) || child == None) break;
        w = child;
    }
    return found;
}

/* The file's absolute path as a file:// URI; bytes other than unreserved ones and "/" are
 * percent-encoded. */
static void append_uri(char** list, size_t* length, const char* file) {
    char path[PATH_MAX];
    if (!realpath(file, path)) {
        fprintf(stderr, "xdnd_drop: %s: no such file\n", file);
        exit(1);
    }
    size_t needed = strlen("file://") + 3 * strlen(path) + 3;
    *list = realloc(*list, *length + needed);
    char* out = *list + *length;
    out += sprintf(out, "file://");
    for (const unsigned char* p = (const unsigned char*)path; *p; ++p) {
        if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') ||
            strchr("-._~/", *p))
            *out++ = (char)*p;
        else
            out += sprintf(out, "%%%02X", *p);
    }
    out += sprintf(out, "\r\n");
    *length = (size_t)(out - *list);
}

static void send_client_message(Display* d, Window target, Atom type, long l0, long l1, long l2, long l3,
                                long l4) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

/* A server time stamp: the time of a property change on our own window. */
static Time server_time(Display* d, Window w) {
    XEvent e;
    unsigned char nothing = 0;
    Atom stamp = XInternAtom(d, "KORVANE_XDND_TIME", False);
    XChangeProperty(d, w, stamp, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XWindowEvent(d, w, PropertyChangeMask, &e);
    return e.xproperty.time;
}

/* Hands the URI list to whoever asks for the drag's selection. */
static void answer_request(Display* d, const struct atoms* a, const XSelectionRequestEvent* r,
                           const char* list, size_t length) {
    XEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = d;
    reply.xselection.requestor = r->requestor;
    reply.xselection.selection = r->selection;
    reply.xselection.target = r->target;
    reply.xselection.time = r->time;
    reply.xselection.property = None;
    Atom property = r->property != None ? r->property : r->target;
    if (r->selection == a->selection && r->target == a->uri_list) {
        XChangeProperty(d, r->requestor, property, a->uri_list, 8, PropModeReplace,
                        (const unsigned char*)list, (int)length);
        reply.xselection.property = property;
    } else if (r->selection == a->selection && r->target == a->targets) {
        Atom offered[2] = {a->targets, a->uri_list};
        XChangeProperty(d, r->requestor, property, XA_ATOM, 32, PropModeReplace, (unsigned char*)offered, 2);
        reply.xselection.property = property;
    }
    note("request for %s: %s", XGetAtomName(d, r->target),
         reply.xselection.property != None ? "sent" : "refused");
    XSendEvent(d, r->requestor, False, NoEventMask, &reply);
    XFlush(d);
}

static double now_seconds(void) {
    struct timeval tv;
    gettimeofday(&tv, NULL);
    return (double)tv.tv_sec + (double)tv.tv_usec / 1e6;
}

/* Waits for the next event until the deadline; false when the deadline passed. */
static int next_event(Display* d, XEvent* e, double deadline) {
    while (!XPending(d)) {
        double left = deadline - now_seconds();
        if (left <= 0) return 0;
        int fd = ConnectionNumber(d);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        struct timeval wait = {(time_t)left, (suseconds_t)((left - (long)left) * 1e6)};
        select(fd + 1, &readable, NULL, NULL, &wait);
    }
    XNextEvent(d, e);
    return 1;
}

int main(int argc, char** argv) {
    double timeout = 10;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-'; ++arg) {
        if (!strcmp(argv[arg], "-v"))
            verbose = 1;
        else if (!strcmp(argv[arg], "-t") && arg + 1 < argc)
            timeout = atof(argv[++arg]);
        else
            break;
    }
    if (argc - arg < 3) {
        fprintf(stderr, "usage: xdnd_drop [-v] [-t SECONDS] X Y FILE...\n");
        return 1;
    }
    int x = atoi(argv[arg]), y = atoi(argv[arg + 1]);
    char* list = NULL;
    size_t length = 0;
    for (int i = arg + 2; i < argc; ++i)
        append_uri(&list, &length, argv[i]);

    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xdnd_drop: cannot open the display\n");
        return 1;
    }
    struct atoms a;
    intern_atoms(d, &a);
    Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, source, PropertyChangeMask);
    int version = 0;
    Window target = find_target(d, &a, x, y, &version);
    if (target == None) {
        fprintf(stderr, "xdnd_drop: no XDND window at %d,%d\n", x, y);
        return 2;
    }
    if (version > highest_version) version = highest_version;
    note("target 0x%lx, version %d, %zu bytes of URIs", target, version, length);

    Time time = server_time(d, source);
    XSetSelectionOwner(d, a.selection, source, time);
    if (XGetSelectionOwner(d, a.selection) != source) {
        fprintf(stderr, "xdnd_drop: could not own the drag selection\n");
        return 1;
    }
    send_client_message(d, target, a.enter, (long)source, (long)version << 24, (long)a.uri_list, 0, 0);
    send_client_message(d, target, a.position, (long)source, 0, ((long)x << 16) | (y & 0xFFFF), (long)time,
                        (long)a.action_copy);

    enum { awaiting_status, awaiting_finish } state = awaiting_status;
    const double deadline = now_seconds() + timeout;
    XEvent e;
    while (next_event(d, &e, deadline)) {
        if (e.type == SelectionRequest) {
            answer_request(d, &a, &e.xselectionrequest, list, length);
        } else if (e.type == ClientMessage && (Window)e.xclient.data.l[0] == target) {
            if (e.xclient.message_type == a.status && state == awaiting_status) {
                int accepted = (int)(e.xclient.data.l[1] & 1);
                note("status: %s", accepted ? "accepts" : "refuses");
                if (!accepted) {
                    send_client_message(d, target, a.leave, (long)source, 0, 0, 0, 0);
                    fprintf(stderr, "xdnd_drop: the target refuses the drop\n");
                    return 3;
                }
                send_client_message(d, target, a.drop, (long)source, 0, (long)time, 0, 0);
                state = awaiting_finish;
            } else if (e.xclient.message_type == a.finished) {
                /* Before version 5 a finish carries no verdict: it means done. */
                int accepted = version < 5 || (e.xclient.data.l[1] & 1);
                note("finished: %s", accepted ? "accepted" : "not accepted");
                XCloseDisplay(d);
                free(list);
                return accepted ? 0 : 3;
            }
        }
    }
    fprintf(stderr, "xdnd_drop: timed out waiting for the target's %s\n",
            state == awaiting_status ? "status" : "finish");
    return 4;
}
