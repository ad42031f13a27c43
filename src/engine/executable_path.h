#ifndef ENGINE_EXECUTABLE_PATH_H_
#define ENGINE_EXECUTABLE_PATH_H_

#include <string>

namespace engine {

// The directory of the running executable, without a trailing "/"; "." when
// it cannot be found.
std::string GetExecutableDir();

}  // namespace engine

#endif  // ENGINE_EXECUTABLE_PATH_H_
