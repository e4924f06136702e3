// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_SCENEPICTURE_H
#define SELVARO_UI_SCENEPICTURE_H

#include "ScenePainter.h"
#include "TrailStore.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

class QIODevice;
class QPainter;
class QRectF;
class SceneView;

// The client area's picture as it is at one moment, without the panels and
// the status bar: the raster the window shows, in device pixels, and the same
// scene as shapes, for a vector file or a printer. It keeps a copy of what it
// shows, so the animation may run on while a dialog is open.
class ScenePicture {
public:
    explicit ScenePicture(SceneView &view);

    // In logical pixels.
    QSize size() const { return size_; }
    // As the window paints it, at the window's pixel ratio, or scaled down
    // to at most MaxPixels device pixels; null where the memory for it
    // could not be had.
    const QImage &image() const { return image_; }
    // In device pixels, whether or not it could be made.
    QSize imageSize() const { return imageSize_; }
    bool scaledDown() const { return scaledDown_; }
    // Some 160 MB, held while a dialog is open: a huge layout's picture at
    // full size took gigabytes and half a minute.
    static constexpr double MaxPixels = 40e6;

    // The ground, the bodies as circles with their outlines, the logo, every
    // dot and the phase marks with their legend, in the window's order, in
    // logical pixels, each dot once.
    void paint(QPainter &painter) const;
    // The same, as large as fits the area, its proportions kept, centred,
    // smoothed as a printed page is.
    void paintFitted(QPainter &painter, const QRectF &area) const;
    // As an SVG document titled with the text as it stands; false when it
    // could not be written.
    bool writeSvg(QIODevice *device, const QString &title) const;

private:
    QSize size_;
    // The window's zoom: the picture in its logical pixels is the scene's
    // scaled by it.
    qreal zoom_ = 1.0;
    // Where the scene's (0, 0) lies on the picture, as on the window.
    QPoint offset_;
    QColor ground_;
    bool labels_ = false;
    QSize imageSize_;
    QImage image_;
    bool scaledDown_ = false;
    ScenePainter painter_;
    ScenePainter::Bodies bodies_;
    selvaro::TrailStore dots_;
    ScenePainter::Overlay overlay_;
};

#endif
