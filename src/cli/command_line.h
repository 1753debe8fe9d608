// The option parsing every turnavi-cli command shares: QCommandLineParser over the
// command's own options, its own usage text for --help, and bad usage told in one
// form on stderr with the usage exit status 2:
//
//   turnavi-cli <command>: <problem>
//   Run 'turnavi-cli <command> --help' for the options.
//
//   CommandLine line("directory", kUsage);
//   line.addValueOption({"timeout"}, "S", "a number of seconds above 0");
//   line.addFlag({"feeds"});
//   if (const auto code = line.parse(args)) return *code;   // help shown, or bad usage
//   line.parser().value("timeout") …
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace turnavi::cli {

class CommandLine {
 public:
  // usage: printed on stdout for -h / --help.
  CommandLine(const QString& command, const char* usage);

  void addFlag(const QStringList& names);
  // Arguments with one dash that name no option ("-roman") are words, as a query
  // typed in the search box may have them, not unknown options.
  void setDashWordsArePositional() { dashWords_ = true; }
  // needs: what the problem line says the option needs when its value is missing
  // ("a list": "--favorite-sources needs a list").
  void addValueOption(const QStringList& names, const QString& valueName, const QString& needs);

  // Parses args. Returns the exit status when the command is to end here: 0 after
  // the usage on --help, 2 after a problem; nothing when the command goes on.
  std::optional<int> parse(const QStringList& args);

  QCommandLineParser& parser() { return parser_; }
  // "turnavi-cli <command>"
  const QString& name() const { return name_; }
  // Tells a problem in the one form; returns 2.
  int usageError(const QString& problem) const;
  // The usage on stderr, for a command given nothing to work on; returns 2.
  int usageOnly() const;

 private:
  QString problemOf(const QStringList& args) const;
  bool isValueOption(const QString& name) const;
  QStringList withDashWordsAsWords(const QStringList& args) const;

  QString name_;
  const char* usage_;
  QCommandLineParser parser_;
  QStringList flags_;                          // option names without dashes
  QList<std::pair<QString, QString>> values_;  // option name, what it needs
  bool dashWords_ = false;
};

}  // namespace turnavi::cli
