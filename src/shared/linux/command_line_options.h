#ifndef SHARED_LINUX_COMMAND_LINE_OPTIONS_H_
#define SHARED_LINUX_COMMAND_LINE_OPTIONS_H_

#include <optional>
#include <vector>

#include "shared/command_line_flag.h"

namespace shared {

// ShellPlatform::HandleCommandLine on GLib's option parser: help and the
// version on standard output, refusals on standard error.
std::optional<int> HandleCommandLineOptions(
    int argc, char* argv[], const std::vector<CommandLineFlag>& flags);

}  // namespace shared

#endif  // SHARED_LINUX_COMMAND_LINE_OPTIONS_H_
