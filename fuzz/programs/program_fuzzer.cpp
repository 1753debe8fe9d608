// Runs generated programs in-process (built with AddressSanitizer and
// UndefinedBehaviorSanitizer in the test build), each one twice in two fresh engines: both
// runs must print the same lines and end the same way. A difference means the engine read
// memory it should not have (freed or never written) or depends on something outside the
// program. A generated program that does not compile is a fault too: the generator only
// writes valid programs.
//
//   script_program_fuzzer [--seconds N] [--count N] [--seed S] [--out DIR] [--budget MS]
//   script_program_fuzzer --print SEED        print the program of one seed
//   script_program_fuzzer FILE...             run saved programs through the same checks
//
// Each program runs in a child process; when a sanitizer (or anything else) ends the
// child, the program is written to DIR/crash-SEED.vbs. Programs whose runs differ, that do not
// compile or that leave memory unreachable once their engines are gone (a leak check
// after each program) are written to DIR as diff-SEED.vbs / compile-SEED.vbs /
// leak-SEED.vbs. Exit status 1 when anything was found.
#include <QFile>
#include <QString>
#include <QStringList>

#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>

// Weak, so that a build without the sanitizers links too: the leak check and the death
// callback are then skipped, and the fuzzer still compares the two runs of each program.
#pragma weak __lsan_do_recoverable_leak_check
#pragma weak __sanitizer_set_death_callback

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "program_generator.h"
#include "script/script_runner.h"

namespace {

using turnavi::script::ScriptRunner;
using turnavi::script::ScriptStatus;

struct RunResult {
  QStringList lines;
  ScriptStatus status;
};

int g_budgetMs = 200;
std::string g_outDir = ".";
std::string g_current;       // the program being run
std::string g_currentName;   // its name for the crash file

void saveProgram(const std::string& path, const std::string& text) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

void onDeath() {
  const std::string path = g_outDir + "/crash-" + g_currentName + ".vbs";
  saveProgram(path, g_current);
  std::fprintf(stderr, "program saved as %s\n", path.c_str());
}

RunResult runOnce(const QString& text) {
  RunResult r;
  ScriptRunner runner([&r](const QString& line) {
    if (r.lines.size() < 20000) r.lines.append(line);
  });
  auto& e = runner.engine();
  e.setTimeBudget(std::chrono::milliseconds(g_budgetMs));
  e.setMaxCallDepth(200);
  e.setMaxStringLength(1 << 16);
  e.setMaxArrayElements(1 << 14);
  r.status = runner.run(text);
  return r;
}

enum class Verdict { Same, Differs, CompileError, TimedOut, Leaks };

Verdict check(const std::string& program, QString* why) {
  const QString text = QString::fromStdString(program);
  const RunResult a = runOnce(text);
  if (a.status.compileError) {
    *why = QStringLiteral("compile error %1 at line %2: %3").arg(a.status.number).arg(a.status.line).arg(a.status.description);
    return Verdict::CompileError;
  }
  const RunResult b = runOnce(text);
  // A run stopped by the clock may stop anywhere: nothing to compare.
  if (a.status.number == turnavi::script::err::TimeBudget || b.status.number == turnavi::script::err::TimeBudget)
    return Verdict::TimedOut;
  if (a.lines != b.lines) {
    qsizetype i = 0;
    while (i < a.lines.size() && i < b.lines.size() && a.lines[i] == b.lines[i]) ++i;
    *why = QStringLiteral("output differs at line %1: '%2' / '%3'")
               .arg(i + 1)
               .arg(i < a.lines.size() ? a.lines[i] : QStringLiteral("<end>"),
                    i < b.lines.size() ? b.lines[i] : QStringLiteral("<end>"));
    return Verdict::Differs;
  }
  if (a.status.number != b.status.number || a.status.line != b.status.line || a.status.description != b.status.description) {
    *why = QStringLiteral("end differs: %1 line %2 / %3 line %4")
               .arg(a.status.number).arg(a.status.line).arg(b.status.number).arg(b.status.line);
    return Verdict::Differs;
  }
  return Verdict::Same;
}

// Both engines are gone: whatever the program allocated must be freed by now.
Verdict checkLeaks(Verdict v, QString* why) {
  if (v != Verdict::CompileError && &__lsan_do_recoverable_leak_check != nullptr &&
      __lsan_do_recoverable_leak_check() != 0) {
    *why = QStringLiteral("memory left unreachable after the engines were gone");
    return Verdict::Leaks;
  }
  return v;
}

std::string readFile(const char* path, bool* ok) {
  QFile f(QString::fromLocal8Bit(path));
  *ok = f.open(QIODevice::ReadOnly);
  return *ok ? ScriptRunner::decode(f.readAll()).toStdString() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  long long count = -1;
  uint64_t seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ull;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a);
        std::exit(2);
      }
      return argv[++i];
    };
    if (!std::strcmp(a, "--seconds")) seconds = std::atof(next());
    else if (!std::strcmp(a, "--count")) count = std::atoll(next());
    else if (!std::strcmp(a, "--seed")) seed = std::strtoull(next(), nullptr, 10);
    else if (!std::strcmp(a, "--out")) g_outDir = next();
    else if (!std::strcmp(a, "--budget")) g_budgetMs = std::atoi(next());
    else if (!std::strcmp(a, "--print")) {
      std::fputs(turnavi::fuzz::generateProgram(std::strtoull(next(), nullptr, 10)).c_str(), stdout);
      return 0;
    } else if (a[0] == '-') {
      std::fprintf(stderr, "unknown option %s\n", a);
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (!files.empty()) {
    if (&__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(onDeath);
    int bad = 0;
    for (const char* path : files) {
      bool ok = false;
      g_current = readFile(path, &ok);
      g_currentName = "replay";
      if (!ok) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
      }
      QString why;
      const Verdict v = checkLeaks(check(g_current, &why), &why);
      if (v == Verdict::Differs || v == Verdict::CompileError || v == Verdict::Leaks) {
        std::printf("FAIL %s: %s\n", path, qPrintable(why));
        ++bad;
      } else {
        std::printf("ok   %s\n", path);
      }
    }
    return bad ? 1 : 0;
  }

  const auto start = std::chrono::steady_clock::now();
  long long runs = 0, differs = 0, compile = 0, timedOut = 0, leaks = 0, crashes = 0;
  std::printf("first seed %llu\n", static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  for (;; ++seed) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if ((count >= 0 && runs >= count) || (count < 0 && elapsed >= seconds)) break;
    g_current = turnavi::fuzz::generateProgram(seed);
    g_currentName = std::to_string(seed);
    // Each program runs in a child process: a crash ends only the child, and the leak
    // check sees only what this program left behind.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
      std::perror("fork");
      return 2;
    }
    if (child == 0) {
      QString why;
      const Verdict v = checkLeaks(check(g_current, &why), &why);
      if (v == Verdict::Differs || v == Verdict::CompileError || v == Verdict::Leaks) {
        const std::string kind = v == Verdict::Differs ? "diff-" : v == Verdict::Leaks ? "leak-" : "compile-";
        const std::string path = g_outDir + "/" + kind + g_currentName + ".vbs";
        saveProgram(path, g_current);
        std::printf("seed %llu: %s (saved as %s)\n", static_cast<unsigned long long>(seed), qPrintable(why), path.c_str());
      }
      std::fflush(stdout);
      _exit(10 + int(v));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ++runs;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    switch (code) {
      case 10 + int(Verdict::Same): break;
      case 10 + int(Verdict::Differs): ++differs; break;
      case 10 + int(Verdict::CompileError): ++compile; break;
      case 10 + int(Verdict::TimedOut): ++timedOut; break;
      case 10 + int(Verdict::Leaks): ++leaks; break;
      default: {
        ++crashes;
        const std::string path = g_outDir + "/crash-" + g_currentName + ".vbs";
        saveProgram(path, g_current);
        std::printf("seed %llu: the run ended abnormally (status %d; saved as %s)\n", static_cast<unsigned long long>(seed),
                    status, path.c_str());
      }
    }
    if (runs % 100 == 0) {
      std::printf("%lld programs, %lld crash, %lld differ, %lld leak, %lld do not compile, %lld timed out\n", runs,
                  crashes, differs, leaks, compile, timedOut);
      std::fflush(stdout);
    }
  }
  std::printf("done: %lld programs, %lld crash, %lld differ, %lld leak, %lld do not compile, %lld timed out, last seed %llu\n",
              runs, crashes, differs, leaks, compile, timedOut, static_cast<unsigned long long>(seed));
  return crashes || differs || compile || leaks ? 1 : 0;
}
