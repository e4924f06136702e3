// SPDX-License-Identifier: GPL-3.0-or-later
#include "FramePacer.h"

#include "RefreshRate.h"

#include <QEvent>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

FramePacer::FramePacer(QWidget *target) : QObject(target), target_(target)
{
    frame_.setSingleShot(true);
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, &FramePacer::flushDamage);
    target->installEventFilter(this);
}

namespace {

constexpr qint64 JoinSlack = 256;

qint64 areaOf(const QRect &r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

} // namespace

void FramePacer::addMove(std::size_t body, const QRect &was, const QRect &is)
{
    Move &m = moves_[body];
    if (!m.moved) {
        m.shown = was;
        m.moved = true;
    }
    m.now = is;
}

void FramePacer::addDamage(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    // A body's newest place may still move on before the frame.
    for (const Move &m : moves_)
        if (m.moved && m.shown.contains(rect))
            return;
    // Joined with the first that it lies close to, as the frame's
    // rectangles are.
    for (QRect &d : dots_) {
        if (d.contains(rect))
            return;
        const QRect both = d | rect;
        if (areaOf(both) <= areaOf(d) + areaOf(rect) + JoinSlack) {
            d = both;
            return;
        }
    }
    dots_.append(rect);
}

// A frame's update is painted when the event loop comes to it, and a wake's
// steps may come first: the paint draws the bodies where they are then, but
// only within the frame's damage. Measured at 1 ms after a year of both
// trails, one run in three left part of the Earth on the screen, a body's
// place that no frame's damage held.
void FramePacer::painted()
{
    for (Move &m : moves_)
        if (m.moved)
            m.painted |= m.now;
}

bool FramePacer::hasDamage() const
{
    return std::any_of(moves_.begin(), moves_.end(), [](const Move &m) { return m.moved; }) || !dots_.isEmpty();
}

// Rectangles that overlap or lie close together are painted as one: each
// rectangle of a region costs a paint of the ground and a put on the screen
// of its own, and overlapping ones are cut into bands. Measured at 1 ms:
// eight boxes of dots, some 25 bands a frame, cost two and a half times the
// instructions of one box. Since each rectangle is painted under a clip of
// its own, one more costs about what 256 pixels more do: at 1 ms, joined
// only that far, a frame sent 2,250 pixels for 1,150 changed, not 3,100,
// for the same CPU, and at 100 ms a step took the same instructions.
QRegion FramePacer::damage() const
{
    QVarLengthArray<QRect, 2 * Bodies + 16> rects;
    const auto add = [&](const QRect &r) {
        if (!r.isEmpty())
            rects.append(r);
    };
    for (const Move &m : moves_) {
        if (m.moved) {
            add(m.shown);
            add(m.painted);
            add(m.now);
        }
    }
    for (const QRect &d : dots_)
        add(d);
    qsizetype n = rects.size();
    qint64 area = 0;
    for (qsizetype i = 0; i < n; ++i)
        area += areaOf(rects[i]);
    for (bool joined = true; joined;) {
        joined = false;
        for (qsizetype i = 0; i < n && !joined; ++i) {
            for (qsizetype j = i + 1; j < n; ++j) {
                const QRect both = rects[i] | rects[j];
                if (areaOf(both) <= areaOf(rects[i]) + areaOf(rects[j]) + JoinSlack) {
                    rects[i] = both;
                    rects[j] = rects[--n];
                    joined = true;
                    break;
                }
            }
        }
    }
    // All of them as one where that paints no more than their rectangles
    // would cost apart. It was one where that painted at most twice their
    // pixels, which zoomed to 400 % or full screen on 3840x2160 put some
    // 100,000 pixels more a frame through the X connection.
    QRect all;
    for (qsizetype i = 0; i < n; ++i)
        all |= rects[i];
    if (areaOf(all) <= area + (n - 1) * JoinSlack)
        return all;
    QRegion region;
    for (qsizetype i = 0; i < n; ++i)
        region += rects[i];
    return region;
}

void FramePacer::scheduleFrame()
{
    if (frame_.isActive() || flushQueued_ || flushAtRelease_ || !hasDamage())
        return;
    const qint64 frameNs = qint64(1e9 / frameRate());
    const qint64 sinceNs = sinceFrame_.isValid() ? sinceFrame_.nsecsElapsed() : frameNs;
    // A timer woken once a frame comes a little early as often as late: a
    // quarter frame's slack spares those wakes a timer of the pacer's own
    // (measured at 16 ms: one on every second or third step).
    if (sinceNs >= frameNs - frameNs / 4) {
        // After the event that made the step: a timer's wake makes all its
        // due steps at once, and they are shown together.
        if (held_) {
            flushAtRelease_ = true;
            return;
        }
        flushQueued_ = true;
        QMetaObject::invokeMethod(this, &FramePacer::flushDamage, Qt::QueuedConnection);
    } else {
        frame_.start(int((frameNs - sinceNs + 999999) / 1000000));
    }
}

void FramePacer::flushDamage() { flush(false); }

void FramePacer::flush(bool now)
{
    frame_.stop();
    flushQueued_ = false;
    flushAtRelease_ = false;
    const QRegion region = damage();
    moves_.fill(Move());
    dots_.clear();
    sinceFrame_.start();
    if (region.isEmpty())
        return;
    if (now)
        target_->repaint(region);
    else
        target_->update(region);
}

void FramePacer::clear()
{
    frame_.stop();
    flushQueued_ = false;
    flushAtRelease_ = false;
    moves_.fill(Move());
    dots_.clear();
}

void FramePacer::hold() { held_ = true; }

void FramePacer::release()
{
    held_ = false;
    if (flushAtRelease_)
        flush(true);
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    // Shown, the widget has its window, and the window its screen.
    if (watched == target_ && event->type() == QEvent::Show)
        followWindow();
    return QObject::eventFilter(watched, event);
}

void FramePacer::followWindow()
{
    QWindow *window = target_->window()->windowHandle();
    if (!window || window == watchedWindow_)
        return;
    if (watchedWindow_)
        disconnect(watchedWindow_, &QWindow::screenChanged, this, &FramePacer::followScreen);
    watchedWindow_ = window;
    connect(window, &QWindow::screenChanged, this, &FramePacer::followScreen);
    followScreen(window->screen());
}

void FramePacer::followScreen(QScreen *screen)
{
    if (watchedScreen_)
        disconnect(watchedScreen_, &QScreen::refreshRateChanged, this, nullptr);
    watchedScreen_ = screen;
    rate_ = 0;
    if (!screen)
        return;
    connect(screen, &QScreen::refreshRateChanged, this, [this](qreal rate) { rate_ = selvaro::saneRefreshRate(rate); });
    rate_ = selvaro::saneRefreshRate(screen->refreshRate());
}

qreal FramePacer::frameRate() const
{
    if (rate_ > 0)
        return rate_;
    QWindow *window = target_->window()->windowHandle();
    QScreen *s = window ? window->screen() : target_->screen();
    return selvaro::saneRefreshRate(s ? s->refreshRate() : 0);
}
