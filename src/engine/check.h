#ifndef ENGINE_CHECK_H_
#define ENGINE_CHECK_H_

#include "engine/logging.h"

// ENGINE_CHECK(condition): an invariant of the program itself (a thread
// rule, a precondition no input can break). Live when the build defines
// LUMORA_CHECKS (every build but the release build): a false condition
// logs "Check failed: <condition>" at FATAL, with its file and line, which
// aborts. Otherwise the condition is type-checked but never evaluated.
#if defined(LUMORA_CHECKS)
#define ENGINE_CHECK(condition)                                  \
  do {                                                           \
    if (!(condition)) LOG(FATAL) << "Check failed: " #condition; \
  } while (false)
#else
#define ENGINE_CHECK(condition)                                 \
  do {                                                          \
    if (false) static_cast<void>(static_cast<bool>(condition)); \
  } while (false)
#endif

#endif  // ENGINE_CHECK_H_
