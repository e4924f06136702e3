// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhaseMarks.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>

void PhaseMarks::clear()
{
    tracker_.clear();
    marks_.clear();
}

QRectF PhaseMarks::stepped(const selvaro::Scene &scene)
{
    QRectF area;
    const std::size_t added = tracker_.stepped(scene);
    const std::vector<selvaro::PhaseTracker::Mark> &all = tracker_.marks();
    for (std::size_t i = all.size() - added; i < all.size(); ++i) {
        marks_.push_back({all[i].phase, QPointF(all[i].x, all[i].y)});
        area |= rectOf(marks_.back());
    }
    return area;
}

QRectF PhaseMarks::rectOf(const Mark &mark)
{
    const double r = MarkRadius + 1;
    return QRectF(mark.centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
}

QString PhaseMarks::name(Phase phase)
{
    using selvaro::MoonPhase;
    switch (phase) {
    case Vollmond:
        return name(MoonPhase::Vollmond);
    case LetztesViertel:
        return name(MoonPhase::LetztesViertel);
    case Neumond:
        return name(MoonPhase::Neumond);
    case ErstesViertel:
        return name(MoonPhase::ErstesViertel);
    }
    return QString();
}

QString PhaseMarks::name(selvaro::MoonPhase::Name name)
{
    using selvaro::MoonPhase;
    switch (name) {
    case MoonPhase::Neumond:
        return QCoreApplication::translate("PhaseMarks", "Neumond");
    case MoonPhase::ZunehmendeSichel:
        return QCoreApplication::translate("PhaseMarks", "zunehmende Sichel");
    case MoonPhase::ErstesViertel:
        return QCoreApplication::translate("PhaseMarks", "zunehmender Halbmond (erstes Viertel)");
    case MoonPhase::ZunehmenderMond:
        return QCoreApplication::translate("PhaseMarks", "zunehmender Mond");
    case MoonPhase::Vollmond:
        return QCoreApplication::translate("PhaseMarks", "Vollmond");
    case MoonPhase::AbnehmenderMond:
        return QCoreApplication::translate("PhaseMarks", "abnehmender Mond");
    case MoonPhase::LetztesViertel:
        return QCoreApplication::translate("PhaseMarks", "abnehmender Halbmond (letztes Viertel)");
    case MoonPhase::AbnehmendeSichel:
        return QCoreApplication::translate("PhaseMarks", "abnehmende Sichel");
    }
    return QString();
}

// The Moon as seen from the Earth: dark at new moon, bright at full moon, lit
// on the right at first quarter and on the left at last quarter.
void PhaseMarks::paintMark(QPainter &p, Phase phase, const QPointF &centre)
{
    const QRectF disc(centre - QPointF(MarkRadius, MarkRadius), QSizeF(2 * MarkRadius, 2 * MarkRadius));
    p.setPen(Qt::NoPen);
    p.setBrush(phase == Neumond ? QColor(40, 40, 40) : QColor(255, 255, 255));
    p.drawEllipse(disc);
    if (phase == ErstesViertel || phase == LetztesViertel) {
        QPainterPath dark;
        dark.moveTo(centre);
        dark.arcTo(disc, phase == ErstesViertel ? 90 : -90, 180);
        dark.closeSubpath();
        p.setBrush(QColor(40, 40, 40));
        p.drawPath(dark);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(disc);
}

namespace {

// A painter takes a picture's pixel ratio as its scale only from 1 up:
// zoomed out, the marks and the legend would be drawn at 100 % and cut at
// the smaller picture's edge, so below 1 the scale is given here.
void scaleBelowOne(QPainter &p, qreal scale)
{
    if (scale < 1 && p.deviceTransform().m11() == 1)
        p.scale(scale, scale);
}

} // namespace

const QImage &PhaseMarks::markImage(Phase phase, qreal scale) const
{
    if (scale != imageScale_) {
        imageScale_ = scale;
        for (int i = 0; i < 4; ++i)
            images_[i] = markPicture(Phase(i), scale);
    }
    return images_[phase];
}

QImage PhaseMarks::markPicture(Phase phase, qreal scale)
{
    const double side = 2 * (MarkRadius + 1);
    QImage image(QSize(int(std::ceil(side * scale)), int(std::ceil(side * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter ip(&image);
    scaleBelowOne(ip, scale);
    ip.setRenderHint(QPainter::Antialiasing);
    paintMark(ip, phase, QPointF(side / 2, side / 2));
    return image;
}

const QImage &PhaseMarks::legendImage(const QSizeF &size, const QString &note, qreal scale) const
{
    if (scale != legendScale_ || note != legendNote_ || legend_.isNull() || legend_.size() != (size * scale).toSize()) {
        legendScale_ = scale;
        legendNote_ = note;
        legend_ = legendPicture(size, note, scale);
    }
    return legend_;
}

QImage PhaseMarks::legendPicture(const QSizeF &size, const QString &note, qreal scale)
{
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter lp(&image);
    scaleBelowOne(lp, scale);
    paintLegend(lp, QRectF(QPointF(0, 0), size), note);
    return image;
}

namespace {

// On the pixel nearest the corner, where a raster puts a picture by itself:
// a vector file or a page rendered back at the picture's size then shows the
// very pixels the window does. The pixels are the device's where it has the
// picture's resolution (a window below a menu bar of 34.5 device pixels is
// offset by half of one), else the picture's own, counted from its corner.
void drawOnPixel(QPainter &p, const QPointF &corner, const QImage &image, qreal dpr)
{
    const QTransform grid = p.deviceTransform().m11() == dpr ? p.deviceTransform() : QTransform::fromScale(dpr, dpr);
    const QPointF at = grid.map(corner);
    p.drawImage(grid.inverted().map(QPointF(std::floor(at.x() + 0.5), std::floor(at.y() + 0.5))), image);
}

} // namespace

void PhaseMarks::paint(QPainter &p, const QRectF &legend, const QString &note, const QRegion &region, qreal dpr) const
{
    const QRect reach = region.boundingRect();
    for (const Mark &m : marks_) {
        const QRectF r = rectOf(m);
        if (reach.intersects(r.toAlignedRect()) && region.intersects(r.toAlignedRect()))
            drawOnPixel(p, r.topLeft(), markImage(m.phase, dpr), dpr);
    }
    if (region.intersects(legend.toAlignedRect()))
        drawOnPixel(p, legend.topLeft(), legendImage(legend.size(), note, dpr), dpr);
}

namespace {

constexpr double LegendWidth = 130;
constexpr double LineHeight = 18;
constexpr double TextLeft = 24;
constexpr double NoteMargin = 7;
constexpr double NoteTop = 4 * LineHeight + 4;

QFont legendFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

// The note's lines are its own, not wrapped: the legend is as wide as the
// widest of them, but no narrower than without the note. In one line the
// note had made the legend as wide as the window shows at 400 %.
constexpr int NoteFlags = Qt::AlignLeft | Qt::AlignTop;

QRectF noteRect(const QRectF &legend, const QString &note)
{
    const QPointF at(legend.left() + NoteMargin, legend.top() + NoteTop);
    return QFontMetricsF(legendFont()).boundingRect(QRectF(at, QSizeF(0, 0)), NoteFlags, note);
}

// As wide as its longest name, in the language shown.
double legendWidth()
{
    const QFontMetricsF metrics(legendFont());
    double widest = 0;
    for (const PhaseMarks::Phase phase :
         {PhaseMarks::Neumond, PhaseMarks::ErstesViertel, PhaseMarks::Vollmond, PhaseMarks::LetztesViertel})
        widest = std::max(widest, metrics.horizontalAdvance(PhaseMarks::name(phase)));
    return std::max(LegendWidth, std::ceil(TextLeft + widest + NoteMargin));
}

} // namespace

QRectF PhaseMarks::legendRect(const QPointF &topRight, const QString &note)
{
    QSizeF size(legendWidth(), 4 * LineHeight + 8);
    if (!note.isEmpty()) {
        const QRectF lines = noteRect(QRectF(), note);
        size = QSizeF(std::max(size.width(), std::ceil(lines.width()) + 2 * NoteMargin),
                      std::ceil(lines.bottom()) + NoteMargin);
    }
    return QRectF(topRight - QPointF(size.width(), 0), size);
}

void PhaseMarks::paintLegend(QPainter &p, const QRectF &rect, const QString &note)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::gray, 1));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setFont(legendFont());
    const Phase order[] = {Neumond, ErstesViertel, Vollmond, LetztesViertel};
    for (int i = 0; i < 4; ++i) {
        const QPointF centre(rect.left() + 12, rect.top() + 13 + LineHeight * i);
        paintMark(p, order[i], centre);
        p.setPen(Qt::black);
        p.drawText(QPointF(rect.left() + TextLeft, centre.y() + 5), name(order[i]));
    }
    if (!note.isEmpty())
        p.drawText(noteRect(rect, note), NoteFlags, note);
    p.restore();
}
