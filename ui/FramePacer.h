// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_FRAMEPACER_H
#define SELVARO_UI_FRAMEPACER_H

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <vector>

class QWidget;

// Gathers what the steps change on a widget and asks it to repaint that at
// most once a display frame. Steps at 1 ms would otherwise ask for a thousand
// paints a second where the screen shows sixty. A change after a frame's rest
// is shown at once, so at slow speeds every step is.
class FramePacer : public QObject {
    Q_OBJECT

public:
    explicit FramePacer(QWidget *target);

    void addDamage(const QRect &rect);
    // Hands the damage on now, or at the next frame if one was shown lately.
    void scheduleFrame();
    // Hands on whatever the steps since the last frame have changed, now.
    void flushDamage();
    // Forgets the damage: the whole widget is repainted anyway.
    void clear();
    // Whether changes wait for the next frame.
    bool framePending() const { return frame_.isActive() || !damage_.empty(); }

    // How many times a second the screen is asked to repaint at most: the
    // screen's refresh rate.
    qreal frameRate() const;

private:
    QWidget *target_;
    std::vector<QRect> damage_;
    QTimer frame_;
    QElapsedTimer sinceFrame_;
};

#endif
