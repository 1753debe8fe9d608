// Costs of the core helpers on inputs of the sizes the program meets: the engine
// definition file read and escaped before parsing, Turkish bytes and order, and id
// queries on a newspapers directory.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "core/html_entities.h"
#include "core/lists_tags.h"
#include "core/text_files.h"
#include "core/turkish_text.h"
#include "core/xml_patterns.h"

namespace {

using namespace turnavi;

// Engine-file-like text: markup, Turkish letters and script lines.
QString engineLikeText(int kilobytes) {
  const QString chunk = QString::fromUtf8(
      "<SearchEngine Name=\"motor\" Caption=\"Arşiv Motoru\"><ScriptCode><![CDATA[\n"
      "  s = GetTokenData(page, \"<b>\", \"</b>\") ' başlık, açıklama, öğe\n"
      "]]></ScriptCode></SearchEngine>\n");
  QString text;
  while (text.size() < qsizetype{kilobytes} * 1024) text += chunk;
  return text;
}

void BM_ReadWholeFileAndEscape(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("SearchEngines.xml"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot write the sample file");
      return;
    }
    file.write(engineLikeText(static_cast<int>(state.range(0))).toUtf8());
  }
  for (auto _ : state) {
    const QString text = EscapeTurkishChars(ReadWholeFile(path));
    benchmark::DoNotOptimize(text.size());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1024);
}
BENCHMARK(BM_ReadWholeFileAndEscape)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_DecodeWindows1254(benchmark::State& state) {
  QByteArray bytes;
  for (int i = 0; bytes.size() < qsizetype{256} * 1024; ++i) bytes.append(static_cast<char>(0x20 + i % 224));
  for (auto _ : state) benchmark::DoNotOptimize(decodeWindows1254(bytes).size());
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeWindows1254)->Unit(benchmark::kMicrosecond);

// A page of Turkish UTF-8 text read without a declared encoding: the validity check and
// the decoding.
void BM_DecodeTurkishBytesUtf8(benchmark::State& state) {
  const QByteArray bytes = engineLikeText(256).toUtf8();
  for (auto _ : state) benchmark::DoNotOptimize(decodeTurkishBytes(bytes).size());
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeTurkishBytesUtf8)->Unit(benchmark::kMicrosecond);

// Sorting a result list of `rows` titles by keys, with the platform's collation (arg 1)
// or the built-in order (arg 0).
void BM_TurkishSort(benchmark::State& state) {
  const TurkishCollator collator = state.range(1) ? TurkishCollator() : TurkishCollator::builtIn();
  const QStringList words = QString::fromUtf8("Çağdaş ılık İnce Öztürk şener Uğur ümit ağaç Zeki ırmak Ahmet")
                                .split(u' ');
  QStringList titles;
  for (int i = 0; i < state.range(0); ++i)
    titles << words[i % words.size()] + u' ' + words[(i * 7) % words.size()] + u' ' + QString::number(i);
  for (auto _ : state) {
    std::vector<TurkishCollator::SortKey> keys;
    keys.reserve(static_cast<size_t>(titles.size()));
    for (const QString& t : titles) keys.push_back(collator.sortKey(t));
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return keys[x].compare(keys[y]) < 0; });
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_TurkishSort)->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

// A directory of `papers` newspapers with 20 articles each, in 5 sections.
QString directoryText(int papers) {
  QString text = QStringLiteral("<r><gazeteler>");
  for (int p = 0; p < papers; ++p) {
    text += QStringLiteral("<gazete id=\"%1\" grup=\"%2\" ad=\"Gazete %1\"/>").arg(p).arg(p % 4);
  }
  text += QStringLiteral("</gazeteler><yazilar>");
  for (int p = 0; p < papers; ++p) {
    for (int a = 0; a < 20; ++a) {
      text += QStringLiteral("<g id=\"g%1_%2\" k=\"%1\" b=\"b%3\" yi=\"y%2\"/>").arg(p).arg(a).arg(a % 5);
    }
  }
  return text + QStringLiteral("</yazilar></r>");
}

// Building a tree asks for the articles of every newspaper and section.
void BM_ArticlesOfEverySection(benchmark::State& state) {
  const int papers = static_cast<int>(state.range(0));
  const XmlDocument doc = XmlDocument::fromText(directoryText(papers));
  for (auto _ : state) {
    qsizetype found = 0;
    for (int p = 0; p < papers; ++p) {
      for (int b = 0; b < 5; ++b) {
        found += xpath::articlesOfSection(doc, QString::number(p), QStringLiteral("b%1").arg(b)).size();
      }
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ArticlesOfEverySection)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ParseDirectory(benchmark::State& state) {
  const QString text = directoryText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(XmlDocument::fromText(text).isEmpty());
  state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_ParseDirectory)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_AddToFavouriteList(benchmark::State& state) {
  QString list;
  for (int i = 0; i < state.range(0); ++i) list = AddToList(list, QStringLiteral("g%1").arg(i));
  for (auto _ : state) benchmark::DoNotOptimize(AddToList(list, QStringLiteral("new")).size());
}
BENCHMARK(BM_AddToFavouriteList)->Arg(10)->Arg(200);

}  // namespace

// HTML references in a text of n kilobytes: a title full of them, and the hostile
// case of "&" after "&" with no reference anywhere (each one looks ahead a bounded
// stretch: the time grows with n, not n squared).
void BM_DecodeHtmlEntities(benchmark::State& state) {
  const qsizetype size = state.range(0) * 1024;
  const QString text = state.range(1) == 0 ? QString(size, u'&')
                                           : QStringLiteral("Caf&eacute; &amp; &#287;ay &hellip; ").repeated(size / 32);
  for (auto _ : state) benchmark::DoNotOptimize(decodeHtmlEntities(text));
  state.SetComplexityN(size);
}
BENCHMARK(BM_DecodeHtmlEntities)
    ->ArgsProduct({{16, 256, 1600}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
