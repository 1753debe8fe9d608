// Saving the links of the result list to a text file: tab-separated or comma-separated
// lines of row text, URL and description, CR LF line ends, UTF-8 (the comma-separated
// file starts with a byte-order mark, so spreadsheet programs read it as UTF-8).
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
// file of that name. With `ayirac` "," the file starts with the UTF-8 byte-order mark
// and each line is three double-quoted fields joined by commas, a quote inside a field
// doubled as CSV readers expect; with any other separator the
// fields are joined by it unquoted. The fields are the row text and the URL with the
// blanks at both ends removed, and the description unchanged; the engine column is not
// written. Every line ends with CR LF.
//
// Returns the empty text on success, otherwise a message for the user naming the file
// and what went wrong (the file could not be created or written).
QString SaveLinksAsText(const QString& fileName, const QString& ayirac, const QVector<ResultRow>& rows, int scope);

// The same rows as an HTML page in UTF-8: a numbered list of the row texts, each a link
// to its address (web addresses only; others stay text), with the address and the
// description below it. The empty text or the message, as SaveLinksAsText.
QString SaveLinksAsHtml(const QString& fileName, const QVector<ResultRow>& rows, int scope);

// How many of `rows` an export with `scope` writes.
int exportedRowCount(const QVector<ResultRow>& rows, int scope);

// The file name the save dialog suggests for the hits of `query` (no extension): its
// words without the characters file names cannot hold, at most 60 characters;
// "arama-sonuclari" when the query leaves nothing.
QString suggestedExportName(const QString& query);

// The export dialog's file types, 1-based as the dialog numbers them: HTML, tab-separated, comma-separated.
enum ExportFileType : int { ExportHtml = 1, ExportTabSeparated = 2, ExportCommaSeparated = 3 };
// The file name to write: a name typed without an extension gets the chosen type's
// (".htm", ".txt", ".csv"); a name with one keeps it.
QString exportFileName(const QString& typed, int type);

}  // namespace turnavi
