#ifndef ENGINE_COMMAND_LINE_H_
#define ENGINE_COMMAND_LINE_H_

#include <map>
#include <string>
#include <vector>

#include "engine/ref_counted.h"

namespace engine {

// A program, its switches ("--name" or "--name=value"; "-name" is accepted
// too) and its other arguments. Switch names are matched exactly.
class CommandLine : public RefCounted {
 public:
  static RefPtr<CommandLine> CreateCommandLine();
  // The process's own command line, set by the engine's start-up.
  static RefPtr<CommandLine> GetGlobalCommandLine();
  static void SetGlobalCommandLine(RefPtr<CommandLine> command_line);

  void InitFromArgv(int argc, const char* const* argv);

  bool HasSwitch(const std::string& name) const;
  // Empty when the switch is absent or has no value.
  std::string GetSwitchValue(const std::string& name) const;
  void AppendSwitch(const std::string& name);
  void AppendSwitchWithValue(const std::string& name, const std::string& value);

  std::string GetProgram() const { return program_; }
  // Arguments that are not switches, in order ("--" ends the switches).
  const std::vector<std::string>& GetArguments() const { return arguments_; }
  // Switch names in the order they were first given or appended.
  const std::vector<std::string>& GetSwitchNames() const { return order_; }

 private:
  std::string program_;
  std::map<std::string, std::string> switches_;
  std::vector<std::string> order_;
  std::vector<std::string> arguments_;
};

}  // namespace engine

#endif  // ENGINE_COMMAND_LINE_H_
