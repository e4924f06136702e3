// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_SVGWRITER_H
#define SELVARO_UI_SVGWRITER_H

#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class QIODevice;
class SvgEngine;

// A paint device that writes what is painted on it as an SVG document, one
// logical pixel to a CSS pixel: rectangles, ellipses, paths and polygons in
// solid colours with their outlines, and pictures as embedded PNGs. Qt Svg's
// generator does the same, but not every Qt has Qt Svg (the Windows build
// has none), and it writes the title unescaped.
//
// Clip regions are not written: the program's pictures set none, and the
// document's view box cuts at the picture's edges.
class SvgWriter : public QPaintDevice {
public:
    SvgWriter(QIODevice *device, QSize size, QString title, QString description);
    ~SvgWriter() override;
    SvgWriter(const SvgWriter &) = delete;
    SvgWriter &operator=(const SvgWriter &) = delete;

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    std::unique_ptr<SvgEngine> engine_;
};

#endif
