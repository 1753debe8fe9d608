#include "cli/command_line.h"

#include <cstdio>

#include "cli/cli_engines.h"

namespace turnavi::cli {

namespace {

// The name of an option argument ("--max=3" → "max", "-o" → "o"); empty for one
// that is not an option (a word, "-", "--").
QString optionName(const QString& arg) {
  if (arg.size() < 2 || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("--")) return {};
  QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
  if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) name.truncate(eq);
  return name;
}

}  // namespace

CommandLine::CommandLine(const QString& command, const char* usage)
    : name_(QStringLiteral("turnavi-cli ") + command), usage_(usage) {
  parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  addFlag({QStringLiteral("h"), QStringLiteral("help")});
}

void CommandLine::addFlag(const QStringList& names) {
  parser_.addOption(QCommandLineOption(names));
  flags_ << names;
}

void CommandLine::addValueOption(const QStringList& names, const QString& valueName, const QString& needs) {
  parser_.addOption(QCommandLineOption(names, QString(), valueName));
  for (const QString& n : names) values_.append({n, needs});
}

bool CommandLine::isValueOption(const QString& name) const {
  for (const auto& entry : values_)
    if (entry.first == name) return true;
  return false;
}

QStringList CommandLine::withDashWordsAsWords(const QStringList& args) const {
  // The options first, then "--" and every word in its order: the parser takes
  // options anywhere, so only the words' own order matters.
  QStringList options;
  QStringList words;
  bool onlyWords = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (onlyWords) {
      words << a;
    } else if (a == QLatin1String("--")) {
      onlyWords = true;
    } else if (const QString name = optionName(a);
               !name.isEmpty() && (a.startsWith(QLatin1String("--")) ||
                                   (name.size() == 1 && (flags_.contains(name) || isValueOption(name))))) {
      options << a;
      if (!a.contains(QLatin1Char('=')) && isValueOption(name)) {
        // Left last without its value, the option is told as such below.
        if (i + 1 >= args.size()) return args;
        options << args[++i];
      }
    } else {
      words << a;
    }
  }
  return options + QStringList{QStringLiteral("--")} + words;
}

std::optional<int> CommandLine::parse(const QStringList& given) {
  const QStringList args = dashWords_ ? withDashWordsAsWords(given) : given;
  // QCommandLineParser takes the program name first.
  if (!parser_.parse(QStringList{name_} + args)) return usageError(problemOf(args));
  if (parser_.isSet(QStringLiteral("help"))) {
    std::fputs(usage_, stdout);
    return 0;
  }
  return std::nullopt;
}

QString CommandLine::problemOf(const QStringList& args) const {
  // The first argument the parser could not take, told as this program tells it.
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--")) break;
    const QString name = optionName(arg);
    if (name.isEmpty()) continue;
    const QString dashes = arg.startsWith(QLatin1String("--")) ? QStringLiteral("--") : QStringLiteral("-");
    if (!flags_.contains(name) && !isValueOption(name)) {
      if (dashWords_ && !arg.startsWith(QLatin1String("--"))) continue;  // a word
      return QStringLiteral("unexpected argument '%1'").arg(arg);
    }
    for (const auto& [option, needs] : values_) {
      if (option != name || arg.contains(QLatin1Char('='))) continue;
      if (i + 1 >= args.size()) return dashes + name + QStringLiteral(" needs ") + needs;
      ++i;  // its value
      break;
    }
  }
  return parser_.errorText();
}

int CommandLine::usageError(const QString& problem) const { return UsageError(name_, problem); }

int CommandLine::usageOnly() const {
  std::fputs(usage_, stderr);
  return 2;
}

}  // namespace turnavi::cli
