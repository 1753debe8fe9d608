// turnavi-cli script FILE: runs a script file as top-level code. Globals: WScript.Echo
// and the engine scripts' text-scanning library (GetTokenData, RemoveTags, ...).
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "core/bulk_heap.h"
#include "script/host.h"
#include "script/script_runner.h"
#include "script/value.h"
#include "search/script_library.h"
#include "search/script_library_object.h"

namespace turnavi::cli {

namespace {

// The whole of the file `name` in `bytes`; on failure the reason, in the words QFile
// uses. Read with the system's calls rather than QFile, whose object, file engine and
// buffer touched about a dozen pages of Qt Core that nothing else in a run needs.
const char* readWholeFile(const QString& name, QByteArray& bytes) {
  if (name.isEmpty()) return "No file name specified";
  const QByteArray path = QFile::encodeName(name);
  int fd;
  do fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::strerror(errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return "file to open is a directory";
  }
  // A regular file is read at its size in one go; pipes and files that do not say
  // their size (/proc) in steps until the end.
  if (S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < (qint64(1) << 31)) bytes.reserve(qsizetype(st.st_size) + 1);
  for (;;) {
    if (bytes.capacity() - bytes.size() < 4096) bytes.reserve(std::max<qsizetype>(bytes.capacity() * 2, 16384));
    const qsizetype size = bytes.size();
    const qsizetype room = bytes.capacity() - size;
    bytes.resize(size + room);
    const ssize_t n = ::read(fd, bytes.data() + size, std::size_t(room));
    if (n < 0 && errno == EINTR) {
      bytes.resize(size);
      continue;
    }
    bytes.resize(size + (n > 0 ? qsizetype(n) : 0));
    if (n == 0) break;
    if (n < 0) {
      const int readError = errno;
      ::close(fd);
      return std::strerror(readError);
    }
  }
  ::close(fd);
  return nullptr;
}

}  // namespace

int runScript(const QStringList& args) {
  if (args.size() == 1 && (args[0] == QLatin1String("-h") || args[0] == QLatin1String("--help"))) {
    std::fputs("Usage: turnavi-cli script FILE\n"
               "Runs FILE (UTF-8, or Windows-1254) as top-level script code.\n"
               "WScript.Echo writes its arguments to standard output. A run may take 5 seconds\n"
               "at most, as an engine's script may; past that it stops with an error.\n"
               "Exit status: 0 done, 1 an error in the script (its line on standard error),\n"
               "2 bad usage or a FILE that cannot be read.\n",
               stdout);
    return 0;
  }
  if (args.size() != 1) {
    std::fputs("Usage: turnavi-cli script FILE\n", stderr);
    return 2;
  }
  const QString fileName = args[0];
  QByteArray content;
  const char* error = readWholeFile(fileName, content);
  if (error != nullptr) {
    std::fprintf(stderr, "turnavi-cli: cannot read '%s': %s\n", qUtf8Printable(fileName), error);
    return 2;
  }
  const QString text = script::ScriptRunner::decode(content);

  // Number-to-text conversions follow LC_NUMERIC, as the language follows the user's
  // locale: the separator is read from the environment through Qt's locale data. The C
  // library's locale stays "C": nothing here formats or reads numbers through it by the
  // user's locale (strtod would then stop at the '.' the engine writes for it), and
  // setlocale(LC_ALL, "") would read a dozen locale files at every start.
  script::setDecimalSeparatorFromEnvironment();

  // A script run is one short process: its heap grows in huge pages and keeps what is
  // freed, so building big texts and arrays costs few page faults (a string-heavy
  // script spent a third of its time in them). Memory the script never touches costs
  // nothing.
  turnavi::PrepareHeapForBulkBuild(size_t{32} << 20);
  CScriptLib library;  // declared before the runner so that it outlives the runner's engine
  script::ScriptRunner runner([](const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
  });
  runner.engine().addObject(QStringLiteral("ScriptLib"), makeScriptLibObject(library), true);
  const script::ScriptStatus status = runner.run(text);
  std::fflush(stdout);
  if (!status.ok()) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(script::ScriptRunner::errorLine(fileName, status)));
    return 1;
  }
  return 0;
}

}  // namespace turnavi::cli
