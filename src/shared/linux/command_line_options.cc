#include "shared/linux/command_line_options.h"

#include <glib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app_version.h"
#include "engine/logging.h"
#include "shared/shell_platform.h"

namespace shared {
namespace {

constexpr char kVersionOption[] = "version";

// GLib's parser accepts "--flag=value" for a flag and drops the value; such
// an argument is refused here before it parses. Empty when there is none.
std::string FindValueGivenToFlag(int argc, char* argv[],
                                 const std::vector<std::string>& flag_names) {
  for (int i = 1; i < argc && argv[i]; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--") == 0) break;
    const char* equals = std::strchr(argument, '=');
    if (std::strncmp(argument, "--", 2) != 0 || !equals) continue;
    std::string name(argument + 2, equals);
    for (const std::string& flag : flag_names) {
      if (name == flag) return "Option --" + name + " does not take a value";
    }
  }
  return std::string();
}

int Refuse(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry \"%s --help\" for the options.\n", program,
               message.c_str(), program);
  return kExitUsage;
}

}  // namespace

std::optional<int> HandleCommandLineOptions(
    int argc, char* argv[], const std::vector<CommandLineFlag>& flags) {
  g_autofree char* program =
      g_path_get_basename(argc > 0 && argv[0] ? argv[0] : "lumora");

  std::vector<std::string> flag_names = {kVersionOption};
  for (const CommandLineFlag& flag : flags) {
    flag_names.push_back(flag.argument + std::strlen("--"));
  }
  // GLib stores into a gboolean per flag; only --version is read back, the
  // program reads its own flags from the command line it was given.
  std::vector<gboolean> values(flag_names.size(), FALSE);
  char** other_arguments = nullptr;
  std::vector<GOptionEntry> entries;
  entries.push_back({kVersionOption, 0, 0, G_OPTION_ARG_NONE, &values[0],
                     "Show the version and exit", nullptr});
  for (size_t i = 0; i < flags.size(); ++i) {
    entries.push_back({flag_names[i + 1].c_str(), 0, 0, G_OPTION_ARG_NONE,
                       &values[i + 1], flags[i].description, nullptr});
  }
  entries.push_back({G_OPTION_REMAINING, 0, 0, G_OPTION_ARG_STRING_ARRAY,
                     &other_arguments, nullptr, nullptr});
  entries.push_back({});

  GOptionContext* context = g_option_context_new(nullptr);
  g_option_context_set_summary(
      context, "A locked-down browser in which students take online tests.");
  std::string description =
      std::string("Set ") + engine::kVerboseLogVariable +
      "=1 in the environment for detailed logs.\n"
      "Exit status: 0 after a normal close, 1 when the browser cannot "
      "start,\n2 for a command line it refuses.";
  g_option_context_set_description(context, description.c_str());
  g_option_context_add_main_entries(context, entries.data(), nullptr);

  std::optional<int> exit_code;
  std::string refusal = FindValueGivenToFlag(argc, argv, flag_names);
  // The parser removes what it has read; the program keeps its own copy.
  char** arguments = g_new0(char*, argc + 1);
  for (int i = 0; i < argc; ++i) arguments[i] = g_strdup(argv[i]);
  GError* error = nullptr;
  // --help is answered inside the parser, which then ends the process.
  if (refusal.empty() &&
      !g_option_context_parse_strv(context, &arguments, &error)) {
    refusal = error->message;
    g_error_free(error);
  }
  if (refusal.empty() && other_arguments && other_arguments[0]) {
    refusal = std::string("Unexpected argument \"") + other_arguments[0] +
              "\": the program takes options only";
  }
  if (!refusal.empty()) {
    exit_code = Refuse(program, refusal);
  } else if (values[0]) {
    std::printf("lumora %s\n", LUMORA_VERSION);
    exit_code = 0;
  }
  g_strfreev(arguments);
  g_strfreev(other_arguments);
  g_option_context_free(context);
  return exit_code;
}

}  // namespace shared
