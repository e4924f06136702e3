// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accelerators.h"

#include <QAction>
#include <QSet>

namespace selvaro {

namespace {

// Expects a character already in upper case; only ASCII letters and digits qualify, so an accented
// letter is never chosen.
bool isAcceleratorCharacter(QChar upper)
{
    return (upper >= u'A' && upper <= u'Z') || (upper >= u'0' && upper <= u'9');
}

} // namespace

// One set of taken characters spans every caption, so earlier items win: "Start", "Stop" become
// "&Start", "S&top".
QStringList withAccelerators(const QStringList &captions)
{
    QSet<QChar> taken;
    QStringList marked;
    marked.reserve(captions.size());
    for (const QString &caption : captions) {
        QString out;
        bool assigned = false;
        for (const QChar c : caption) {
            // Doubled so that Qt shows the ampersand itself rather than reading it as a marker.
            if (c == u'&') {
                out += QStringLiteral("&&");
                continue;
            }
            const QChar upper = c.toUpper();
            // The flag keeps each caption to a single marker.
            if (!assigned && isAcceleratorCharacter(upper) && !taken.contains(upper)) {
                taken.insert(upper);
                out += u'&';
                assigned = true;
            }
            out += c;
        }
        marked << out;
    }
    return marked;
}

void markAccelerators(const QList<QAction *> &actions)
{
    QStringList captions;
    captions.reserve(actions.size());
    for (const QAction *a : actions)
        captions << a->text();
    const QStringList marked = withAccelerators(captions);
    for (qsizetype i = 0; i < actions.size(); ++i)
        actions[i]->setText(marked[i]);
}

} // namespace selvaro
