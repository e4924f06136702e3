// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_PATHWINDOW_H
#define SELVARO_UI_PATHWINDOW_H

#include "MoonPath.h"

#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;
class QSlider;

// The Earth's circle and the Moon's path around the Sun for one year, drawn
// for a Moon distance chosen on a slider between the program's own (0.30 of
// the Earth's distance) and the true one (0.0026), on a logarithmic scale,
// with the path near the Earth magnified in an inset. It works from the
// model's rates alone and never touches the scene.
class PathWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int SliderSteps = 1000;

    explicit PathWindow(QWidget *parent = nullptr);

    double ratio() const { return ratio_; }
    MoonPath::Shape shape() const { return MoonPath::shape(ratio_); }
    static QString shapeName(MoonPath::Shape shape);

    // The slider's position for a ratio and the ratio at a position; the
    // positions nearest the program's ratio, the two thresholds and the true
    // ratio give exactly those.
    static int position(double ratio);
    static double ratioAt(int position);

    QSlider *slider() const { return slider_; }
    QWidget *pathView() const { return view_; }

private:
    void setPosition(int position);

    double ratio_ = MoonPath::ProgramRatio;
    QWidget *view_ = nullptr;
    QSlider *slider_ = nullptr;
    QLabel *shapeLabel_ = nullptr;
};

#endif
