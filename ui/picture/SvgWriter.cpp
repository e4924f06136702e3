// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgWriter.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>
#include <QXmlStreamWriter>

#include <climits>

namespace {

// Physical sizes are given at 96 dots per inch, so one logical pixel is one CSS pixel.
constexpr int Dpi = 96;

// Twelve significant digits keep sub-pixel coordinates and drop trailing zeros: 12.5 is written as
// "12.5" and 100 as "100".
QString number(qreal value) { return QString::number(value, 'g', 12); }

// Qt keeps a colour's alpha as a float: four digits are all it holds of
// 8 bits.
QString opacity(qreal value) { return QString::number(value, 'g', 4); }

} // namespace

// Collects the painter's pen, brush, opacity and transform through updateState and turns each draw
// call into one SVG element, written straight to the XML stream as it arrives.
class SvgEngine : public QPaintEngine {
public:
    // The feature flags tell QPainter which primitives this engine takes as they are; with
    // PrimitiveTransform, shapes arrive untransformed and the transform comes through updateState.
    SvgEngine(QIODevice *device, QSize size, QString title, QString description)
        : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths | AlphaBlend | Antialiasing | BrushStroke
                       | ConstantOpacity),
          device_(device),
          size_(size),
          title_(std::move(title)),
          description_(std::move(description))
    { }

    bool begin(QPaintDevice *) override
    {
        // A null device fails at once. An open device must already be writable; a closed one is
        // opened write-only. A false result makes QPainter::begin fail, so writeSvg returns false.
        if (!device_ || !(device_->isOpen() ? device_->isWritable() : device_->open(QIODevice::WriteOnly)))
            return false;
        xml_.setDevice(device_);
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(1);
        xml_.writeStartDocument();
        xml_.writeStartElement(QStringLiteral("svg"));
        xml_.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
        xml_.writeNamespace(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("xlink"));
        xml_.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
        xml_.writeAttribute(QStringLiteral("width"), QString::number(size_.width()));
        xml_.writeAttribute(QStringLiteral("height"), QString::number(size_.height()));
        xml_.writeAttribute(QStringLiteral("viewBox"),
                            QStringLiteral("0 0 %1 %2").arg(size_.width()).arg(size_.height()));
        xml_.writeTextElement(QStringLiteral("title"), title_);
        xml_.writeTextElement(QStringLiteral("desc"), description_);
        // False when the XML writer has met an error, such as a failed write to the device.
        return !xml_.hasError();
    }

    bool end() override
    {
        // The transform group is closed first so groupOpen_ ends false; writeEndDocument then
        // closes the svg element.
        closeGroup();
        xml_.writeEndDocument();
        return !xml_.hasError();
    }

    void updateState(const QPaintEngineState &state) override
    {
        // Pen, brush and opacity are only stored here; finish and writeColor put them on each
        // element as it is written.
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            pen_ = state.pen();
        if (dirty & DirtyBrush)
            brush_ = state.brush();
        if (dirty & DirtyOpacity)
            opacity_ = state.opacity();
        // An unchanged transform keeps the current group open. A different one closes it, and the
        // next element opens a group carrying the new matrix.
        if ((dirty & DirtyTransform) && state.transform() != transform_) {
            transform_ = state.transform();
            closeGroup();
        }
    }

    void drawRects(const QRectF *rects, int count) override
    {
        // Each rectangle becomes its own rect element, with fill and stroke taken from the current
        // state.
        for (int i = 0; i < count; ++i) {
            start(QStringLiteral("rect"));
            xml_.writeAttribute(QStringLiteral("x"), number(rects[i].x()));
            xml_.writeAttribute(QStringLiteral("y"), number(rects[i].y()));
            xml_.writeAttribute(QStringLiteral("width"), number(rects[i].width()));
            xml_.writeAttribute(QStringLiteral("height"), number(rects[i].height()));
            finish(true);
        }
    }

    // The bounding rectangle becomes centre and radii: QRectF(10, 20, 6, 6) gives cx 13, cy 23, rx
    // 3, ry 3.
    void drawEllipse(const QRectF &rect) override
    {
        start(QStringLiteral("ellipse"));
        xml_.writeAttribute(QStringLiteral("cx"), number(rect.center().x()));
        xml_.writeAttribute(QStringLiteral("cy"), number(rect.center().y()));
        xml_.writeAttribute(QStringLiteral("rx"), number(rect.width() / 2));
        xml_.writeAttribute(QStringLiteral("ry"), number(rect.height() / 2));
        finish(true);
    }

    void drawPath(const QPainterPath &path) override
    {
        QString d;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            // A curve is one CurveTo followed by two CurveToData elements, which gives "C x1 y1 x2
            // y2 x y". The command letters also act as separators, so a move to (0, 0) and a line
            // to (10, 5) become "M0 0L10 5".
            switch (e.type) {
            case QPainterPath::MoveToElement:
                d += u'M';
                break;
            case QPainterPath::LineToElement:
                d += u'L';
                break;
            case QPainterPath::CurveToElement:
                d += u'C';
                break;
            case QPainterPath::CurveToDataElement:
                d += u' ';
                break;
            }
            d += number(e.x) + u' ' + number(e.y);
        }
        start(QStringLiteral("path"));
        xml_.writeAttribute(QStringLiteral("fill-rule"),
                            path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd") : QStringLiteral("nonzero"));
        xml_.writeAttribute(QStringLiteral("d"), d);
        finish(true);
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QString list;
        // SVG's point list: "x,y" pairs separated by spaces.
        for (int i = 0; i < count; ++i)
            list += (i ? QStringLiteral(" ") : QString()) + number(points[i].x()) + u',' + number(points[i].y());
        // PolylineMode gives an unfilled polyline; the other modes give a filled polygon with the
        // matching fill rule.
        const bool filled = mode != PolylineMode;
        start(filled ? QStringLiteral("polygon") : QStringLiteral("polyline"));
        if (filled)
            xml_.writeAttribute(QStringLiteral("fill-rule"),
                                mode == OddEvenMode ? QStringLiteral("evenodd") : QStringLiteral("nonzero"));
        xml_.writeAttribute(QStringLiteral("points"), list);
        finish(filled);
    }

    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override
    {
        // A pixmap is converted to an image and embedded the same way.
        drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source, Qt::ImageConversionFlags) override
    {
        // The source rectangle is rounded out to whole pixels and cut to the image. An empty part,
        // or a failure to encode the PNG, leaves no element at all.
        const QRect part = source.toAlignedRect() & image.rect();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (part.isEmpty() || !(part == image.rect() ? image : image.copy(part)).save(&buffer, "PNG"))
            return;
        // Images bypass start and finish, so they carry no fill or stroke, only the painter's
        // opacity.
        openGroup();
        xml_.writeEmptyElement(QStringLiteral("image"));
        xml_.writeAttribute(QStringLiteral("x"), number(rect.x()));
        xml_.writeAttribute(QStringLiteral("y"), number(rect.y()));
        xml_.writeAttribute(QStringLiteral("width"), number(rect.width()));
        xml_.writeAttribute(QStringLiteral("height"), number(rect.height()));
        xml_.writeAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
        if (opacity_ < 1.0)
            xml_.writeAttribute(QStringLiteral("opacity"), opacity(opacity_));
        xml_.writeAttribute(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href"),
                            QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    }

    Type type() const override { return SVG; }

private:
    // Everything drawn under one transform shares a group that carries it.
    void openGroup()
    {
        // Under the identity transform, elements go at the top level. Otherwise a single group is
        // opened and reused until updateState sees another transform.
        if (groupOpen_ || transform_.isIdentity())
            return;
        xml_.writeStartElement(QStringLiteral("g"));
        // SVG's matrix(a b c d e f) takes the same order as m11, m12, m21, m22, dx, dy.
        xml_.writeAttribute(QStringLiteral("transform"),
                            QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
                                .arg(number(transform_.m11()), number(transform_.m12()), number(transform_.m21()),
                                     number(transform_.m22()), number(transform_.dx()), number(transform_.dy())));
        groupOpen_ = true;
    }

    void closeGroup()
    {
        if (groupOpen_)
            xml_.writeEndElement();
        groupOpen_ = false;
    }

    void start(const QString &element)
    {
        openGroup();
        xml_.writeEmptyElement(element);
    }

    void writeColor(const QString &paint, const QColor &color)
    {
        xml_.writeAttribute(paint, color.name(QColor::HexRgb));
        // The colour's alpha is multiplied by the painter's opacity: alpha 0.5 at opacity 0.5
        // gives an opacity of 0.25. A fully opaque result writes no opacity attribute.
        const qreal alpha = color.alphaF() * opacity_;
        if (alpha < 1.0)
            xml_.writeAttribute(paint + QStringLiteral("-opacity"), opacity(alpha));
    }

    // Only solid fills are written; a pattern or gradient gets its colour.
    void finish(bool filled)
    {
        // Unfilled elements and NoBrush are both written as fill none.
        if (filled && brush_.style() != Qt::NoBrush)
            writeColor(QStringLiteral("fill"), brush_.color());
        else
            xml_.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
        // With no pen, or a pen without a brush, only stroke none is written, with no width, cap
        // or join.
        if (pen_.style() == Qt::NoPen || pen_.brush().style() == Qt::NoBrush) {
            xml_.writeAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
            return;
        }
        writeColor(QStringLiteral("stroke"), pen_.color());
        // A cosmetic pen is as wide on the page whatever the transform.
        xml_.writeAttribute(QStringLiteral("stroke-width"), number(pen_.widthF() > 0 ? pen_.widthF() : 1.0));
        if (pen_.isCosmetic())
            xml_.writeAttribute(QStringLiteral("vector-effect"), QStringLiteral("non-scaling-stroke"));
        const Qt::PenCapStyle cap = pen_.capStyle();
        // FlatCap maps to butt, RoundCap to round, and anything else to square.
        xml_.writeAttribute(QStringLiteral("stroke-linecap"),
                            cap == Qt::FlatCap        ? QStringLiteral("butt")
                                : cap == Qt::RoundCap ? QStringLiteral("round")
                                                      : QStringLiteral("square"));
        const Qt::PenJoinStyle join = pen_.joinStyle();
        // Every join other than round and bevel, including Qt's SVG miter join, is written as
        // miter.
        xml_.writeAttribute(QStringLiteral("stroke-linejoin"),
                            join == Qt::RoundJoin       ? QStringLiteral("round")
                                : join == Qt::BevelJoin ? QStringLiteral("bevel")
                                                        : QStringLiteral("miter"));
    }

    // The engine does not own the device; it only writes to it.
    QIODevice *device_;
    QSize size_;
    QString title_;
    QString description_;
    QXmlStreamWriter xml_;
    QPen pen_;
    QBrush brush_;
    qreal opacity_ = 1.0;
    QTransform transform_;
    bool groupOpen_ = false;
};

// The writer owns the engine. Both hold the size: the engine for the svg element's attributes, the
// writer for metric.
SvgWriter::SvgWriter(QIODevice *device, QSize size, QString title, QString description)
    : size_(size),
      engine_(std::make_unique<SvgEngine>(device, size, std::move(title), std::move(description)))
{ }

SvgWriter::~SvgWriter() = default;

QPaintEngine *SvgWriter::paintEngine() const { return engine_.get(); }

int SvgWriter::metric(PaintDeviceMetric metric) const
{
    // Sizes are the logical ones at a pixel ratio of 1, so a painter's coordinates reach the
    // document unscaled.
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        // For example, 800 pixels at 96 dpi is 800 × 25.4 / 96 ≈ 211.7, so 212 mm.
        return qRound(size_.width() * 25.4 / Dpi);
    case PdmHeightMM:
        return qRound(size_.height() * 25.4 / Dpi);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return Dpi;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The pixel ratio of 1, multiplied by the fixed scale with which Qt reads this metric.
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}
