/*
 * Splits an argument vector into a program name, switches and plain arguments, and holds one
 * process-wide instance behind a mutex. Parsed and appended switches alike end in
 * AppendSwitchWithValue, which keeps the value map and the order list in step.
 */
#include "engine/command_line.h"

#include <mutex>

namespace engine {
namespace {

std::mutex g_global_mutex;
// Hands out a bare reference, so callers hold g_global_mutex while they use it.
RefPtr<CommandLine>& GlobalCommandLine() {
  static RefPtr<CommandLine> global;
  return global;
}

// Returns the text after a switch prefix, or nullptr when `arg` is not a
// switch. A lone "-" or "--" is no switch.
const char* SwitchBody(const std::string& arg) {
  if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') return arg.c_str() + 2;
  if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') return arg.c_str() + 1;
  return nullptr;
}

}  // namespace

RefPtr<CommandLine> CommandLine::CreateCommandLine() {
  return MakeRef<CommandLine>();
}

RefPtr<CommandLine> CommandLine::GetGlobalCommandLine() {
  // Covers only fetching the pointer; later use of the shared object is not locked.
  std::lock_guard<std::mutex> lock(g_global_mutex);
  return GlobalCommandLine();
}

void CommandLine::SetGlobalCommandLine(RefPtr<CommandLine> command_line) {
  std::lock_guard<std::mutex> lock(g_global_mutex);
  GlobalCommandLine() = std::move(command_line);
}

void CommandLine::InitFromArgv(int argc, const char* const* argv) {
  program_.clear();
  switches_.clear();
  order_.clear();
  arguments_.clear();
  if (argc <= 0 || !argv) return;
  program_ = argv[0] ? argv[0] : "";
  bool switches_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i] ? argv[i] : "";
    // Only the first "--" is dropped; after it even "-x" or another "--" is an argument.
    if (!switches_ended && arg == "--") {
      switches_ended = true;
      continue;
    }
    const char* body = switches_ended ? nullptr : SwitchBody(arg);
    if (!body) {
      arguments_.push_back(arg);
      continue;
    }
    std::string text(body);
    // Splits at the first "=": "--a=b=c" gives "a" the value "b=c".
    size_t equals = text.find('=');
    if (equals == std::string::npos) {
      AppendSwitch(text);
    } else {
      AppendSwitchWithValue(text.substr(0, equals), text.substr(equals + 1));
    }
  }
}

bool CommandLine::HasSwitch(const std::string& name) const {
  return switches_.count(name) != 0;
}

// Empty for both an absent and a valueless switch; HasSwitch tells them apart.
std::string CommandLine::GetSwitchValue(const std::string& name) const {
  auto it = switches_.find(name);
  return it == switches_.end() ? std::string() : it->second;
}

void CommandLine::AppendSwitch(const std::string& name) {
  AppendSwitchWithValue(name, std::string());
}

void CommandLine::AppendSwitchWithValue(const std::string& name,
                                        const std::string& value) {
  // Must precede the assignment, which inserts the name. A repeated switch keeps its first
  // position but takes the last value.
  if (!switches_.count(name)) order_.push_back(name);
  switches_[name] = value;
}

}  // namespace engine
