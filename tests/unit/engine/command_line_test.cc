/*
 * Checks how an argument vector is split into program, switches and plain arguments, and how
 * appended switches are kept.
 */
#include "engine/command_line.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CommandLineTest, SplitsSwitchesValuesAndArguments) {
  // One dash marks a switch as two do. The bare "--" ends the switches and is itself dropped, so
  // "--after" lands among the arguments.
  const char* argv[] = {"/bin/lumora", "--clearcache", "--type=renderer",
                        "-single", "plain", "--", "--after"};
  auto command_line = CommandLine::CreateCommandLine();
  command_line->InitFromArgv(7, argv);
  EXPECT_EQ("/bin/lumora", command_line->GetProgram());
  EXPECT_TRUE(command_line->HasSwitch("clearcache"));
  EXPECT_EQ("", command_line->GetSwitchValue("clearcache"));
  EXPECT_EQ("renderer", command_line->GetSwitchValue("type"));
  EXPECT_TRUE(command_line->HasSwitch("single"));
  EXPECT_FALSE(command_line->HasSwitch("after"));
  EXPECT_EQ((std::vector<std::string>{"plain", "--after"}),
            command_line->GetArguments());
}

TEST(CommandLineTest, AppendKeepsOrderAndNamesAreExact) {
  auto command_line = CommandLine::CreateCommandLine();
  command_line->AppendSwitch("use-native");
  command_line->AppendSwitch("enable-media-stream");
  // Appending a name again neither adds a second entry nor moves the first.
  command_line->AppendSwitch("use-native");
  EXPECT_EQ((std::vector<std::string>{"use-native", "enable-media-stream"}),
            command_line->GetSwitchNames());
  EXPECT_FALSE(command_line->HasSwitch("Use-Native"));
}

}  // namespace
}  // namespace engine
