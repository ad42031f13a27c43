#include "engine/ref_counted.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/fake/fake_browser.h"
#include "engine/thread.h"
#include "support/ui_loop.h"

namespace engine {
namespace {

// The thread a destructor ran on; empty until it ran.
using DeathPlace = std::atomic<const char*>;

const char* CurrentThreadName() {
  if (CurrentlyOn(TID_UI)) return "ui";
  if (CurrentlyOn(TID_IO)) return "io";
  return "other";
}

class Tracked : public RefCounted {
 public:
  Tracked(bool ui_only, DeathPlace* died)
      : RefCounted(ui_only ? DeleteOn::kUIThread : DeleteOn::kAnyThread),
        died_(died) {}
  ~Tracked() override { *died_ = CurrentThreadName(); }

 private:
  DeathPlace* died_;
};

// A browser and a client, which must die on the UI thread, that say where
// they died.
class TrackedClient : public Client {
 public:
  explicit TrackedClient(DeathPlace* died) : died_(died) {}
  ~TrackedClient() override { *died_ = CurrentThreadName(); }

 private:
  DeathPlace* died_;
};

class TrackedBrowser : public fake::FakeBrowser {
 public:
  TrackedBrowser(RefPtr<Client> client, DeathPlace* died)
      : FakeBrowser(nullptr, 1, std::move(client), WindowInfo(), "about:"),
        died_(died) {}
  ~TrackedBrowser() override { *died_ = CurrentThreadName(); }

 private:
  DeathPlace* died_;
};

class RefCountedTest : public testing::Test {
 protected:
  void SetUp() override { StartThreads(); }
  void TearDown() override { StopThreads(); }

  // Drops `ref`, the last reference, on the IO thread and waits until it
  // has.
  template <typename T>
  void ReleaseOnIO(RefPtr<T> ref) {
    std::atomic<bool> released{false};
    PostTask(TID_IO, [&released, ref = std::move(ref)]() mutable {
      ref.reset();
      released = true;
    });
    test_support::RunUntil([&] { return released.load(); });
    ASSERT_TRUE(released);
  }
};

struct ReleaseCase {
  bool ui_only;
  bool release_on_io;
  const char* dies_on;
};

TEST_F(RefCountedTest, TheLastReleaseDeletesWhereTheObjectMayDie) {
  const ReleaseCase cases[] = {
      {false, false, "ui"},
      {false, true, "io"},
      {true, false, "ui"},
      {true, true, "ui"},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "UI only " << c.ui_only
                                    << ", released on IO " << c.release_on_io);
    DeathPlace died{""};
    auto tracked = MakeRef<Tracked>(c.ui_only, &died);
    if (c.release_on_io) {
      ReleaseOnIO(std::move(tracked));
    } else {
      tracked.reset();
      EXPECT_STREQ("ui", died.load());  // at once, on the spot
    }
    test_support::RunUntil([&] { return *died.load() != '\0'; });
    EXPECT_STREQ(c.dies_on, died.load());
  }
}

TEST_F(RefCountedTest, BrowserAndClientLetGoOnTheIOThreadDieOnTheUIThread) {
  DeathPlace browser_died{""}, client_died{""};
  ReleaseOnIO(MakeRef<TrackedBrowser>(MakeRef<TrackedClient>(&client_died),
                                      &browser_died));
  // The UI thread may have run the deletion already while it waited.
  EXPECT_STRNE("io", browser_died.load());
  test_support::RunUntil([&] { return *client_died.load() != '\0'; });
  EXPECT_STREQ("ui", browser_died.load());
  EXPECT_STREQ("ui", client_died.load());
}

TEST(RefCountedStoppedTest, WithoutAUIThreadTheLastReleaseDeletesAtOnce) {
  // The web process, or the engine after its threads stopped.
  DeathPlace died{""};
  MakeRef<Tracked>(true, &died).reset();
  EXPECT_STREQ("other", died.load());
}

}  // namespace
}  // namespace engine
