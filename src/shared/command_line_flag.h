#ifndef SHARED_COMMAND_LINE_FLAG_H_
#define SHARED_COMMAND_LINE_FLAG_H_

namespace shared {

// An option of the program that takes no value.
struct CommandLineFlag {
  // The whole argument, "--name".
  const char* argument;
  // One line for the command line's help.
  const char* description;
};

}  // namespace shared

#endif  // SHARED_COMMAND_LINE_FLAG_H_
