/*
 * mapwatch: starts an X program and times how long its top-level window takes to
 * come up, then measures its idle CPU and peak memory and closes it.
 *
 *   mapwatch [-d DISPLAY] [-t TIMEOUT_S] [-s SETTLE_S] [-i IDLE_S] [-v] -- COMMAND [ARG...]
 *
 * Prints one line of key=value fields on standard output:
 *   startup_ms      exec() to the first Expose of the program's mapped top-level window
 *   startup_cpu_ms  the program's CPU time (all threads) when that Expose came: its own
 *                   share of the start-up, less swayed by other work on the machine
 *   map_ms          exec() to that window's MapNotify
 *   paint_ms        exec() to the program's first drawing into that window (X Damage),
 *                   -1 if unseen
 *   paint_cpu_ms    the program's CPU time (all threads) when that drawing was reported:
 *                   everything it did to show its window painted, -1 if unseen
 *   hwm_kib         VmHWM, the peak resident set, read at the end of the idle period
 *   maxrss_kib      ru_maxrss from wait4(), the kernel's own peak at exit, a cross-check
 *   idle_cpu_ms     CPU time of all threads over the idle period, from the process CPU clock
 *   idle_stat_ms    utime+stime from /proc/PID/stat over the same period (whole ticks)
 *   exit            exit status after the window was closed, or sig<N> if it was killed
 *   expose          "seen", or "missed" when the window was mapped before the watcher
 *                   could select its exposures; startup_ms is then the MapNotify time,
 *                   which the server sends in the same moment as the first Expose
 * On failure it prints error=<what> and exits 1; it never leaves the program behind.
 * The program's own standard output is sent to standard error, away from the figures.
 *
 * Once the window is up the watcher gives it the keyboard focus, as a window manager
 * would. The idle period starts SETTLE_S after the Expose, so that the first paint is
 * not counted as idling, and lasts IDLE_S.
 *
 * Timing is event driven: the watcher sleeps in poll() on its X connection, and every
 * event is stamped with CLOCK_MONOTONIC as soon as it is read from the socket, before any
 * request of the watcher's own can delay it. The start is taken in the child right before
 * execvp() and handed back through a close-on-exec pipe, which also reports a failed exec.
 *
 * Peak memory is VmHWM at the end of the idle period, not ru_maxrss at exit: by then the
 * window is up and painted, the figure does not depend on how the program shuts down, and
 * the kernel only refreshes the exit figure on some unmapping paths, so after a free()
 * that trimmed the heap ru_maxrss can come out a little below the peak VmHWM showed.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MaxWindows = 256, MaxBatch = 512 };

/* A top-level window of the display, and when things first happened to it. */
struct Tracked {
    Window window;
    int watched;      /* its own MapNotify came: our selection was in place before the map */
    int exposeMissed; /* mapped before our selection: its first Expose went to the program alone */
    int pidChecked;   /* _NET_WM_PID was read once it was exposed */
    double mapAt, exposeAt, paintAt;
    double exposeCpu; /* the program's CPU time when the first Expose was read */
    double paintCpu;  /* the same when its first drawing was reported */
};

struct Stamped {
    XEvent event;
    double at;
};

static struct {
    Display* dpy;
    Window root;
    Atom netWmPid, wmProtocols, wmDeleteWindow;
    int damageEvent; /* first event code of the Damage extension, or -1 */
    struct Tracked windows[MaxWindows];
    int windowCount;
    struct Tracked* target; /* the program's mapped top-level window, once known */
    double start;       /* CLOCK_MONOTONIC seconds, taken right before exec */
    int pidfd;          /* readable once the program has ended, or -1 */
    clockid_t cpuClock; /* the program's CPU-time clock, or -1 */
    int verbose;
    struct Stamped batch[MaxBatch];
} w = {.damageEvent = -1, .pidfd = -1, .cpuClock = (clockid_t)-1};

static volatile pid_t child = -1;

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static double sinceStart(double at)
{
    return at < 0 ? -1.0 : (at - w.start) * 1e3;
}

static void note(const char* format, ...)
{
    if (!w.verbose)
        return;
    va_list args;
    va_start(args, format);
    fputs("mapwatch: ", stderr);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
}

static void onSignal(int sig)
{
    if (child > 0)
        kill(child, SIGKILL);
    signal(sig, SIG_DFL);
    raise(sig);
}

static _Noreturn void fail(const char* what)
{
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    printf("error=%s\n", what);
    fflush(stdout);
    exit(1);
}

/* Windows vanish at any time (a program's helper windows, or the program dying), and
   requests on them then fail: no reason to stop. */
static int ignoreXErrors(Display* dpy, XErrorEvent* error)
{
    char text[128];
    XGetErrorText(dpy, error->error_code, text, sizeof text);
    note("ignored X error: %s (request %d)", text, error->request_code);
    return 0;
}

static long windowPid(Window window)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(w.dpy, window, w.netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = (long)*(unsigned long*)data;
    if (data)
        XFree(data);
    return pid;
}

static struct Tracked* tracked(Window window)
{
    for (int i = 0; i < w.windowCount; ++i)
        if (w.windows[i].window == window)
            return &w.windows[i];
    return NULL;
}

/* A new top-level window: ask for its own map, its exposures and its drawing. Nothing
   here waits for the server, so no event behind this one is stamped late. */
static void watchWindow(Window window)
{
    if (tracked(window) || w.windowCount == MaxWindows)
        return;
    struct Tracked* t = &w.windows[w.windowCount++];
    *t = (struct Tracked){.window = window, .mapAt = -1, .exposeAt = -1, .paintAt = -1, .paintCpu = -1};
    XSelectInput(w.dpy, window, ExposureMask | StructureNotifyMask);
    if (w.damageEvent >= 0)
        XDamageCreate(w.dpy, window, XDamageReportNonEmpty);
    XFlush(w.dpy);
}

static double processCpuSeconds(clockid_t clock)
{
    struct timespec ts;
    if (clock == (clockid_t)-1 || clock_gettime(clock, &ts) != 0)
        return -1;
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static void exposed(struct Tracked* t, double at)
{
    t->exposeAt = at;
    t->exposeCpu = processCpuSeconds(w.cpuClock);
}

static void handleEvent(const XEvent* event, double at)
{
    struct Tracked* t;
    if (event->type == CreateNotify) {
        if (event->xcreatewindow.parent == w.root && !event->xcreatewindow.override_redirect)
            watchWindow(event->xcreatewindow.window);
    } else if (event->type == MapNotify) {
        /* The server reports a map to the window's own listeners before its parent's, and
           sends the first Expose after both: the root's report coming first means that
           our selection came too late and that Expose went to the program alone. It
           leaves the server in the same moment as the map reports, so the map stands in. */
        if ((t = tracked(event->xmap.window))) {
            if (t->mapAt < 0)
                t->mapAt = at;
            if (event->xmap.event == t->window) {
                t->watched = 1;
            } else if (!t->watched && t->exposeAt < 0) {
                exposed(t, at);
                t->exposeMissed = 1;
            }
        }
    } else if (event->type == Expose) {
        if ((t = tracked(event->xexpose.window)) && t->exposeAt < 0)
            exposed(t, at);
    } else if (w.damageEvent >= 0 && event->type == w.damageEvent + XDamageNotify) {
        const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)event;
        if ((t = tracked(damage->drawable)) && t->mapAt >= 0 && t->paintAt < 0) {
            t->paintAt = at;
            t->paintCpu = processCpuSeconds(w.cpuClock);
            note("first drawing into 0x%lx, %dx%d, at %.3f ms", t->window, damage->area.width,
                 damage->area.height, sinceStart(at));
        }
        XDamageSubtract(w.dpy, damage->damage, None, None);
    }
}

/* Once a window is exposed, its _NET_WM_PID tells whether it is the program's. The
   display is private to the run, so a mapped window without a pid counts as ours.
   Asking waits for the server, so it is done only after the exposure has been stamped. */
static int findTarget(void)
{
    int asked = 0;
    for (int i = 0; i < w.windowCount && !w.target; ++i) {
        struct Tracked* t = &w.windows[i];
        if (t->exposeAt < 0 || t->pidChecked)
            continue;
        t->pidChecked = 1;
        asked = 1;
        long pid = windowPid(t->window);
        note("0x%lx mapped at %.3f ms, pid %ld", t->window, sinceStart(t->mapAt), pid);
        if (pid == child || pid == -1)
            w.target = t;
    }
    return asked;
}

static int childEnded(void)
{
    siginfo_t info = {0};
    return waitid(P_PID, (id_t)child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

/* Reads what the server has sent, stamps each read's events with one reading of the
   clock, then handles them; until the queue and the socket are both empty. */
static void readEvents(void)
{
    for (;;) {
        int count = XEventsQueued(w.dpy, QueuedAfterReading);
        if (count == 0) {
            if (!w.target && findTarget())
                continue;
            break;
        }
        double at = now();
        int n = count < MaxBatch ? count : MaxBatch;
        for (int i = 0; i < n; ++i) {
            XNextEvent(w.dpy, &w.batch[i].event);
            w.batch[i].at = at;
        }
        for (int i = 0; i < n; ++i)
            handleEvent(&w.batch[i].event, w.batch[i].at);
    }
}

/* Handles X events as they come until the deadline, or until the program's window is
   exposed when untilUp is set. Fails if the program ends meanwhile. */
static void pumpEvents(double deadline, int untilUp)
{
    for (;;) {
        readEvents();
        if (untilUp && w.target && w.target->exposeAt >= 0)
            return;
        double left = deadline - now();
        if (left <= 0)
            return;
        /* Without a pidfd, wake now and then to notice a program that died early. */
        int wait = (int)(left * 1000) + 1;
        if (w.pidfd < 0 && wait > 50)
            wait = 50;
        struct pollfd p[2] = {{.fd = ConnectionNumber(w.dpy), .events = POLLIN},
                              {.fd = w.pidfd, .events = POLLIN}};
        poll(p, w.pidfd >= 0 ? 2 : 1, wait);
        if (childEnded())
            fail("exited");
    }
}

static int waitChild(double seconds, int* status, struct rusage* usage)
{
    double deadline = now() + seconds;
    for (;;) {
        if (wait4(child, status, WNOHANG, usage) == child)
            return 1;
        double left = deadline - now();
        if (left <= 0)
            return 0;
        if (w.pidfd >= 0) {
            struct pollfd p = {.fd = w.pidfd, .events = POLLIN};
            poll(&p, 1, (int)(left * 1000) + 1);
        } else {
            usleep(10000);
        }
    }
}

/* utime+stime of all threads, fields 14 and 15 of /proc/PID/stat, in seconds. */
static double statCpuSeconds(pid_t pid)
{
    char path[64], text[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* file = fopen(path, "r");
    if (!file)
        return -1;
    size_t length = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[length] = '\0';
    const char* fields = strrchr(text, ')'); /* the command name may hold spaces and ')' */
    unsigned long long utime, stime;
    if (!fields || sscanf(fields + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                          &stime) != 2)
        return -1;
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

static long statusKib(pid_t pid, const char* key)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* file = fopen(path, "r");
    if (!file)
        return -1;
    long value = -1;
    size_t keyLength = strlen(key);
    while (fgets(line, sizeof line, file))
        if (strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            value = strtol(line + keyLength + 1, NULL, 10);
            break;
        }
    fclose(file);
    return value;
}

/* Asks the window to close as the window manager's close button would; a program that
   does not take part in that protocol gets SIGTERM instead. */
static void closeWindow(Window window)
{
    Atom* protocols = NULL;
    int count = 0, closable = 0;
    if (XGetWMProtocols(w.dpy, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            closable |= protocols[i] == w.wmDeleteWindow;
        XFree(protocols);
    }
    if (!closable) {
        kill(child, SIGTERM);
        return;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = w.wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)w.wmDeleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(w.dpy, window, False, NoEventMask, &event);
    XFlush(w.dpy);
}

static pid_t startChild(char* argv[], int programNice)
{
    int startPipe[2];
    if (pipe2(startPipe, O_CLOEXEC) != 0)
        fail("pipe");
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0) {
        /* Never outlive the watcher, even when it is killed outright. */
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        setpriority(PRIO_PROCESS, 0, programNice);
        /* Our standard output carries the figures; the program's own goes to stderr. */
        dup2(STDERR_FILENO, STDOUT_FILENO);
        double start = now();
        if (write(startPipe[1], &start, sizeof start) == (ssize_t)sizeof start) {
            execvp(argv[0], argv);
            int error = errno;
            if (write(startPipe[1], &error, sizeof error) != (ssize_t)sizeof error)
                _exit(127);
        }
        _exit(127);
    }
    child = pid;
    close(startPipe[1]);
    int execError;
    if (read(startPipe[0], &w.start, sizeof w.start) != (ssize_t)sizeof w.start)
        fail("start");
    if (read(startPipe[0], &execError, sizeof execError) == (ssize_t)sizeof execError) {
        fprintf(stderr, "mapwatch: cannot run %s: %s\n", argv[0], strerror(execError));
        fail("exec");
    }
    close(startPipe[0]);
    return pid;
}

static _Noreturn void usage(void)
{
    fputs("usage: mapwatch [-d DISPLAY] [-t TIMEOUT_S] [-s SETTLE_S] [-i IDLE_S] [-v] -- COMMAND [ARG...]\n",
          stderr);
    exit(2);
}

int main(int argc, char* argv[])
{
    double timeout = 30, settle = 0.5, idle = 3;
    int option;
    while ((option = getopt(argc, argv, "+d:t:s:i:v")) != -1) {
        switch (option) {
        case 'd':
            setenv("DISPLAY", optarg, 1);
            break;
        case 't':
            timeout = atof(optarg);
            break;
        case 's':
            settle = atof(optarg);
            break;
        case 'i':
            idle = atof(optarg);
            break;
        case 'v':
            w.verbose = 1;
            break;
        default:
            usage();
        }
    }
    if (optind >= argc || timeout <= 0 || settle < 0 || idle < 0)
        usage();

    w.dpy = XOpenDisplay(NULL);
    if (!w.dpy)
        fail("display");
    XSetErrorHandler(ignoreXErrors);
    w.root = DefaultRootWindow(w.dpy);
    w.netWmPid = XInternAtom(w.dpy, "_NET_WM_PID", False);
    w.wmProtocols = XInternAtom(w.dpy, "WM_PROTOCOLS", False);
    w.wmDeleteWindow = XInternAtom(w.dpy, "WM_DELETE_WINDOW", False);
    int damageError;
    if (!XDamageQueryExtension(w.dpy, &w.damageEvent, &damageError))
        w.damageEvent = -1;
    /* From here on every top-level window that is created or mapped is reported. */
    XSelectInput(w.dpy, w.root, SubstructureNotifyMask);
    XSync(w.dpy, False);

    signal(SIGINT, onSignal);
    signal(SIGTERM, onSignal);
    signal(SIGHUP, onSignal);
    /* Events are stamped when the watcher reads them, so on a busy machine it should get
       the processor as soon as one arrives; the program runs at the nice value we were
       given. Only root may do this: otherwise both run alike. */
    errno = 0;
    int programNice = getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        programNice = 0;
    if (setpriority(PRIO_PROCESS, 0, programNice - 5) != 0)
        note("runs at the program's own priority");
    startChild(argv + optind, programNice);
    w.pidfd = (int)syscall(SYS_pidfd_open, child, 0);
    if (clock_getcpuclockid(child, &w.cpuClock) != 0)
        w.cpuClock = (clockid_t)-1;

    pumpEvents(w.start + timeout, 1);
    if (!w.target || w.target->exposeAt < 0)
        fail(w.target ? "timeout-expose" : "timeout-map");

    /* A window manager would hand the new window the keyboard focus; with none, do it
       here, so that the idle period looks like a user's (a blinking text cursor). */
    XSetInputFocus(w.dpy, w.target->window, RevertToPointerRoot, CurrentTime);
    XFlush(w.dpy);
    pumpEvents(w.target->exposeAt + settle, 0);
    double cpu0 = processCpuSeconds(w.cpuClock), stat0 = statCpuSeconds(child);
    pumpEvents(now() + idle, 0);
    double cpu1 = processCpuSeconds(w.cpuClock), stat1 = statCpuSeconds(child);
    long hwm = statusKib(child, "VmHWM");
    note("process CPU %.3f ms at the end of the idle period", cpu1 * 1e3);

    closeWindow(w.target->window);
    int status = 0, signalled = 0;
    struct rusage usage = {0};
    if (!waitChild(5, &status, &usage)) {
        kill(child, signalled = SIGTERM);
        if (!waitChild(3, &status, &usage)) {
            kill(child, signalled = SIGKILL);
            wait4(child, &status, 0, &usage);
        }
    }
    child = -1;

    char exitText[32];
    if (WIFEXITED(status) && !signalled)
        snprintf(exitText, sizeof exitText, "%d", WEXITSTATUS(status));
    else
        snprintf(exitText, sizeof exitText, "sig%d", WIFSIGNALED(status) ? WTERMSIG(status) : signalled);
    double exposeCpu = w.target->exposeCpu, paintCpu = w.target->paintCpu;
    printf("startup_ms=%.3f startup_cpu_ms=%.3f map_ms=%.3f paint_ms=%.3f paint_cpu_ms=%.3f hwm_kib=%ld maxrss_kib=%ld "
           "idle_cpu_ms=%.3f idle_stat_ms=%.0f exit=%s expose=%s\n",
           sinceStart(w.target->exposeAt), exposeCpu < 0 ? -1.0 : exposeCpu * 1e3, sinceStart(w.target->mapAt),
           sinceStart(w.target->paintAt), w.target->paintAt < 0 || paintCpu < 0 ? -1.0 : paintCpu * 1e3, hwm,
           usage.ru_maxrss, cpu0 < 0 || cpu1 < 0 ? -1.0 : (cpu1 - cpu0) * 1e3,
           stat0 < 0 || stat1 < 0 ? -1.0 : (stat1 - stat0) * 1e3, exitText,
           w.target->exposeMissed ? "missed" : "seen");
    XCloseDisplay(w.dpy);
    return 0;
}
