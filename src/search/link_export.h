// Saving the links of the result list to a text file: tab-separated or comma-separated
// lines of row text, URL and description, CR LF line ends, UTF-8.
#pragma once

#include <QString>
#include <QVector>

#include "search/result_row.h"

namespace turnavi {

// Which rows an export writes (the window's ExportScope).
enum ExportScope : int {
  ExportAllRows = 1,      // every row
  ExportCheckedRows = 2,  // only rows whose check mark is set
};

// Writes the rows chosen by `scope`, in the order given, to `fileName`, replacing any
// file of that name. With `ayirac` "," each line is three double-quoted fields joined
// by commas (a quote inside a field is written as it is); with any other separator the
// fields are joined by it unquoted. The fields are the row text and the URL with the
// blanks at both ends removed, and the description unchanged; the engine column is not
// written. Every line ends with CR LF.
//
// Returns the empty text on success, otherwise a message for the user naming the file
// and what went wrong (the file could not be created or written).
QString SaveLinksAsText(const QString& fileName, const QString& ayirac, const QVector<ResultRow>& rows, int scope);

}  // namespace turnavi
