// Turns a response body into text: the charset of the Content-Type header, else
// the charset of the page's own meta tag, else UTF-8 when the bytes are valid UTF-8,
// else Windows-1254 (Turkish).
#pragma once

#include <QByteArray>
#include <QString>

namespace turnavi::transfer {

QString DecodeBody(const QByteArray& body, const QString& contentType);

// The charset named by a Content-Type value ("text/html; charset=iso-8859-9"), lower
// case; empty when there is none.
QString CharsetFromContentType(const QString& contentType);

// The charset named by a <meta charset=...> or <meta http-equiv="Content-Type"
// content="...; charset=..."> tag near the top of the page; empty when none.
QString CharsetFromMeta(const QByteArray& body);

// Windows-1254 bytes to text (bytes the code page leaves undefined map to the
// code point of the same number, as the platform's own conversion does).
QString DecodeWindows1254(const QByteArray& bytes);

}  // namespace turnavi::transfer
