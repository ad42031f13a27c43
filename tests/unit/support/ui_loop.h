#ifndef TESTS_UNIT_SUPPORT_UI_LOOP_H_
#define TESTS_UNIT_SUPPORT_UI_LOOP_H_

#include <functional>

namespace test_support {

// Turns the UI loop until `done` holds or a generous bound passes; the
// caller then checks what it waited for.
void RunUntil(const std::function<bool()>& done);

// Runs whatever is ready on the UI loop, without waiting for more.
void RunReadyUiTasks();

}  // namespace test_support

#endif  // TESTS_UNIT_SUPPORT_UI_LOOP_H_
