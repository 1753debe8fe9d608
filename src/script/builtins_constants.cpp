// The language's vb* constants: texts, compare modes, VarType codes, days of the week,
// date formats, tristate values, colours, message box buttons and answers.
#include "script/builtins.h"

namespace turnavi::script {

namespace {

struct IntConstant {
  const char* name;
  int32_t value;
};

// Integer constants; values that do not fit an Integer are Longs, as in the language.
constexpr IntConstant kInts[] = {
    // Compare modes.
    {"vbBinaryCompare", 0}, {"vbTextCompare", 1}, {"vbDatabaseCompare", 2},
    // VarType codes.
    {"vbEmpty", 0}, {"vbNull", 1}, {"vbInteger", 2}, {"vbLong", 3}, {"vbSingle", 4},
    {"vbDouble", 5}, {"vbCurrency", 6}, {"vbDate", 7}, {"vbString", 8}, {"vbObject", 9},
    {"vbError", 10}, {"vbBoolean", 11}, {"vbVariant", 12}, {"vbDataObject", 13},
    {"vbDecimal", 14}, {"vbByte", 17}, {"vbArray", 8192},
    // Days of the week and first week of the year.
    {"vbUseSystemDayOfWeek", 0}, {"vbSunday", 1}, {"vbMonday", 2}, {"vbTuesday", 3},
    {"vbWednesday", 4}, {"vbThursday", 5}, {"vbFriday", 6}, {"vbSaturday", 7},
    {"vbUseSystem", 0}, {"vbFirstJan1", 1}, {"vbFirstFourDays", 2}, {"vbFirstFullWeek", 3},
    // FormatDateTime formats.
    {"vbGeneralDate", 0}, {"vbLongDate", 1}, {"vbShortDate", 2}, {"vbLongTime", 3},
    {"vbShortTime", 4},
    // Tristate.
    {"vbUseDefault", -2}, {"vbTrue", -1}, {"vbFalse", 0},
    // Colours.
    {"vbBlack", 0x000000}, {"vbRed", 0x0000FF}, {"vbGreen", 0x00FF00}, {"vbYellow", 0x00FFFF},
    {"vbBlue", 0xFF0000}, {"vbMagenta", 0xFF00FF}, {"vbCyan", 0xFFFF00}, {"vbWhite", 0xFFFFFF},
    // Message box buttons, icons, defaults and modality.
    {"vbOKOnly", 0}, {"vbOKCancel", 1}, {"vbAbortRetryIgnore", 2}, {"vbYesNoCancel", 3},
    {"vbYesNo", 4}, {"vbRetryCancel", 5}, {"vbCritical", 16}, {"vbQuestion", 32},
    {"vbExclamation", 48}, {"vbInformation", 64}, {"vbDefaultButton1", 0},
    {"vbDefaultButton2", 256}, {"vbDefaultButton3", 512}, {"vbDefaultButton4", 768},
    {"vbApplicationModal", 0}, {"vbSystemModal", 4096}, {"vbMsgBoxHelpButton", 16384},
    {"vbMsgBoxSetForeground", 65536}, {"vbMsgBoxRight", 524288},
    {"vbMsgBoxRtlReading", 1048576},
    // Message box answers.
    {"vbOK", 1}, {"vbCancel", 2}, {"vbAbort", 3}, {"vbRetry", 4}, {"vbIgnore", 5},
    {"vbYes", 6}, {"vbNo", 7},
    // Base of the error numbers a script's own objects raise.
    {"vbObjectError", int32_t(0x80040000u)},
};

struct TextConstant {
  const char* name;
  const char* value;
};

constexpr TextConstant kTexts[] = {
    {"vbCr", "\r"},   {"vbLf", "\n"},         {"vbCrLf", "\r\n"},      {"vbNewLine", "\r\n"},
    {"vbTab", "\t"},  {"vbFormFeed", "\f"},   {"vbVerticalTab", "\v"}, {"vbNullString", ""},
};

}  // namespace

void registerConstants(BuiltinTable& t) {
  for (const IntConstant& c : kInts) {
    const QString name = QString::fromLatin1(c.name);
    if (c.value >= -32768 && c.value <= 32767)
      t.addConstant(name, Value::fromInteger(int16_t(c.value)));
    else
      t.addConstant(name, Value::fromLong(c.value));
  }
  for (const TextConstant& c : kTexts) t.addConstant(QString::fromLatin1(c.name), Value::fromString(QString::fromLatin1(c.value)));
  t.addConstant(QStringLiteral("vbNullChar"), Value::fromString(QString(QChar(u'\0'))));
}

}  // namespace turnavi::script
