// SPDX-License-Identifier: GPL-3.0-or-later
// What the X server receives from the window while it animates, frame "Sonne"
// with both trails, counted by an X client of the benchmark's own on a
// connection of its own: the window's damage, as the server reports each
// rectangle put on it. Notices that come within a couple of milliseconds of
// each other are one frame. It needs a real X server (QT_QPA_PLATFORM=xcb,
// for instance under xvfb-run with a window manager) and the X server's
// DAMAGE extension; elsewhere it says so and measures nothing.
//
// - BM_FramesShown/1 and /16: frames the server received a second at 1 and
//   16 ms, against the display's refresh rate as the window knows it.
// - BM_Zoomed: full screen at 1 ms, at 400 % and at 100 % in turns: frames
//   later than 1.25 frame intervals at 400 %, and the program's CPU at 400 %
//   against 100 %; beside them the X server's.
// - BM_AgainstBare: at 1 ms the program's CPU against a bare Qt window that
//   repaints one 30x30 rectangle every 16 ms, in turns; and, in a run of its
//   own afterwards, the pixels put on the window against those that changed
//   (read back from the server after each rectangle).
//
// --seconds=S sets the time each side gets (20 for the zoom, 10 otherwise),
// --slices=N how many turns that is cut into (10).
#include "BenchSupport.h"
#include "LessonMenu.h"
#include "RatioReporter.h"
#include "Shared.h"
#include "Startup.h"
#include "USelvaro.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The pixels Qt puts through the X connection: its backing store puts each
// rectangle of a frame's region into a pixmap of the server's and copies
// their bounding rectangle from there onto the window, so the window's
// damage tells the frames, and the puts the bytes sent.
std::atomic<std::int64_t> bytesPut{0};

extern "C" xcb_void_cookie_t xcb_put_image(xcb_connection_t *c, uint8_t format, xcb_drawable_t drawable,
                                           xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t x, int16_t y,
                                           uint8_t leftPad, uint8_t depth, uint32_t length, const uint8_t *data)
{
    using Put = xcb_void_cookie_t (*)(xcb_connection_t *, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                      int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t *);
    static const auto next = reinterpret_cast<Put>(dlsym(RTLD_NEXT, "xcb_put_image"));
    bytesPut += length;
    return next(c, format, drawable, gc, width, height, x, y, leftPad, depth, length, data);
}

namespace {

int seconds = 0;
int slices = 10;

std::int64_t nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t cpuNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The X server's CPU time, from the lock file of the display the program
// uses; -1 where it cannot be read (a server of another user, another host).
std::int64_t serverCpuNs()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.indexOf(':');
    if (colon < 0)
        return -1;
    QByteArray number = display.mid(colon + 1);
    if (const int dot = number.indexOf('.'); dot >= 0)
        number.truncate(dot);
    QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(QString::fromLatin1(number)));
    if (!lock.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pid = lock.readAll().trimmed();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which ends with the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const std::int64_t ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * 1000000000 / sysconf(_SC_CLK_TCK);
}

// The DAMAGE extension through its client library, found at run time: its
// headers are not among the build's packages, and its interface is small.
struct DamageLibrary {
    using QueryExtension = Bool (*)(Display *, int *, int *);
    using Create = unsigned long (*)(Display *, Drawable, int);
    using Destroy = void (*)(Display *, unsigned long);
    QueryExtension queryExtension = nullptr;
    Create create = nullptr;
    Destroy destroy = nullptr;

    bool load()
    {
        void *library = dlopen("libXdamage.so.1", RTLD_NOW);
        if (!library)
            return false;
        queryExtension = reinterpret_cast<QueryExtension>(dlsym(library, "XDamageQueryExtension"));
        create = reinterpret_cast<Create>(dlsym(library, "XDamageCreate"));
        destroy = reinterpret_cast<Destroy>(dlsym(library, "XDamageDestroy"));
        return queryExtension && create && destroy;
    }
};

// The DAMAGE extension's notice, as its protocol header lays it out.
struct DamageNotify {
    int type;
    unsigned long serial;
    Bool send_event;
    Display *display;
    Drawable drawable;
    unsigned long damage;
    int level;
    Bool more;
    Time timestamp;
    XRectangle area;
    XRectangle geometry;
};

constexpr int ReportRawRectangles = 0;

// Watches one window's damage from a thread and a connection of its own.
class DamageWatch {
public:
    struct Notice {
        std::int64_t atNs;
        std::int64_t pixels;
        // Of them, those that differ from what the window showed before;
        // counted only when asked for.
        std::int64_t changed;
    };

    ~DamageWatch() { stop(); }

    // Whether the server reports the window's damage.
    bool start(unsigned long window, bool countChanges)
    {
        stop();
        if (!library_.create && !library_.load())
            return false;
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            return false;
        int error = 0;
        if (!library_.queryExtension(display_, &eventBase_, &error)) {
            XCloseDisplay(display_);
            display_ = nullptr;
            return false;
        }
        window_ = window;
        countChanges_ = countChanges;
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        if (countChanges_)
            shadow_ = XGetImage(display_, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                AllPlanes, ZPixmap);
        damage_ = library_.create(display_, window, ReportRawRectangles);
        XSync(display_, False);
        stopping_ = false;
        thread_ = std::thread([this] { run(); });
        return true;
    }

    void stop()
    {
        if (!thread_.joinable())
            return;
        stopping_ = true;
        thread_.join();
        library_.destroy(display_, damage_);
        if (shadow_)
            XDestroyImage(shadow_);
        shadow_ = nullptr;
        XCloseDisplay(display_);
        display_ = nullptr;
    }

    // The CPU time the watching took, which the program's own excludes.
    std::int64_t cpuNs() const { return threadCpuNs_.load(); }

    std::vector<Notice> notices() const
    {
        const std::lock_guard lock(mutex_);
        return notices_;
    }

private:
    void run()
    {
        clockid_t clock{};
        pthread_getcpuclockid(pthread_self(), &clock);
        const int fd = ConnectionNumber(display_);
        while (!stopping_) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != eventBase_)
                    continue;
                const auto &notify = reinterpret_cast<const DamageNotify &>(event);
                const XRectangle &a = notify.area;
                Notice n{nowNs(), std::int64_t(a.width) * a.height, 0};

                if (countChanges_)
                    n.changed = changedPixels(a);
                const std::lock_guard lock(mutex_);
                notices_.push_back(n);
            }
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 5);
            threadCpuNs_ = ::cpuNs(clock);
        }
    }

    // Reads the rectangle back and counts the pixels that differ from the
    // window's picture so far, which it then becomes.
    std::int64_t changedPixels(const XRectangle &a)
    {
        if (!shadow_)
            return 0;
        const int width = std::min<int>(a.width, shadow_->width - a.x);
        const int height = std::min<int>(a.height, shadow_->height - a.y);
        if (width <= 0 || height <= 0)
            return 0;
        XImage *now = XGetImage(display_, window_, a.x, a.y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!now)
            return 0;
        std::int64_t changed = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(now, x, y);
                if (XGetPixel(shadow_, a.x + x, a.y + y) != pixel) {
                    ++changed;
                    XPutPixel(shadow_, a.x + x, a.y + y, pixel);
                }
            }
        XDestroyImage(now);
        return changed;
    }

    DamageLibrary library_;
    Display *display_ = nullptr;
    int eventBase_ = 0;
    unsigned long window_ = 0;
    unsigned long damage_ = 0;
    bool countChanges_ = false;
    XImage *shadow_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> threadCpuNs_{0};
    mutable std::mutex mutex_;
    std::vector<Notice> notices_;
};

// Notices closer together than this are one frame's.
constexpr std::int64_t SameFrameNs = 3000000;

struct Frames {
    std::int64_t count = 0;
    std::int64_t pixels = 0;
    std::int64_t changed = 0;
    // Gaps between frames longer than the bound, and the longest.
    std::int64_t late = 0;
    std::int64_t longestNs = 0;
    // When the first and the last frame came.
    std::int64_t firstNs = -1;
    std::int64_t lastNs = -1;
};

// The frames whose first notice falls in [from, to); the first of them is not
// judged late, as the time before it is not the animation's.
Frames framesIn(const std::vector<DamageWatch::Notice> &notices, std::int64_t from, std::int64_t to,
                std::int64_t lateNs)
{
    Frames f;
    std::int64_t last = -1;
    for (const DamageWatch::Notice &n : notices) {
        if (n.atNs < from || n.atNs >= to)
            continue;
        f.pixels += n.pixels;
        f.changed += n.changed;
        if (last >= 0 && n.atNs - last < SameFrameNs) {
            last = n.atNs;
            continue;
        }
        if (last >= 0) {
            const std::int64_t gap = n.atNs - last;
            f.late += gap > lateNs;
            f.longestNs = std::max(f.longestNs, gap);
        }
        ++f.count;
        last = n.atNs;
        if (f.firstNs < 0)
            f.firstNs = n.atNs;
        f.lastNs = n.atNs;
    }
    return f;
}

struct Spent {
    std::int64_t wallNs = 0;
    std::int64_t cpuNs = 0;
    std::int64_t serverNs = 0;
    std::int64_t fromNs = 0;
    std::int64_t toNs = 0;
};

// Runs the event loop for a time; the program's CPU time without the
// watching thread's, and the X server's.
Spent runFor(int ms, const DamageWatch &watch)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    Spent s;
    const std::int64_t cpu = cpuNs(CLOCK_PROCESS_CPUTIME_ID) - watch.cpuNs();
    const std::int64_t server = serverCpuNs();
    s.fromNs = nowNs();
    loop.exec();
    s.toNs = nowNs();
    s.wallNs = s.toNs - s.fromNs;
    s.cpuNs = cpuNs(CLOCK_PROCESS_CPUTIME_ID) - watch.cpuNs() - cpu;
    s.serverNs = server < 0 ? 0 : serverCpuNs() - server;
    return s;
}

void add(Spent &all, const Spent &s)
{
    all.wallNs += s.wallNs;
    all.cpuNs += s.cpuNs;
    all.serverNs += s.serverNs;
}

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

std::int64_t frameNsOf(TForm1 &form) { return std::int64_t(1e9 / form.ClientArea->pacer().frameRate()); }

// The form running at an interval, frame "Sonne", both trails.
void prepare(TForm1 &form, int interval)
{
    shared::sunWithBothTrails(form);
    form.ScrollBarGeschw->setValue(1001 - interval);
}

// Start's and Stop's repaints of the buttons are the click's, not the
// animation's.
void startAnimation(TForm1 &form)
{
    form.ButtonAnimStartClick(nullptr);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void stopAnimation(TForm1 &form)
{
    form.ButtonAnimStopClick(nullptr);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The window's damage watched from the benchmark's own X client, or the
// benchmark skipped with the reason.
bool watching(DamageWatch &watch, const QWidget &window, benchmark::State &state)
{
    if (watch.start(window.winId(), false))
        return true;
    state.SkipWithError("the X server reports no damage (DAMAGE extension)");
    return false;
}

void BM_FramesShown(benchmark::State &state)
{
    if (!onX11()) {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb and an X server");
        return;
    }
    const int interval = int(state.range(0));
    TForm1 form;
    prepare(form, interval);
    if (!bench::showExposed(form)) {
        state.SkipWithError("the window could not be shown");
        return;
    }
    DamageWatch watch;
    if (!watching(watch, form, state))
        return;
    const int total = (seconds > 0 ? seconds : 10) * 1000;
    for (auto _ : state) {
        // Frames a second from each slice's first frame to its last, as
        // Start's first step comes an interval after the click.
        std::int64_t frames = 0, spanNs = 0, late = 0, longestNs = 0;
        for (int i = 0; i < slices; ++i) {
            startAnimation(form);
            const Spent s = runFor(total / slices, watch);
            stopAnimation(form);
            const Frames f = framesIn(watch.notices(), s.fromNs, s.toNs, frameNsOf(form) * 5 / 4);
            if (f.count > 1) {
                frames += f.count - 1;
                spanNs += f.lastNs - f.firstNs;
            }
            late += f.late;
            longestNs = std::max(longestNs, f.longestNs);
        }
        const double rate = form.ClientArea->pacer().frameRate();
        const double shown = spanNs > 0 ? double(frames) / (double(spanNs) / 1e9) : 0;
        state.SetIterationTime(double(spanNs) / 1e9);
        state.counters["refresh_hz"] = rate;
        state.counters["frames_per_s"] = shown;
        state.counters["ratio"] = shown / rate;
        state.counters["late_frames"] = double(late);
        state.counters["longest_ms"] = double(longestNs) / 1e6;
    }
}

BENCHMARK(BM_FramesShown)->Arg(1)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_Zoomed(benchmark::State &state)
{
    if (!onX11()) {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb and an X server");
        return;
    }
    TForm1 form;
    prepare(form, 1);
    form.showFullScreen();
    if (!bench::showExposed(form)) {
        state.SkipWithError("the window could not be shown");
        return;
    }
    // Let the window manager's full screen settle.
    {
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
    }
    DamageWatch watch;
    if (!watching(watch, form, state))
        return;
    const int total = (seconds > 0 ? seconds : 20) * 1000;
    const auto zoomTo = [&form](qreal zoom) {
        form.ClientArea->setZoom(zoom);
        // Laid out for the part the window shows, so that the whole screen
        // is the scene's.
        form.MMneu->trigger();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    for (auto _ : state) {
        Spent zoomed, plain;
        Frames late, unzoomed;
        std::int64_t bytesZoomed = 0, bytesPlain = 0;
        for (int i = 0; i < slices; ++i) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool atFour = (turn == 0) == (i % 2 == 0);
                zoomTo(atFour ? 4.0 : 1.0);
                startAnimation(form);
                const std::int64_t before = bytesPut;
                const Spent s = runFor(total / slices, watch);
                (atFour ? bytesZoomed : bytesPlain) += bytesPut - before;
                stopAnimation(form);
                if (atFour) {
                    add(zoomed, s);
                    const Frames f = framesIn(watch.notices(), s.fromNs, s.toNs, frameNsOf(form) * 5 / 4);
                    late.count += f.count;
                    late.pixels += f.pixels;
                    late.late += f.late;
                    late.longestNs = std::max(late.longestNs, f.longestNs);
                } else {
                    add(plain, s);
                    const Frames f = framesIn(watch.notices(), s.fromNs, s.toNs, frameNsOf(form) * 5 / 4);
                    unzoomed.count += f.count;
                    unzoomed.pixels += f.pixels;
                    unzoomed.late += f.late;
                }
            }
        }
        zoomTo(1.0);
        const QSize screen = form.screen()->size();
        state.SetIterationTime(double(zoomed.wallNs) / 1e9);
        state.counters["screen_w"] = screen.width();
        state.counters["screen_h"] = screen.height();
        state.counters["late_frames"] = double(late.late);
        // The same count at 100 %, beside it: what the wake's and the X
        // server's own jitter make late without the zoom.
        state.counters["late_frames_100"] = double(unzoomed.late);
        state.counters["longest_ms"] = double(late.longestNs) / 1e6;
        state.counters["frames_per_s"] = double(late.count) / (double(zoomed.wallNs) / 1e9);
        // The pixels sent a frame, at 400 % and at 100 %.
        state.counters["pixels_400"] = double(bytesZoomed) / 4 / double(std::max<std::int64_t>(1, late.count));
        state.counters["pixels_100"] = double(bytesPlain) / 4 / double(std::max<std::int64_t>(1, unzoomed.count));
        const double cpuZoomed = double(zoomed.cpuNs) / double(zoomed.wallNs);
        const double cpuPlain = double(plain.cpuNs) / double(plain.wallNs);
        state.counters["cpu_400_pct"] = cpuZoomed * 100;
        state.counters["cpu_100_pct"] = cpuPlain * 100;
        state.counters["ratio"] = cpuZoomed / cpuPlain;
        state.counters["server_400_pct"] = double(zoomed.serverNs) / double(zoomed.wallNs) * 100;
        state.counters["server_100_pct"] = double(plain.serverNs) / double(plain.wallNs) * 100;
    }
}

BENCHMARK(BM_Zoomed)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The pixels the client area's paints covered.
class PaintArea : public QObject {
public:
    std::int64_t paints = 0;
    std::int64_t pixels = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                pixels += std::int64_t(r.width()) * r.height();
        }
        return false;
    }
};

// The bare window: it repaints one 30x30 rectangle of its ground every 16 ms.
class BareWindow : public QWidget {
public:
    void startRepainting() { id_ = startTimer(16, Qt::PreciseTimer); }
    void stopRepainting() { killTimer(id_); }

protected:
    void timerEvent(QTimerEvent *) override { update(QRect(380, 250, 30, 30)); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), (flip_ = !flip_) ? QColor(255, 251, 240) : QColor(0, 0, 255));
    }

private:
    int id_ = 0;
    bool flip_ = false;
};

void BM_AgainstBare(benchmark::State &state)
{
    if (!onX11()) {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb and an X server");
        return;
    }
    TForm1 form;
    prepare(form, 1);
    QMainWindow bare;
    auto *ground = new BareWindow;
    bare.setCentralWidget(ground);
    bare.resize(form.size());
    if (!bench::showExposed(form) || !bench::showExposed(bare)) {
        state.SkipWithError("the windows could not be shown");
        return;
    }
    DamageWatch watch;
    if (!watching(watch, form, state))
        return;
    const int total = (seconds > 0 ? seconds : 10) * 1000;
    for (auto _ : state) {
        Spent animated, plain;
        for (int i = 0; i < slices; ++i) {
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == (i % 2 == 0)) {
                    startAnimation(form);
                    add(animated, runFor(total / slices, watch));
                    stopAnimation(form);
                } else {
                    ground->startRepainting();
                    add(plain, runFor(total / slices, watch));
                    ground->stopRepainting();
                }
            }
        }
        // The pixels put against those changed, in a run of its own: reading
        // them back costs the server and the program.
        watch.stop();
        Frames sent;
        PaintArea painted;
        std::int64_t bytes = 0;
        if (watch.start(form.winId(), true)) {
            startAnimation(form);
            form.ClientArea->installEventFilter(&painted);
            const std::int64_t before = bytesPut;
            const Spent s = runFor(std::min(total, 5000), watch);
            bytes = bytesPut - before;
            form.ClientArea->removeEventFilter(&painted);
            stopAnimation(form);
            watch.stop();
            sent = framesIn(watch.notices(), s.fromNs, s.toNs, frameNsOf(form) * 5 / 4);
        }
        const double cpuAnimated = double(animated.cpuNs) / double(animated.wallNs);
        const double cpuPlain = double(plain.cpuNs) / double(plain.wallNs);
        state.SetIterationTime(double(animated.wallNs) / 1e9);
        state.counters["cpu_pct"] = cpuAnimated * 100;
        state.counters["bare_cpu_pct"] = cpuPlain * 100;
        state.counters["ratio"] = cpuAnimated / cpuPlain;
        state.counters["server_pct"] = double(animated.serverNs) / double(animated.wallNs) * 100;
        state.counters["bare_server_pct"] = double(plain.serverNs) / double(plain.wallNs) * 100;
        if (sent.count > 0 && sent.changed > 0) {
            // The window's damage is the bounding rectangle of each frame's
            // copy from the server's pixmap.
            state.counters["window_damage_per_frame"] = double(sent.pixels) / double(sent.count);
            state.counters["changed_per_frame"] = double(sent.changed) / double(sent.count);
            state.counters["bytes_per_frame"] = double(bytes) / double(sent.count);
            state.counters["sent_vs_changed"] = double(bytes) / 4 / double(sent.changed);
            state.counters["painted_per_frame"]
                = double(painted.pixels) / double(std::max<std::int64_t>(1, painted.paints));
        }
    }
}

BENCHMARK(BM_AgainstBare)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatform();
    seconds = std::stoi(bench::takeOption(argc, argv, "seconds", "0"));
    slices = std::max(1, std::stoi(bench::takeOption(argc, argv, "slices", "10")));
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    using R = RatioReporter;
    std::vector<R::Goal> goals;
    for (const std::string interval : {"1", "16"}) {
        const std::string name = "BM_FramesShown/" + interval;
        goals.push_back(R::ratio(name, name + " frames_per_s", "refresh_hz", R::atLeast(0.995)));
    }
    goals.push_back(R::value("BM_Zoomed", "late_frames", R::atMost(1)));
    goals.push_back(R::ratio("BM_Zoomed", "cpu at 400 %", "cpu at 100 %", R::atMost(2)));
    goals.push_back(R::ratio("BM_AgainstBare", "cpu", "bare cpu", R::atMost(1.2)));
    goals.push_back(R::value("BM_AgainstBare", "sent_vs_changed", R::atMost(2)));
    return R::run(argc, argv, goals);
}
