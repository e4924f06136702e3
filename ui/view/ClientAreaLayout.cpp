// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClientAreaLayout.h"

#include <QStatusBar>

#include <algorithm>

ClientAreaLayout::ClientAreaLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    // The least size is the client area's own, so that it grows to hold
    // whatever reaches beyond the window at once.
    setSizeConstraint(QLayout::SetMinimumSize);
}

ClientAreaLayout::~ClientAreaLayout() { qDeleteAll(items_); }

void ClientAreaLayout::setSceneExtent(const QRect &extent)
{
    if (extent == sceneExtent_)
        return;
    // Only the reach to the right and down sizes the client area, and most
    // steps move a body within it: a new layout each step cost more than
    // the step's painting.
    const QSize before = minimumSize();
    sceneExtent_ = extent;
    if (minimumSize() == before)
        return;
    invalidate();
    activate();
}

void ClientAreaLayout::addItem(QLayoutItem *item) { items_.append(item); }

QLayoutItem *ClientAreaLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem *ClientAreaLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QLayoutItem *ClientAreaLayout::statusBar() const
{
    for (QLayoutItem *item : items_)
        if (qobject_cast<QStatusBar *>(item->widget()))
            return item;
    return nullptr;
}

QSize ClientAreaLayout::minimumSize() const
{
    const QLayoutItem *bar = statusBar();
    QRect all = sceneExtent_;
    for (const QLayoutItem *item : items_)
        if (item != bar && !item->isEmpty())
            all |= item->widget()->geometry();
    const int right = all.isNull() ? 0 : std::max(0, all.x() + all.width());
    const int bottom = all.isNull() ? 0 : std::max(0, all.y() + all.height());
    return QSize(right, bottom + (bar ? bar->widget()->height() : 0));
}

void ClientAreaLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (QLayoutItem *bar = statusBar()) {
        const int height = bar->widget()->height();
        bar->widget()->setGeometry(rect.x(), rect.y() + rect.height() - height, rect.width(), height);
    }
}
