#include "shared/client_manager.h"

#include <gtest/gtest.h>

#include "engine/fake/fake_engine.h"
#include "engine/thread.h"

namespace shared {
namespace {

class ClientManagerTest : public testing::Test {
 protected:
  void SetUp() override { engine::StartThreads(); }
  void TearDown() override { engine::StopThreads(); }

  engine::RefPtr<engine::Browser> NewBrowser() {
    return engine_.CreateBrowser(engine::WindowInfo(),
                                 engine::MakeRef<engine::Client>(), "about:");
  }

  engine::fake::FakeEngine engine_;
  ClientManager manager_;
};

TEST_F(ClientManagerTest, ClosingTheOnlyBrowserQuitsTheLoop) {
  auto browser = NewBrowser();
  manager_.OnAfterCreated(browser);
  manager_.DoClose(browser);
  EXPECT_TRUE(manager_.IsClosing());
  EXPECT_FALSE(engine_.quit_requested());
  manager_.OnBeforeClose(browser);
  EXPECT_EQ(0u, manager_.browser_count());
  EXPECT_TRUE(engine_.quit_requested());
}

TEST_F(ClientManagerTest, ClosingOneOfTwoKeepsTheLoopRunning) {
  auto first = NewBrowser();
  auto second = NewBrowser();
  manager_.OnAfterCreated(first);
  manager_.OnAfterCreated(second);
  manager_.OnAfterCreated(first);  // held at most once
  EXPECT_EQ(2u, manager_.browser_count());
  manager_.DoClose(first);
  EXPECT_FALSE(manager_.IsClosing());
  manager_.OnBeforeClose(first);
  EXPECT_FALSE(engine_.quit_requested());
  manager_.DoClose(second);
  EXPECT_TRUE(manager_.IsClosing());
  manager_.OnBeforeClose(second);
  EXPECT_TRUE(engine_.quit_requested());
}

TEST_F(ClientManagerTest, CloseAllOnAnEmptyListDoesNothing) {
  manager_.CloseAllBrowsers(false);
  engine_.RunPending();
  EXPECT_FALSE(engine_.quit_requested());
  EXPECT_FALSE(manager_.IsClosing());
}

TEST_F(ClientManagerTest, CloseAllAsksEveryBrowserInOrder) {
  auto first = NewBrowser();
  auto second = NewBrowser();
  manager_.OnAfterCreated(first);
  manager_.OnAfterCreated(second);
  manager_.CloseAllBrowsers(true);
  for (const auto& browser : engine_.browsers()) {
    EXPECT_EQ(std::vector<bool>{true}, browser->host()->close_requests());
  }
  EXPECT_EQ(2u, manager_.browser_count());  // they leave when closed
}

TEST_F(ClientManagerTest, UnknownBrowserBeforeCloseStillQuitsAnEmptyList) {
  manager_.OnBeforeClose(NewBrowser());
  EXPECT_TRUE(engine_.quit_requested());
}

TEST(ClientManagerInstanceTest, InstanceLivesWithTheObject) {
  EXPECT_EQ(nullptr, ClientManager::GetInstance());
  {
    ClientManager manager;
    EXPECT_EQ(&manager, ClientManager::GetInstance());
  }
  EXPECT_EQ(nullptr, ClientManager::GetInstance());
}

}  // namespace
}  // namespace shared
