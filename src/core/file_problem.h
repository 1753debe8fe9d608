// Why a file could not be written, in Turkish: the platform's own error texts are
// English whatever the user's language, so the program words the reason itself from
// what it can see of the file and its folder.
#pragma once

#include <QFileDevice>
#include <QString>

namespace turnavi {

QString fileProblemText(const QString& fileName, QFileDevice::FileError error);

}  // namespace turnavi
