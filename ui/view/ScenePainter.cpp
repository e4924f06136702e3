// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScenePainter.h"

#include "Color.h"

#include <QBitmap>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Only the box's part of the picture is ever drawn, so only that is kept:
// a vector file would otherwise hold all of it.
QPixmap logoFrom(const QString &path, const QSize &box, qreal dpr)
{
    QPixmap picture(path);
    if (picture.isNull())
        return picture;
    const QImage image = picture.toImage();
    picture.setMask(picture.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    picture = picture.copy(QRect(QPoint(0, 0), (QSizeF(box) * dpr).toSize()));
    picture.setDevicePixelRatio(dpr);
    return picture;
}

} // namespace

void ScenePainter::setLogoGeometry(const QRect &geometry)
{
    logoGeometry_ = geometry;
    setLogoPath(logoPath_);
}

void ScenePainter::setLogoPath(const QString &path)
{
    logoPath_ = path;
    logo_ = logoFrom(path, logoGeometry_.size(), 1.0);
    const int dot = path.lastIndexOf(u'.');
    logo2x_ = path.isEmpty()
        ? QPixmap()
        : logoFrom((dot < 0 ? path : path.left(dot)) + QStringLiteral("@2x.png"), logoGeometry_.size(), 2.0);
}

namespace {

// The pen runs along the middle of the outermost pixels, so the body covers
// exactly its Width x Height pixels at any pixel ratio. Lit by the Sun, the
// half away from the light is filled darker, within the very same circle:
// the outline is drawn again over the edge of that half, so the body's
// place, size and outline stay the plain body's pixel for pixel.
void drawBody(QPainter &p, const selvaro::Body &b, QPointF at, int outline, std::optional<double> light = std::nullopt)
{
    const qreal half = outline / 2.0;
    const QRectF circle(at.x() + half, at.y() + half, b.Width - outline, b.Height - outline);
    p.setPen(QPen(Qt::black, outline));
    p.setBrush(selvaro::toQColor(b.BrushColor));
    p.drawEllipse(circle);
    if (!light)
        return;
    const QPointF c = circle.center();
    const double reach = b.Width + b.Height;
    // Towards the light on the screen, where y grows downward.
    const QPointF toLight(std::cos(*light), -std::sin(*light));
    const QPointF along(-toLight.y(), toLight.x());
    QPainterPath night;
    night.addPolygon(QPolygonF({c + along * reach, c + along * reach - toLight * reach,
                                c - along * reach - toLight * reach, c - along * reach}));
    night.closeSubpath();
    QPainterPath disc;
    disc.addEllipse(circle);
    p.setPen(Qt::NoPen);
    p.setBrush(selvaro::toQColor(b.BrushColor).darker(300));
    p.drawPath(disc.intersected(night));
    p.setPen(QPen(Qt::black, outline));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
}

} // namespace

const QImage &ScenePainter::sprite(const selvaro::Body &b, qreal dpr, QPointF phase, std::optional<double> light) const
{
    for (const Sprite &s : sprites_)
        if (s.width == b.Width && s.height == b.Height && s.color == b.BrushColor && s.dpr == dpr && s.phase == phase
            && s.light == light && s.outline == outline_)
            return s.image;
    // Fractional ratios have a few offsets each; a new screen starts afresh.
    if (sprites_.size() >= 64)
        sprites_.clear();
    QImage image(int(std::ceil(b.Width * dpr + phase.x())) + 1, int(std::ceil(b.Height * dpr + phase.y())) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    drawBody(p, b, phase / dpr, outline_, light);
    p.end();
    sprites_.push_back({b.Width, b.Height, b.BrushColor, dpr, phase, light, outline_, image});
    return sprites_.back().image;
}

void ScenePainter::paintBodies(QPainter &p, const QRegion &region, const Bodies &bodies, qreal dpr) const
{
    // On a raster of device pixels each body is its sprite, placed on the
    // device pixel below its corner, which gives the very pixels the ellipse
    // itself would, moved or not. A printer or a vector file gets the
    // ellipses.
    const bool raster
        = p.paintEngine()->type() == QPaintEngine::Raster && p.worldTransform().type() <= QTransform::TxTranslate;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const selvaro::Body &b = bodies[i];
        if (!b.Visible || !region.intersects(rectOf(b)))
            continue;
        // The Sun, second in the order of painting, shines itself.
        const std::optional<double> light = i == 1 ? std::nullopt : lesson_.sunlight;
        if (!raster) {
            drawBody(p, b, QPointF(b.Left, b.Top), outline_, light);
            continue;
        }
        // The client area need not begin on a whole device pixel: a window
        // grabbed at 1.5 has it below a menu bar of 34.5 device pixels.
        const QPointF device = p.deviceTransform().map(QPointF(b.Left, b.Top));
        const QPointF corner(std::floor(device.x()), std::floor(device.y()));
        p.drawImage(p.deviceTransform().inverted().map(corner), sprite(b, dpr, device - corner, light));
    }
}

bool ScenePainter::paintLogo(QPainter &p, const QRegion &region, qreal dpr) const
{
    const QPixmap &picture = dpr > 1.0 && !logo2x_.isNull() ? logo2x_ : logo_;
    if (picture.isNull())
        return false;
    if (region.intersects(logoGeometry_)) {
        // Unscaled: the picture's own size, cut to the box.
        p.drawPixmap(QRectF(logoGeometry_.topLeft(), QSizeF(picture.size()) / picture.devicePixelRatio()), picture,
                     QRectF(picture.rect()));
    }
    return true;
}

namespace {

QFont lessonFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

constexpr double ArrowLength = 36;
constexpr double ArrowMargin = 6;

struct Arrow {
    QPointF tail;
    QPointF head;
    QRectF label;
};

// On the line from the centre towards the Sun, as near the area's edge as
// the circle about the centre that fits in it: a corner would put it under
// the panels at the top left, and it stays clear of the Moon's orbit. The
// label stands beside the arrow's middle, on its clockwise side, kept
// within the area.
Arrow arrowOf(const ScenePainter::Lesson &l)
{
    const QPointF toSun(std::cos(l.sunlight.value_or(0)), -std::sin(l.sunlight.value_or(0)));
    const QPointF c = l.arrowCentre;
    const double room = std::min({c.x() - l.arrowArea.left(), l.arrowArea.right() - c.x(), c.y() - l.arrowArea.top(),
                                  l.arrowArea.bottom() - c.y()});
    const double tailAt = std::max(room - ArrowMargin, l.arrowClear + ArrowLength);
    Arrow a{c + toSun * tailAt, c + toSun * (tailAt - ArrowLength), QRectF()};
    const QFontMetricsF metrics(lessonFont(12));
    const QSizeF text = metrics.boundingRect(QRectF(), Qt::AlignCenter, l.arrowLabel).size();
    const QPointF side(toSun.y(), -toSun.x());
    const QPointF middle = (a.tail + a.head) / 2;
    const QPointF at = middle + QPointF(side.x() * (text.width() / 2 + 8), side.y() * (text.height() / 2 + 8));
    QRectF label(at - QPointF(text.width() / 2, text.height() / 2), text);
    label.moveLeft(std::clamp(label.left(), l.arrowArea.left(),
                              std::max(l.arrowArea.left(), l.arrowArea.right() - label.width())));
    label.moveTop(
        std::clamp(label.top(), l.arrowArea.top(), std::max(l.arrowArea.top(), l.arrowArea.bottom() - label.height())));
    a.label = label;
    return a;
}

} // namespace

QRectF ScenePainter::arrowRect() const
{
    if (!lesson_.arrow || !lesson_.sunlight)
        return QRectF();
    const Arrow a = arrowOf(lesson_);
    return (QRectF(a.tail, a.head).normalized().adjusted(-8, -8, 8, 8) | a.label.adjusted(-1, -1, 1, 1));
}

void ScenePainter::paintMoonSeen(QPainter &p, const QPointF &centre, double radius, double phaseAngle)
{
    const QRectF disc(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    const bool waxing = std::sin(phaseAngle) >= 0;
    const double c = std::cos(phaseAngle);
    // The lit half facing the Sun, and the terminator's half ellipse, which
    // takes light away while the Moon is less than half lit and adds it
    // while more: lit is (1 - cos) / 2 of the disc.
    QPainterPath half;
    half.moveTo(centre);
    half.arcTo(disc, waxing ? -90 : 90, 180);
    half.closeSubpath();
    QPainterPath terminator;
    terminator.addEllipse(centre, radius * std::abs(c), radius);
    const QPainterPath lit = c > 0 ? half.subtracted(terminator) : half.united(terminator);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(disc);
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(lit);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(disc);
    p.restore();
}

void ScenePainter::paintLesson(QPainter &p, const QRegion &region) const
{
    const QRectF arrow = arrowRect();
    const bool inset = !lesson_.inset.isEmpty() && region.intersects(lesson_.inset.toAlignedRect());
    if (!inset && (arrow.isEmpty() || !region.intersects(arrow.toAlignedRect())))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!arrow.isEmpty()) {
        const Arrow a = arrowOf(lesson_);
        const QColor light(200, 140, 0);
        p.setPen(QPen(light, 3, Qt::SolidLine, Qt::RoundCap));
        const QLineF shaft(a.tail, a.head);
        p.drawLine(shaft);
        QLineF wing = QLineF::fromPolar(10, shaft.angle() + 150).translated(a.head);
        QLineF other = QLineF::fromPolar(10, shaft.angle() - 150).translated(a.head);
        p.drawLine(wing);
        p.drawLine(other);
        p.setPen(Qt::black);
        p.setFont(lessonFont(12));
        p.drawText(a.label, Qt::AlignCenter, lesson_.arrowLabel);
    }
    if (inset) {
        const QRectF r = lesson_.inset;
        p.setPen(QPen(Qt::gray, 1));
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(Qt::black);
        p.setFont(lessonFont(12, true));
        p.drawText(QRectF(r.left(), r.top() + 4, r.width(), 16), Qt::AlignCenter, lesson_.insetTitle);
        const double radius = InsetMoonRadius;
        paintMoonSeen(p, QPointF(r.center().x(), r.top() + 26 + radius), radius, lesson_.phaseAngle);
        p.setPen(Qt::black);
        p.setFont(lessonFont(12));
        p.drawText(
            QRectF(r.left() + 4, r.top() + 30 + 2 * radius, r.width() - 8, r.bottom() - (r.top() + 30 + 2 * radius)),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, lesson_.insetText);
    }
    p.restore();
}

void ScenePainter::paintScaleNote(QPainter &p, const QSizeF &picture) const
{
    if (lesson_.scaleNote.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setFont(lessonFont(11));
    p.drawText(QRectF(6, picture.height() - 18, picture.width() - 12, 18), Qt::AlignLeft | Qt::AlignVCenter,
               lesson_.scaleNote);
    p.restore();
}
