// State and error texts: the table edges, the fallbacks and the trailing blanks.
#include <gtest/gtest.h>

#include "transfer/transfer_texts.h"

namespace turnavi::transfer {
namespace {

TEST(TransferStateText, KnownStatesAndBlankOutsideTheTable) {
  const std::vector<std::pair<int, QString>> cases = {
      {1, QStringLiteral("Ip adresi çözülüyor")}, {3, QStringLiteral("Bağlanıyor")},
      {5, QStringLiteral("İstek gönderiliyor")},  {7, QStringLiteral("Cevap alınıyor")},
      {10, QStringLiteral("Bağlantı kesildi")},   {11, QStringLiteral("Hata oluştu")},
      {12, QStringLiteral("İşlem tamamlandı")},   {0, QString()},
      {13, QString()},                            {-1, QString()},
  };
  for (const auto& [state, text] : cases) {
    EXPECT_EQ(TransferStateText(state), text) << state;
  }
  for (int s = 1; s <= 12; ++s) EXPECT_FALSE(TransferStateText(s).isEmpty()) << s;
}

TEST(TransferErrorText, ExactTextsAndFallback) {
  const QString none = QStringLiteral("Error details not available.");
  const std::vector<std::pair<int, QString>> cases = {
      {12002, QStringLiteral("The request has timed out.")},
      {12007, QStringLiteral("The server name could not be resolved.")},
      {12017, QStringLiteral("The operation was canceled, usually because the handle on which the "
                             "request was operating was closed before the operation completed.")},
      {12029, QStringLiteral("The attempt to connect to the server failed.")},
      {12031, QStringLiteral("The connection with the server has been reset.")},
      {12036, QStringLiteral("The request failed because the handle already exists.")},
      {12000, none}, {12032, none}, {12035, none}, {12037, none}, {0, none}, {8, none}, {-12002, none},
  };
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(TransferErrorText(code), text) << code;
  }
  for (int code : {12011, 12014, 12016, 12021, 12023}) {
    const QString text = TransferErrorText(code);
    EXPECT_TRUE(text.endsWith(QStringLiteral(". "))) << code;
    EXPECT_FALSE(text.endsWith(QStringLiteral("  "))) << code;
  }
  for (int code = 12001; code <= 12036; ++code) {
    const bool inTable = code <= 12031 || code == 12036;
    EXPECT_EQ(TransferErrorText(code) != none, inTable) << code;
  }
}

}  // namespace
}  // namespace turnavi::transfer
