// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_COMMANDLINE_H
#define SELVARO_UI_COMMANDLINE_H

#include <QString>
#include <QStringList>

namespace selvaro {

// The program's command line, read once by Qt's parser before the
// application object exists, so that what it asks for can choose the window
// platform: the program's own options and Qt's (-platform, -display, -style
// ...), each with one dash or two. A word that is one of these options is
// never taken as the value of the option before it: that option then has no
// value, and neither help nor a window comes of the line.
class CommandLine {
public:
    enum class Request { Window, Help, HelpAll, Version, MissingValue, Unusable };

    explicit CommandLine(const QStringList &arguments);

    Request request() const { return request_; }
    bool showsWindow() const { return request_ == Request::Window; }
    // The language asked for by the last --language, as typed; empty when
    // none is asked for.
    QString language() const { return language_; }
    // Whether the line chooses a platform or an X display itself.
    bool namesPlatform() const { return namesPlatform_; }

    // For any request but a window: says what the line asked for or why it
    // cannot be used, in the language loaded by then, and returns the exit
    // status. Help, version and the parser's own errors end the process as
    // Qt's parser ends it.
    int answer() const;

private:
    QStringList arguments_;
    Request request_ = Request::Window;
    QString language_;
    bool namesPlatform_ = false;
    QString optionWithoutValue_;
    QString valueName_;
};

} // namespace selvaro

#endif
