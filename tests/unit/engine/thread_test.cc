#include "engine/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/ui_loop.h"

namespace engine {
namespace {

class ThreadTest : public testing::Test {
 protected:
  void SetUp() override { StartThreads(); }
  void TearDown() override { StopThreads(); }
};

TEST_F(ThreadTest, TasksRunOnTheirThreadAndReplyToUI) {
  std::atomic<bool> on_io{false}, on_file{false}, back_on_ui{false};
  EXPECT_TRUE(CurrentlyOn(TID_UI));
  PostTask(TID_IO, [&] {
    on_io = CurrentlyOn(TID_IO) && !CurrentlyOn(TID_UI);
    PostTask(TID_FILE_BACKGROUND, [&] {
      on_file = CurrentlyOn(TID_FILE_BACKGROUND);
      PostTask(TID_UI, [&] { back_on_ui = CurrentlyOn(TID_UI); });
    });
  });
  test_support::RunUntil([&] { return back_on_ui.load(); });
  EXPECT_TRUE(on_io);
  EXPECT_TRUE(on_file);
  EXPECT_TRUE(back_on_ui);
}

// Completions that a worker still dispatches while the threads stop (a
// cancelled read, say) run on that worker, and their checks must say so.
TEST_F(ThreadTest, AWorkerIsItselfWhileTheThreadsStop) {
  std::atomic<bool> started{false}, on_io_while_stopping{false};
  PostTask(TID_IO, [&] {
    started = true;
    // Posting fails once the threads are stopping.
    while (PostTask(TID_FILE_BACKGROUND, [] {})) std::this_thread::yield();
    on_io_while_stopping = CurrentlyOn(TID_IO);
  });
  // A task not yet begun when the threads stop never runs.
  while (!started) std::this_thread::yield();
  StopThreads();
  EXPECT_TRUE(on_io_while_stopping);
  StartThreads();  // for TearDown
}

TEST_F(ThreadTest, DelayedTasksKeepTheirOrder) {
  std::vector<int> order;
  PostDelayedTask(
      TID_UI, [&] { order.push_back(2); }, 30);
  PostTask(TID_UI, [&] { order.push_back(1); });
  test_support::RunUntil([&] { return order.size() == 2; });
  EXPECT_EQ((std::vector<int>{1, 2}), order);
}

TEST_F(ThreadTest, ThreadChecksAbortOnTheWrongThreadOnly) {
#if defined(LUMORA_CHECKS)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ENGINE_REQUIRE_UI_THREAD();
  // The entry names the check and where it failed.
  EXPECT_DEATH(ENGINE_REQUIRE_IO_THREAD(),
               ":FATAL:thread_test\\.cc\\([0-9]+\\)] Check failed: "
               "engine::CurrentlyOn\\(engine::TID_IO\\)");
#else
  // Compiled out: the condition is never evaluated.
  bool evaluated = false;
  ENGINE_CHECK((evaluated = true));
  EXPECT_FALSE(evaluated);
#endif
}

TEST(ThreadStoppedTest, PostingWithoutThreadsFails) {
  EXPECT_FALSE(PostTask(TID_IO, [] {}));
  EXPECT_FALSE(CurrentlyOn(TID_UI));
}

}  // namespace
}  // namespace engine
