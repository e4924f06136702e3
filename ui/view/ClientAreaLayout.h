// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_CLIENTAREALAYOUT_H
#define SELVARO_UI_CLIENTAREALAYOUT_H

#include <QLayout>
#include <QList>
#include <QRect>

// The client area's layout: the panels stay where the form put them, the
// status bar is docked at the bottom edge across the whole width, and the
// least size is the extent of the panels and of what the scene shows, plus
// the status bar's height, so that a scroll area around the client area
// shows scroll bars when the window is smaller than that.
class ClientAreaLayout : public QLayout {
public:
    explicit ClientAreaLayout(QWidget *parent);
    ~ClientAreaLayout() override;

    // Where the scene's bodies, logo and dots reach, in logical pixels.
    void setSceneExtent(const QRect &extent);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(items_.size()); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    QLayoutItem *statusBar() const;

    QList<QLayoutItem *> items_;
    QRect sceneExtent_;
};

#endif
