// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathWindow.h"

#include "Color.h"
#include "Translations.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Samples a step: 2,160 points a year, 180 to each loop at 0.30; and the
// stretch in the inset.
constexpr int SamplesPerStep = 6;
// Sample count handed to nearFirstNewMoon for the stretch drawn in the inset.
constexpr int InsetSamples = 600;

const QColor EarthColor(0, 0, 255);
const QColor MoonColor(255, 128, 0);
const QColor SunColor(255, 200, 0);

// The year's path and the Earth's circle, and near the Earth at the first new
// moon, magnified.
class PathView : public QWidget {
public:
    // Minimum size 1 × 1 lets the layout shrink the view freely; the cream background comes from
    // the palette and autoFill, so paintEvent never clears it.
    explicit PathView(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("PathView"));
        setMinimumSize(1, 1);
        setAutoFillBackground(true);
        QPalette cream = palette();
        cream.setColor(QPalette::Window, selvaro::toQColor(selvaro::clCream));
        setPalette(cream);
    }

    // The year's polygon is rebuilt only here, once per ratio change, so each repaint just maps
    // and draws the stored points.
    void setRatio(double ratio)
    {
        ratio_ = ratio;
        year_ = MoonPath::year(ratio, SamplesPerStep);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
        if (area.width() < 4 || area.height() < 4)
            return;

        // The whole year, the Sun in the middle.
        const QPointF sun = area.center();
        // The Moon's farthest reach from the Sun is 1 + ratio Earth distances, so this keeps the
        // whole path inside the area. A 400 × 400 area at ratio 0.30 gives 200 / 1.3 ≈ 153.8
        // pixels per Earth distance.
        const double scale = std::min(area.width(), area.height()) / 2 / (1 + ratio_);
        p.setPen(QPen(EarthColor, 2));
        p.drawEllipse(sun, scale, scale);
        drawPath(p, year_, sun, scale, QPointF(0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(SunColor);
        p.drawEllipse(sun, 6, 6);

        // The inset: a square in the lower right, showing the neighbourhood
        // of the Earth at the first new moon, magnified so that the Moon's
        // distance is a fifth of it. Needed only where the whole picture
        // shows the Moon's distance smaller than that.
        const double side = std::min(area.width(), area.height()) * 0.4;
        // Pixels per Earth distance in the inset: the ratio then spans a fifth of the side. With
        // side 160, ratio 0.30 gives 160 / 1.5 ≈ 106.7, below 153.8, so there is no inset. Ratio
        // 0.0026 gives 160 / 0.013 ≈ 12 300.
        const double insetScale = side / (5 * ratio_);
        if (side < 24 || insetScale <= scale)
            return;
        const QRectF inset(area.right() - side, area.bottom() - side, side, side);
        const double newMoon = MoonPath::firstNewMoon();
        const QPointF earthThere = MoonPath::earth(newMoon);
        // Where the inset looks, marked on the whole picture.
        const double reach = side / 2 / insetScale * scale;
        const QPointF there = toScreen(earthThere, sun, scale, QPointF(0, 0));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        p.drawRect(QRectF(there - QPointF(reach, reach), there + QPointF(reach, reach)));

        // Only the stretch of time that passes through the inset, finely.
        const MoonPath::Stretch near = MoonPath::nearFirstNewMoon(ratio_, InsetSamples);
        const QPolygonF earth = MoonPath::toQt(near.earth), moon = MoonPath::toQt(near.moon);
        // Saved and restored because the clip and brush below must not reach later drawing.
        p.save();
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(palette().color(QPalette::Window));
        p.drawRect(inset);
        p.setClipRect(inset.adjusted(1, 1, -1, -1));
        p.setPen(QPen(EarthColor, 2));
        // Both polylines are drawn relative to the Earth at the first new moon, so that point sits
        // at the inset's centre, where the Earth's dot is drawn.
        p.drawPolyline(toScreen(earth, inset.center(), insetScale, earthThere));
        drawPath(p, moon, inset.center(), insetScale, earthThere);
        p.setPen(Qt::NoPen);
        p.setBrush(EarthColor);
        p.drawEllipse(inset.center(), 4, 4);
        p.restore();
    }

private:
    // Subtracts the origin, flips y, scales, then shifts to the centre. For example, origin (0,
    // 0), point (1, 0), scale 100 and centre (200, 200) give (300, 200).
    static QPointF toScreen(QPointF point, QPointF centre, double scale, QPointF origin)
    {
        // y up in the model, down on the screen.
        return centre + QPointF(point.x() - origin.x(), origin.y() - point.y()) * scale;
    }

    static QPolygonF toScreen(const QVector<QPointF> &points, QPointF centre, double scale, QPointF origin)
    {
        QPolygonF screen;
        screen.reserve(points.size());
        for (const QPointF &m : points)
            screen << toScreen(m, centre, scale, origin);
        return screen;
    }

    static void drawPath(QPainter &p, const QVector<QPointF> &points, QPointF centre, double scale, QPointF origin)
    {
        // Two thin lines side by side, not one of width 2: Qt draws thin
        // lines by a fast path of its own, and a year's path at width 2 took
        // 6 ms of CPU at 640 x 760 against 0.3 ms for one thin line
        // (path_window_bench).
        QPen pen(MoonColor, 1);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPolygonF line = toScreen(points, centre, scale, origin);
        p.drawPolyline(line);
        // The second copy is shifted by 0.6 pixels on both axes, so the pair reads as a line about
        // 2 pixels wide.
        line.translate(0.6, 0.6);
        p.drawPolyline(line);
    }

    // year_ stays empty until setRatio; the PathWindow constructor calls setPosition, and so
    // setRatio, before the window is first shown.
    double ratio_ = MoonPath::ProgramRatio;
    QPolygonF year_;
};

// Under the slider: where the thresholds and the true ratio lie.
class RatioScale : public QWidget {
public:
    RatioScale(QSlider *slider, QWidget *parent) : QWidget(parent), slider_(slider)
    {
        setObjectName(QStringLiteral("RatioScale"));
        setMinimumHeight(fontMetrics().height() + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOptionSlider option;
        option.initFrom(slider_);
        option.orientation = Qt::Horizontal;
        option.minimum = slider_->minimum();
        option.maximum = slider_->maximum();
        const QRect handle
            = slider_->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider_);
        // The pixel range over which the handle's left edge travels; kept at least 1 so a
        // zero-width slider still has a span to map onto.
        const int span = std::max(slider_->width() - handle.width(), 1);
        const std::array<std::pair<double, QString>, 3> marks{{
            {MoonPath::CuspRatio, QStringLiteral("1/13")},
            {MoonPath::ConvexRatio, QStringLiteral("1/169")},
            {MoonPath::TrueRatio, PathWindow::tr("Wirklichkeit")},
        }};
        p.setPen(palette().color(QPalette::WindowText));
        for (const auto &[ratio, label] : marks) {
            // The slider's offset within this widget, plus half a handle so the tick lies under
            // the handle's centre, plus the position QStyle maps from PathWindow::position. Each
            // tick therefore sits where the slider lands on that exact ratio.
            const int at = slider_->x() - this->x() + handle.width() / 2
                + QStyle::sliderPositionFromValue(slider_->minimum(), slider_->maximum(), PathWindow::position(ratio),
                                                  span);
            p.drawLine(at, 0, at, 5);
            const int w = fontMetrics().horizontalAdvance(label);
            // The label is centred on its tick but clamped to lie inside the widget, so marks near
            // either end are not cut off.
            p.drawText(std::clamp(at - w / 2, 0, std::max(width() - w, 0)), 6 + fontMetrics().ascent(), label);
        }
    }

private:
    QSlider *slider_;
};

} // namespace

// Qt::Window makes this a top-level window of its own even though it has a parent.
PathWindow::PathWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PathWindow"));
    setWindowTitle(tr("Mondbahn bei jedem Abstand"));

    auto *view = new PathView(this);
    view_ = view;
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("MondabstandSlider"));
    // Position 0 gives the program's ratio and SliderSteps gives the true one, following ratioAt.
    slider_->setRange(0, SliderSteps);
    slider_->setSingleStep(1);
    slider_->setPageStep(50);
    slider_->setAccessibleName(tr("Abstand des Mondes"));
    slider_->setToolTip(tr("Abstand des Mondes von der Erde, als Teil des Abstands der Erde von der Sonne"));
    auto *scale = new RatioScale(slider_, this);
    shapeLabel_ = new QLabel(this);
    shapeLabel_->setObjectName(QStringLiteral("ShapeLabel"));
    auto *text = new QLabel(
        tr("Im Programm ist der Mond 0,30-mal so weit von der Erde entfernt wie die Erde von der Sonne. In "
           "Wirklichkeit sind es 384 400 km zu 149,6 Mio. km, nur 0,0026-mal so weit: Das Programm zeigt den "
           "Abstand über hundertmal zu groß. Nur deshalb macht die Mondbahn um die Sonne Schleifen.\n\n"
           "In Wirklichkeit zieht die Sonne den Mond etwa doppelt so stark an wie die Erde. Darum ist seine "
           "Bahn überall zur Sonne hin gekrümmt, wie die Bahn der Erde, nur ein wenig gewellt.\n\n"
           "1/13 und 1/169: Im Modelljahr läuft der Mond 13-mal um die Erde, während die Erde einmal um die "
           "Sonne läuft. Bleibt es bei 13 Runden, so macht die Bahn Schleifen, solange der Mond mehr als 1/13 "
           "des Abstands Sonne–Erde von der Erde entfernt ist: Dann läuft er außen zeitweise rückwärts. Bei "
           "genau 1/13 hat sie Spitzen, darunter Wellen. Unter 1/169 (169 = 13 × 13) ist sie überall zur Sonne "
           "hin gekrümmt."),
        this);
    text->setObjectName(QStringLiteral("ExplanationLabel"));
    text->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view, 1);
    layout->addWidget(slider_);
    layout->addWidget(scale);
    layout->addWidget(shapeLabel_);
    layout->addWidget(text);

    // Both connections fire on each move. The explicit setPosition call is needed because setting
    // up the slider emits no valueChanged for its starting value, and without it the label would
    // start empty.
    connect(slider_, &QSlider::valueChanged, this, &PathWindow::setPosition);
    connect(slider_, &QSlider::valueChanged, scale, qOverload<>(&QWidget::update));
    setPosition(slider_->value());
    resize(640, 760);
}

void PathWindow::setPosition(int position)
{
    ratio_ = ratioAt(position);
    static_cast<PathView *>(view_)->setRatio(ratio_);
    const QLocale locale = selvaro::programLocale();
    // Two decimals for the program's 0,30, two digits for the small ones.
    const QString ratio = ratio_ >= 0.1 ? locale.toString(ratio_, 'f', 2) : locale.toString(ratio_, 'g', 2);
    shapeLabel_->setText(tr("Abstand Erde–Mond = %1 × Abstand Sonne–Erde: %2").arg(ratio, shapeName(shape())));
}

QString PathWindow::shapeName(MoonPath::Shape shape)
{
    switch (shape) {
    case MoonPath::Shape::Schleifen:
        return tr("Bahn mit Schleifen");
    case MoonPath::Shape::Spitzen:
        return tr("Bahn mit Spitzen");
    case MoonPath::Shape::Wellen:
        return tr("Bahn mit Wellen");
    case MoonPath::Shape::NachInnenGekruemmt:
        return tr("Bahn überall zur Sonne hin gekrümmt");
    }
    // Reached only for a value outside the four enumerators.
    return QString();
}

namespace {

// Logarithmic position: the program's ratio gives 0 and the true ratio gives SliderSteps. Ratios
// outside that range give values below 0 or above SliderSteps, and position clamps them.
double exactPosition(double ratio)
{
    return std::log(ratio / MoonPath::ProgramRatio) / std::log(MoonPath::TrueRatio / MoonPath::ProgramRatio)
        * PathWindow::SliderSteps;
}

} // namespace

// Rounded to the nearest whole step, then clamped to the slider's range.
int PathWindow::position(double ratio) { return std::clamp(int(std::lround(exactPosition(ratio))), 0, SliderSteps); }

// The four named ratios are tried first, so their own positions return the constants exactly and
// shape() sees a threshold precisely at its value. Any other position is interpolated
// geometrically: with 0.30 and 0.0026, position 500 gives √(0.30 × 0.0026) ≈ 0.028.
double PathWindow::ratioAt(int position)
{
    for (const double exact : {MoonPath::ProgramRatio, MoonPath::CuspRatio, MoonPath::ConvexRatio, MoonPath::TrueRatio})
        if (position == PathWindow::position(exact))
            return exact;
    const double fraction = double(std::clamp(position, 0, SliderSteps)) / SliderSteps;
    return MoonPath::ProgramRatio * std::pow(MoonPath::TrueRatio / MoonPath::ProgramRatio, fraction);
}
