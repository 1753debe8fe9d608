// Turns a response body into text: the charset of the Content-Type header, else the
// charset the page names itself (meta tag or XML declaration), else UTF-8 when the
// bytes are valid UTF-8, else UTF-8 with U+FFFD for each bad sequence when the well-
// formed UTF-8 letters outnumber the bad bytes, else Windows-1254 (Turkish): the last
// three steps are decodeTurkishBytes (core/turkish_text.h).
#pragma once

#include <QByteArray>
#include <QString>

namespace turnavi::transfer {

QString DecodeBody(const QByteArray& body, const QString& contentType);

// The same text as DecodeBody, as UTF-8 bytes. A body that already is valid UTF-8 (and
// names no other charset) comes back as it is, shared rather than copied, without the
// detour through UTF-16; a leading byte-order mark is dropped as DecodeBody drops it.
QByteArray DecodeBodyToUtf8(const QByteArray& body, const QString& contentType);

// The charset named by a Content-Type value ("text/html; charset=iso-8859-9"), lower
// case; empty when there is none.
QString CharsetFromContentType(const QString& contentType);

// The charset named by the page itself near its top: an XML declaration's encoding,
// a <meta charset=...> or a <meta http-equiv="Content-Type" content="...; charset=...">
// tag; empty when none.
QString CharsetFromMeta(const QByteArray& body);

}  // namespace turnavi::transfer
