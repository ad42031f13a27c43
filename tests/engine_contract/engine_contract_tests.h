#ifndef TESTS_ENGINE_CONTRACT_ENGINE_CONTRACT_TESTS_H_
#define TESTS_ENGINE_CONTRACT_ENGINE_CONTRACT_TESTS_H_

// What the kiosk relies on from any engine, run against the fake engine
// (which the unit tests use) and against WebKit (which the kiosk runs on):
// each test program instantiates the suite with its engine's harness.
//
// Not part of the contract, since the fake has no pages: titles, load ends
// and errors, key events and web-process ends. The WebKit program tests
// those on their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/browser_host.h"
#include "recording_client.h"

namespace engine_contract {

template <typename Harness>
class EngineContractTest : public testing::Test {
 protected:
  void TearDown() override {
    // Closed, so that no browser outlives the engine of its test.
    for (const auto& client : clients_) {
      if (client->browser()) {
        client->set_refuse_close(false);
        client->browser()->GetHost()->CloseBrowser(true);
      }
    }
    EXPECT_TRUE(harness_.RunUntil([&] {
      return std::all_of(clients_.begin(), clients_.end(),
                         [](const auto& c) { return !c->browser(); });
    }));
  }

  engine::RefPtr<RecordingClient> NewClient() {
    clients_.push_back(engine::MakeRef<RecordingClient>());
    return clients_.back();
  }

  // A browser showing the served page titled `title`, ready for script.
  engine::RefPtr<RecordingClient> Open(const std::string& title,
                                       bool windowless = false) {
    engine::RefPtr<RecordingClient> client = NewClient();
    EXPECT_TRUE(harness_.CreateBrowser(client, RecordingClient::PageUrl(title),
                                       windowless));
    EXPECT_TRUE(
        harness_.RunUntil([&] { return client->browser() != nullptr; }));
    EXPECT_TRUE(harness_.WaitForPage(*client, title));
    return client;
  }

  static int Count(const std::vector<std::string>& events,
                   const std::string& event) {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  Harness harness_;
  std::vector<engine::RefPtr<RecordingClient>> clients_;
};

TYPED_TEST_SUITE_P(EngineContractTest);

// Creation is reported after the call returns, once, before the start
// page's navigation is asked about.
TYPED_TEST_P(EngineContractTest, CreationIsReportedOnceThenTheStartPageLoads) {
  engine::RefPtr<RecordingClient> client = this->NewClient();
  const std::string url = RecordingClient::PageUrl("start");
  ASSERT_TRUE(this->harness_.CreateBrowser(client, url, false));
  EXPECT_TRUE(client->events().empty());

  ASSERT_TRUE(this->harness_.RunUntil(
      [&] { return client->Saw("before-browse main " + url); }));
  ASSERT_GE(client->events().size(), 2u);
  EXPECT_EQ("created", client->events()[0]);
  EXPECT_EQ("before-browse main " + url, client->events()[1]);

  engine::RefPtr<engine::Browser> browser = client->browser();
  engine::RefPtr<engine::Frame> frame = browser->GetMainFrame();
  EXPECT_TRUE(frame->IsMain());
  EXPECT_TRUE(frame->IsValid());
  EXPECT_TRUE(frame->GetBrowser()->IsSame(browser));
  EXPECT_TRUE(browser->GetHost()->GetBrowser()->IsSame(browser));
  EXPECT_EQ(url, frame->GetURL());

  engine::RefPtr<RecordingClient> other = this->Open("other");
  EXPECT_NE(browser->GetIdentifier(), other->browser()->GetIdentifier());
  EXPECT_FALSE(browser->IsSame(other->browser()));
  EXPECT_EQ(1, this->Count(client->events(), "created"));
}

// A navigation is asked about after the call, from the main frame; the
// frame reports the new address at once. WebKit may ask twice about a page
// that the client serves: once for the document, once for the substitute
// that replaces it under the same address (the fake has no substitutes).
TYPED_TEST_P(EngineContractTest, ANavigationIsAskedAbout) {
  engine::RefPtr<RecordingClient> client = this->Open("first");
  client->ClearEvents();
  const std::string url = RecordingClient::PageUrl("second");
  client->browser()->GetMainFrame()->LoadURL(url);
  EXPECT_TRUE(client->events().empty());
  EXPECT_EQ(url, client->browser()->GetMainFrame()->GetURL());

  ASSERT_TRUE(this->harness_.WaitForPage(*client, "second"));
  EXPECT_TRUE(client->Saw("before-browse main " + url));
}

TYPED_TEST_P(EngineContractTest, HostHasAWindowUnlessWindowlessAndKeepsZoom) {
  engine::RefPtr<engine::BrowserHost> windowed =
      this->Open("windowed")->browser()->GetHost();
  engine::RefPtr<engine::BrowserHost> windowless =
      this->Open("windowless", true)->browser()->GetHost();
  EXPECT_NE(nullptr, windowed->GetWindowHandle());
  EXPECT_FALSE(windowed->IsWindowRenderingDisabled());
  EXPECT_EQ(nullptr, windowless->GetWindowHandle());
  EXPECT_TRUE(windowless->IsWindowRenderingDisabled());

  EXPECT_NEAR(0.0, windowed->GetZoomLevel(), 1e-9);
  for (double level : {2.0, -1.5, 0.0}) {
    windowed->SetZoomLevel(level);
    EXPECT_NEAR(level, windowed->GetZoomLevel(), 1e-9);
  }
}

// DoClose, then OnBeforeClose after the call; the frames are gone by then.
// DoClose itself may come within the call: WebKit asks it as soon as the
// page has no unload handler to run, the fake from its queue.
TYPED_TEST_P(EngineContractTest, ClosingAsksDoCloseThenReportsBeforeClose) {
  engine::RefPtr<RecordingClient> client = this->Open("closing");
  engine::RefPtr<engine::Browser> browser = client->browser();
  engine::RefPtr<engine::Frame> frame = browser->GetMainFrame();
  client->ClearEvents();
  EXPECT_FALSE(browser->GetHost()->TryCloseBrowser());
  EXPECT_FALSE(client->Saw("before-close"));

  ASSERT_TRUE(this->harness_.RunUntil([&] { return client->closed(); }));
  EXPECT_EQ((std::vector<std::string>{"do-close", "before-close"}),
            client->events());
  EXPECT_FALSE(frame->IsValid());
  EXPECT_TRUE(browser->GetHost()->TryCloseBrowser());
}

// A client that refuses DoClose keeps its browser, which a later close
// request closes.
TYPED_TEST_P(EngineContractTest, ARefusedCloseCanBeAskedAgain) {
  engine::RefPtr<RecordingClient> client = this->Open("refusing");
  engine::RefPtr<engine::Browser> browser = client->browser();
  client->set_refuse_close(true);
  client->ClearEvents();
  browser->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(this->harness_.RunUntil([&] { return client->Saw("do-close"); }));
  EXPECT_TRUE(browser->GetMainFrame()->IsValid());

  client->set_refuse_close(false);
  browser->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(this->harness_.RunUntil([&] { return client->closed(); }));
  EXPECT_EQ((std::vector<std::string>{"do-close", "do-close", "before-close"}),
            client->events());
}

// A page's queries reach the handler from the main frame and their answers
// reach the page, each once.
TYPED_TEST_P(EngineContractTest, QueriesOfThePageAreAnswered) {
  engine::RefPtr<RecordingClient> client = this->Open("asking");
  this->harness_.QueryFromPage(*client, "echo:hi");
  ASSERT_TRUE(this->harness_.RunUntil(
      [&] { return this->harness_.PageAnswers(*client).size() == 1; }));
  this->harness_.QueryFromPage(*client, "fail");
  ASSERT_TRUE(this->harness_.RunUntil(
      [&] { return this->harness_.PageAnswers(*client).size() == 2; }));

  EXPECT_EQ((std::vector<std::string>{"success:hi", "failure:7:failed"}),
            this->harness_.PageAnswers(*client));
  EXPECT_EQ(1, this->Count(client->events(), "query main echo:hi"));
  EXPECT_EQ(1, this->Count(client->events(), "query main fail"));
}

// A navigation of the main frame ends the page's pending queries; a late
// answer goes nowhere.
TYPED_TEST_P(EngineContractTest, ANavigationCancelsPendingQueries) {
  engine::RefPtr<RecordingClient> client = this->Open("waiting");
  this->harness_.QueryFromPage(*client, "hold");
  ASSERT_TRUE(
      this->harness_.RunUntil([&] { return client->Saw("query main hold"); }));

  const std::string url = RecordingClient::PageUrl("next");
  client->browser()->GetMainFrame()->LoadURL(url);
  ASSERT_TRUE(
      this->harness_.RunUntil([&] { return client->Saw("query-canceled"); }));
  std::vector<std::string> events = client->EventsFrom("query main hold");
  auto navigation =
      std::find(events.begin(), events.end(), "before-browse main " + url);
  auto canceled = std::find(events.begin(), events.end(), "query-canceled");
  EXPECT_LT(navigation, canceled);

  client->held_query()->Success("late");
  ASSERT_TRUE(this->harness_.WaitForPage(*client, "next"));
  std::vector<std::string> answers = this->harness_.PageAnswers(*client);
  EXPECT_EQ(answers.end(),
            std::find(answers.begin(), answers.end(), "success:late"));
  EXPECT_EQ(1, this->Count(client->events(), "query-canceled"));
}

// Closing the browser ends its pending queries too.
TYPED_TEST_P(EngineContractTest, ClosingCancelsPendingQueries) {
  engine::RefPtr<RecordingClient> client = this->Open("leaving");
  this->harness_.QueryFromPage(*client, "hold");
  ASSERT_TRUE(
      this->harness_.RunUntil([&] { return client->Saw("query main hold"); }));
  client->browser()->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(this->harness_.RunUntil([&] { return client->closed(); }));
  EXPECT_EQ(
      (std::vector<std::string>{"do-close", "before-close", "query-canceled"}),
      client->EventsFrom("do-close"));
}

REGISTER_TYPED_TEST_SUITE_P(
    EngineContractTest, CreationIsReportedOnceThenTheStartPageLoads,
    ANavigationIsAskedAbout, HostHasAWindowUnlessWindowlessAndKeepsZoom,
    ClosingAsksDoCloseThenReportsBeforeClose, ARefusedCloseCanBeAskedAgain,
    QueriesOfThePageAreAnswered, ANavigationCancelsPendingQueries,
    ClosingCancelsPendingQueries);

}  // namespace engine_contract

#endif  // TESTS_ENGINE_CONTRACT_ENGINE_CONTRACT_TESTS_H_
