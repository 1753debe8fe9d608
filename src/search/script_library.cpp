// The script library's text-scanning functions.
#include "search/script_library.h"

#include <QFileInfo>

#include "core/program_data.h"
#include "core/text_files.h"
#include "core/turkish_text.h"

namespace turnavi {

namespace {

// 1-based position of `needle` in `hay` at or after `from`, 0 when absent. An empty
// needle is found at `from` itself while that lies inside the text.
qsizetype findFrom(const QString& hay, const QString& needle, qsizetype from) {
  if (hay.isEmpty() || from > hay.size()) return 0;
  if (needle.isEmpty()) return from;
  const qsizetype at = hay.indexOf(needle, from - 1);
  return at < 0 ? 0 : at + 1;
}

}  // namespace

QString CScriptLib::GetTokenData(const QString& str, const QString& STARTTOKEN, const QString& STOPTOKEN,
                                 bool frombeginning) {
  if (frombeginning || !tokenCursor_) tokenCursor_ = 1;
  qsizetype start = findFrom(str, STARTTOKEN, *tokenCursor_);
  if (start == 0) return QString();
  start += STARTTOKEN.size();
  qsizetype stop = findFrom(str, STOPTOKEN, start);
  if (stop == 0) stop = str.size();
  tokenCursor_ = stop;
  // The start token ending on the last character with no stop token after it leaves
  // nothing to take (the length would be negative).
  if (stop <= start) return QString();
  return str.mid(start - 1, stop - start);
}

QString CScriptLib::RemoveTags(const QString& str) {
  QString out;
  out.reserve(str.size());
  qsizetype pos = 0;
  while (pos < str.size()) {
    const qsizetype open = str.indexOf(u'<', pos);
    if (open < 0) {
      out += QStringView(str).mid(pos);
      break;
    }
    out += QStringView(str).mid(pos, open - pos);
    const qsizetype close = str.indexOf(u'>', open + 1);
    if (close < 0) break;  // an unclosed tag drops itself and the rest
    pos = close + 1;
  }
  out.remove(u'\n');
  out.remove(u'\r');
  out.remove(u'\t');
  qsizetype first = 0;
  qsizetype last = out.size();
  while (first < last && out[first] == u' ') ++first;
  while (last > first && out[last - 1] == u' ') --last;
  return out.mid(first, last - first);
}

QString CScriptLib::Url2FileName(const QString& URL) {
  QString name = URL.toLower();
  name.remove(QStringLiteral("http://"));
  name.remove(QStringLiteral("https://"));
  name.replace(u'/', u'-');
  name.replace(u'?', u'-');
  name.replace(u'=', u'-');
  return name + QStringLiteral(".htm");
}

QString CScriptLib::CalculateSTRDATE(const QString& URL, const QDate& date) {
  const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
  QString text = URL;
  text.replace(QStringLiteral("YYYY"), year);
  text.replace(QStringLiteral("YY"), year.right(2));
  text.replace(QStringLiteral("MM"), QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')));
  text.replace(QStringLiteral("DD"), QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')));
  return text;
}

QString CScriptLib::CalculateSTRDATE(const QString& URL) { return CalculateSTRDATE(URL, QDate::currentDate()); }

void CScriptLib::SetFileAccess(bool allowed, const QString& folder) {
  fileAccess_ = allowed;
  fileFolder_ = folder;
}

QString CScriptLib::ReadTextFile(const QString& FileName) const {
  if (!fileAccess_) return QString();
  return ReadTextFileInside(fileFolder_.isEmpty() ? ProgramDataFolder() : fileFolder_, FileName);
}

QString CScriptLib::ReadTextFileInside(const QString& folder, const QString& FileName) {
  if (folder.isEmpty() || FileName.isEmpty()) return QString();
  // Both separators count, as scripts written for either system use them.
  QString name = FileName;
  name.replace(u'\\', u'/');
  // A relative name only: no root, no home, no drive, no step up, no NUL.
  if (name.startsWith(u'/') || name.startsWith(u'~') || name.contains(u'\0') ||
      (name.size() >= 2 && name.at(1) == u':'))
    return QString();
  for (const QStringView part : QStringView(name).split(u'/'))
    if (part == u"..") return QString();
  // Links are followed, and what they lead to must still be inside the folder.
  const QString root = QFileInfo(folder).canonicalFilePath();
  if (root.isEmpty()) return QString();
  const QString target = QFileInfo(root + u'/' + name).canonicalFilePath();
  if (target.isEmpty() || !target.startsWith(root + u'/')) return QString();
  FileReadProblem problem;
  const QByteArray bytes = ReadRegularFile(target, kMaxScriptFileBytes, &problem);
  if (problem != FileReadProblem::None) return QString();
  return decodeTurkishBytes(bytes);
}

QString CScriptLib::NormalizeSpace(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool blank = false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f' || u == 0x00A0) {
      blank = !out.isEmpty();
      continue;
    }
    if (blank) out += u' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace turnavi
