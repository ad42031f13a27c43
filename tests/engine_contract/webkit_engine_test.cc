// What only the WebKit engine has: pages that load, fail, take keys and
// run in web processes that can end.
#include <arpa/inet.h>
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "engine/key_event.h"
#include "engine/request_handler.h"
#include "engine_contract_tests.h"
#include "webkit_engine_harness.h"

namespace engine_contract {
namespace {

class WebKitEngineTest : public EngineContractTest<WebKitEngineHarness> {};

// A local port that nothing listens on (WebKit refuses well-known ones such
// as the discard port outright).
int UnusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  EXPECT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), length));
  EXPECT_EQ(0, getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length));
  close(fd);
  return ntohs(address.sin_port);
}

// The title and the load end come in either order, once each, after the
// navigation was asked about. A served page is the view's first document
// only after the engine's own cancel of its network request, which is no
// load of the client's.
TEST_F(WebKitEngineTest, APageReportsItsTitleAndItsLoadEnd) {
  engine::RefPtr<RecordingClient> client = NewClient();
  const std::string url = RecordingClient::PageUrl("titled");
  ASSERT_TRUE(harness_.CreateBrowser(client, url, false));
  ASSERT_TRUE(harness_.WaitForPage(*client, "titled"))
      << testing::PrintToString(client->events());
  std::vector<std::string> events = client->events();
  const std::vector<std::string> shown = {"title titled",
                                          "load-end main " + url};
  EXPECT_EQ("created", events.front());
  auto asked =
      std::find(events.begin(), events.end(), "before-browse main " + url);
  for (const std::string& event : shown) {
    EXPECT_EQ(1, Count(events, event));
    EXPECT_LT(asked, std::find(events.begin(), events.end(), event));
  }
  EXPECT_EQ(1, std::count_if(events.begin(), events.end(),
                             [](const std::string& event) {
                               return event.rfind("load-", 0) == 0;
                             }))
      << testing::PrintToString(events);
}

// A main document that cannot load is reported as an error of the main
// frame, not as a load end.
TEST_F(WebKitEngineTest, AnUnreachableServerIsALoadError) {
  engine::RefPtr<RecordingClient> client = Open("reaching");
  client->ClearEvents();
  const std::string url =
      "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/";
  client->browser()->GetMainFrame()->LoadURL(url);
  const std::string error = "load-error main " +
                            std::to_string(engine::ERR_CONNECTION_REFUSED) +
                            " GET " + url;
  ASSERT_TRUE(harness_.RunUntil([&] { return client->Saw(error); }))
      << testing::PrintToString(client->events());
  EXPECT_EQ((std::vector<std::string>{"before-browse main " + url, error}),
            client->events());
}

// A form that the page sends with POST fails with that method, so that the
// client can tell it from a page that was only asked for.
TEST_F(WebKitEngineTest, AFormThatCannotBeSentFailsAsAPost) {
  engine::RefPtr<RecordingClient> client = Open("sending");
  client->ClearEvents();
  const std::string url =
      "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/answers";
  const std::string script =
      "var form = document.createElement('form');"
      "form.method = 'post'; form.action = '" +
      url +
      "';"
      "var field = document.createElement('input');"
      "field.name = 'answer'; field.value = 'B'; form.appendChild(field);"
      "document.body.appendChild(form); form.submit();";
  webkit_web_view_evaluate_javascript(
      WebKitEngineHarness::ViewOf(client->browser()), script.c_str(), -1,
      nullptr, nullptr, nullptr, nullptr, nullptr);
  const std::string error = "load-error main " +
                            std::to_string(engine::ERR_CONNECTION_REFUSED) +
                            " POST " + url;
  ASSERT_TRUE(harness_.RunUntil([&] { return client->Saw(error); }))
      << testing::PrintToString(client->events());
  EXPECT_EQ(error, client->events().back());
}

// Keys reach the keyboard handler before the page, press and release.
TEST_F(WebKitEngineTest, KeysReachTheKeyboardHandler) {
  engine::RefPtr<RecordingClient> client = Open("typing");
  client->ClearEvents();
  auto* window =
      static_cast<GtkWidget*>(client->browser()->GetHost()->GetWindowHandle());
  GdkDevice* keyboard = gdk_seat_get_keyboard(
      gdk_display_get_default_seat(gtk_widget_get_display(window)));
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.send_event = TRUE;
    event->key.keyval = GDK_KEY_a;
    event->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, keyboard);
    gtk_widget_event(window, event);
    gdk_event_free(event);
  }
  const std::string a = std::to_string(engine::VKEY_A);
  EXPECT_EQ((std::vector<std::string>{"key down " + a, "key up " + a}),
            client->events());
}

// The end of a page's web process is reported, and its pending queries
// end with it.
TEST_F(WebKitEngineTest, TheEndOfTheWebProcessIsReported) {
  engine::RefPtr<RecordingClient> client = Open("ending");
  harness_.QueryFromPage(*client, "hold");
  ASSERT_TRUE(
      harness_.RunUntil([&] { return client->Saw("query main hold"); }));
  webkit_web_view_terminate_web_process(
      WebKitEngineHarness::ViewOf(client->browser()));
  const std::string terminated =
      "terminated " + std::to_string(engine::TS_PROCESS_WAS_KILLED);
  ASSERT_TRUE(harness_.RunUntil([&] { return client->Saw("query-canceled"); }));
  std::vector<std::string> events = client->EventsFrom("query main hold");
  auto end = std::find(events.begin(), events.end(), terminated);
  EXPECT_LT(end, std::find(events.begin(), events.end(), "query-canceled"));
}

}  // namespace
}  // namespace engine_contract
