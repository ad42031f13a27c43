#ifndef ENGINE_MAIN_ARGS_H_
#define ENGINE_MAIN_ARGS_H_

namespace engine {

// The process's arguments as `main` received them.
struct MainArgs {
  MainArgs() = default;
  MainArgs(int argc_in, char** argv_in) : argc(argc_in), argv(argv_in) {}
  int argc = 0;
  char** argv = nullptr;
};

}  // namespace engine

#endif  // ENGINE_MAIN_ARGS_H_
