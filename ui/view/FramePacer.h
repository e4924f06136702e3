// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_FRAMEPACER_H
#define SELVARO_UI_FRAMEPACER_H

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QVarLengthArray>

#include <array>
#include <cstddef>

class QScreen;
class QWidget;
class QWindow;

// Gathers what the steps change on a widget and asks it to repaint that at
// most once a display frame. Steps at 1 ms would otherwise ask for a thousand
// paints a second where the screen shows sixty. A change after a frame's rest
// is shown as soon as the event that made it is done, so at slow speeds every
// step is.
class FramePacer : public QObject {
    Q_OBJECT

public:
    explicit FramePacer(QWidget *target);

    // One of the bodies moved from one place to another: of its places
    // since the last frame, only the one shown then and the newest are
    // painted, the ones between were never on the screen.
    void addMove(std::size_t body, const QRect &was, const QRect &is);
    // Anything else, such as a new dot: within a body's place already, or
    // gathered in one more rectangle.
    void addDamage(const QRect &rect);
    // The widget was painted: a body that moved since the last frame may now
    // show at its newest place, where the frame handed on did not expect it,
    // and that place is painted again at the next frame too.
    void painted();
    // Hands the damage on now, or at the next frame if one was shown lately.
    void scheduleFrame();
    // Hands on whatever the steps since the last frame have changed, now.
    void flushDamage();
    // Forgets the damage: the whole widget is repainted anyway.
    void clear();
    // Between hold() and release(), a frame that is due waits for
    // release(), which paints it there and then. Around a timer's wake, this
    // spares each frame the events that would otherwise carry it to the
    // paint: measured at 1 ms, a frame costs 1 system call with it and 8
    // without.
    void hold();
    void release();
    // Whether changes wait for the next frame.
    bool framePending() const { return frame_.isActive() || flushQueued_ || flushAtRelease_ || hasDamage(); }

    // How many times a second the screen is asked to repaint at most: the
    // screen's refresh rate.
    qreal frameRate() const;

    static constexpr std::size_t Bodies = 3;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Follows the window the widget is shown in, once it has one.
    void followWindow();
    void followScreen(QScreen *screen);
    bool hasDamage() const;
    // The frame's damage as a few rectangles, those close together joined.
    QRegion damage() const;
    // Hands the damage on, to be painted at once or through an update.
    void flush(bool now);

    QWidget *target_;
    // A frame's damage is a few rectangles, never one huge one when the
    // bodies lie far apart. Measured at 1 ms: a rectangle for every change
    // cost some 77 ground paints and image copies a frame; one rectangle for
    // each body's path through a frame's 16 steps put 30 to 86 KB a frame
    // through the X connection, in two writes.
    struct Move {
        QRect shown;
        QRect now;
        // Where a paint before the frame drew it, between the two.
        QRect painted;
        bool moved = false;
    };
    std::array<Move, Bodies> moves_;
    // The new dots, each with those close to it in one rectangle. Far apart
    // (at 1 ms on a screen of 3840x2160 the Moon's dots of a frame lie on
    // half a circle 300 pixels across), one box around them all put some
    // 270,000 pixels a frame through the X connection for 1,200 that
    // changed.
    QVarLengthArray<QRect, 16> dots_;
    QTimer frame_;
    bool flushQueued_ = false;
    bool held_ = false;
    bool flushAtRelease_ = false;
    QElapsedTimer sinceFrame_;
    // The screen's rate, 0 until the widget is first shown. Asked at every
    // step, finding the screen walks up the widgets to the window, which a
    // step at 16 ms finds out of the cache (measured: one percent of the
    // CPU), so it is kept and follows the window's screen and that screen's
    // rate.
    qreal rate_ = 0;
    QPointer<QWindow> watchedWindow_;
    QPointer<QScreen> watchedScreen_;
};

#endif
