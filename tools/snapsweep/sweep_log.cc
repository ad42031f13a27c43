#include "tools/snapsweep/sweep_log.h"

#include <stdarg.h>
#include <stdio.h>
#include <unistd.h>

namespace snapsweep {
namespace {

const char* FindField(const GLogField* fields, gsize n_fields,
                      const char* key) {
  for (gsize i = 0; i < n_fields; ++i) {
    if (g_strcmp0(fields[i].key, key) == 0 && fields[i].length < 0)
      return static_cast<const char*>(fields[i].value);
  }
  return nullptr;
}

void WriteToStandardError(const GLogField* fields, gsize n_fields) {
  const char* message = FindField(fields, n_fields, "MESSAGE");
  // Looked up once: GLib checks the system's zone files on every lookup.
  static GTimeZone* const local_zone = g_time_zone_new_local();
  static const int pid = static_cast<int>(getpid());
  g_autoptr(GDateTime) now = g_date_time_new_now(local_zone);
  g_autofree char* when = g_date_time_format(now, "%Y-%m-%d %H:%M:%S");
  // One write per line, so that lines of concurrent writers never mix.
  g_autofree char* line = g_strdup_printf(
      "%s.%03d snapsweep[%d]: %s\n", when,
      g_date_time_get_microsecond(now) / 1000, pid, message ? message : "");
  fputs(line, stderr);
  fflush(stderr);
}

GLogWriterOutput WriteLogEntry(GLogLevelFlags level, const GLogField* fields,
                               gsize n_fields, gpointer) {
  if (g_log_writer_default_would_drop(
          level, FindField(fields, n_fields, "GLIB_DOMAIN")))
    return G_LOG_WRITER_HANDLED;
  static const bool to_journal = g_log_writer_is_journald(fileno(stderr));
  if (to_journal && g_log_writer_journald(level, fields, n_fields, nullptr) ==
                        G_LOG_WRITER_HANDLED)
    return G_LOG_WRITER_HANDLED;
  WriteToStandardError(fields, n_fields);
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

void InstallLogWriter() {
  g_log_set_writer_func(WriteLogEntry, nullptr, nullptr);
}

void LogAt(GLogLevelFlags level, const char* file, int line,
           const char* function, const char* format, ...) {
  va_list args;
  va_start(args, format);
  g_autofree char* message = g_strdup_vprintf(format, args);
  va_end(args);
  g_autofree char* base_name = g_path_get_basename(file);
  g_autofree char* line_text = g_strdup_printf("%d", line);
  g_log_structured(G_LOG_DOMAIN, level, "SYSLOG_IDENTIFIER", "snapsweep",
                   "CODE_FILE", base_name, "CODE_LINE", line_text, "CODE_FUNC",
                   function, "MESSAGE", "%s", message);
}

}  // namespace snapsweep
