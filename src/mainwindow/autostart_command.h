// The development-mode Test menu's command: registers the program to start with the
// desktop session of every user of the machine. It asks first, naming the file it
// will write, since the entry acts on every account; then it says where it wrote, or
// why it could not.
#pragma once

#include <QString>

#include "core/autostart.h"

class QWidget;

namespace turnavi::mainwindow {

class UserPrompts;

// The question, with the entry file's path.
QString autoStartQuestion(const QString& entryFile);
// The answer after the entry was written, with its path.
QString autoStartDoneText(const QString& entryFile);

// Asks, and on "Evet" writes the entry; "Hayır" writes nothing.
void registerAutoStartAsked(QWidget* parent, UserPrompts& prompts,
                            const AutoStartEntry& entry = defaultAutoStartEntry());

}  // namespace turnavi::mainwindow
