// A generated newspapers directory of any size, the same for the same arguments:
// groups, newspapers spread over them, one shared section list and items spread
// over (newspaper, section) pairs, a given share of them columns. Used by the tests
// (the two builders must agree on it) and by the benchmarks.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace turnavi::directory::testing {

struct GeneratorShape {
  int items = 20000;
  int newspapers = 150;
  int sections = 40;
  int groups = 8;
  int columnPercent = 25;
  int columnists = 600;
  uint32_t seed = 1;
};

inline QByteArray generateDirectory(const GeneratorShape& shape) {
  // A small linear congruential generator: reproducible on every platform.
  uint32_t state = shape.seed;
  auto next = [&state](uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % bound);
  };
  const QStringList words = {
      QStringLiteral("Ağaç"),   QStringLiteral("ahmet"),  QStringLiteral("Cem"),    QStringLiteral("Çağdaş"),
      QStringLiteral("Ilgın"),  QStringLiteral("ılık"),   QStringLiteral("İnce"),   QStringLiteral("inek"),
      QStringLiteral("Ozan"),   QStringLiteral("Öztürk"), QStringLiteral("Sevim"),  QStringLiteral("Şener"),
      QStringLiteral("Uğur"),   QStringLiteral("Ümit"),   QStringLiteral("Zeki"),   QStringLiteral("gündem"),
      QStringLiteral("Ekonomi"), QStringLiteral("maç"),   QStringLiteral("seçim"),  QStringLiteral("yağmur")};
  auto phrase = [&](int n) {
    QString s;
    for (int i = 0; i < n; ++i) {
      if (i) s += QLatin1Char(' ');
      s += words[next(static_cast<uint32_t>(words.size()))];
    }
    return s;
  };

  QString out;
  out.reserve(shape.items * 160);
  out += QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<dizin>\n<gruplar>\n");
  for (int g = 1; g <= shape.groups; ++g)
    out += QStringLiteral("<grup id=\"%1\" caption=\"%2 Grubu\"/>\n").arg(g).arg(phrase(1));
  out += QStringLiteral("</gruplar>\n<gazeteler>\n");
  for (int p = 1; p <= shape.newspapers; ++p)
    out += QStringLiteral("<gazete id=\"%1\" caption=\"%2 %3\" grup=\"%4\"/>\n")
               .arg(p)
               .arg(phrase(2))
               .arg(p)
               .arg(1 + next(static_cast<uint32_t>(shape.groups)));
  out += QStringLiteral("</gazeteler>\n<bolumler>\n");
  for (int b = 1; b <= shape.sections; ++b)
    out += QStringLiteral("<bolum id=\"b%1\" caption=\"%2 %1\"/>\n").arg(b).arg(phrase(1));
  out += QStringLiteral("</bolumler>\n<haberler>\n");
  for (int i = 1; i <= shape.items; ++i) {
    const int paper = 1 + next(static_cast<uint32_t>(shape.newspapers));
    const int section = 1 + next(static_cast<uint32_t>(shape.sections));
    const QString title = phrase(4);
    const QString url = QStringLiteral("http://localhost:8080/test/makale/g%1.html").arg(i);
    if (next(100) < shape.columnPercent) {
      const int columnist = 1 + next(static_cast<uint32_t>(shape.columnists));
      out += QStringLiteral("<g id=\"g%1\" k=\"%2\" b=\"b%3\" c=\"%4\" y=\"%5 %6\" yi=\"y%6\" u=\"%7\"/>\n")
                 .arg(i)
                 .arg(paper)
                 .arg(section)
                 .arg(title, phrase(2))
                 .arg(columnist)
                 .arg(url);
    } else {
      out += QStringLiteral("<g id=\"g%1\" k=\"%2\" b=\"b%3\" c=\"%4\" u=\"%5\"/>\n")
                 .arg(i)
                 .arg(paper)
                 .arg(section)
                 .arg(title, url);
    }
  }
  out += QStringLiteral("</haberler>\n</dizin>\n");
  return out.toUtf8();
}

}  // namespace turnavi::directory::testing
