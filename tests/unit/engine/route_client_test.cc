#include "engine/webkit/route_client.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_files.h"

namespace engine {
namespace webkit {
namespace {

constexpr char kGreeting[] = "O https://kiosk.example\n";

// A stand-in for the browser process's route service: it takes one
// connection per reply, greets it (with `greeting`, "" for no greeting),
// reads one question on it and sends the reply as it stands ("" closes the
// connection instead).
class RouteServer {
 public:
  RouteServer(const std::string& path, std::vector<std::string> replies,
              const std::string& greeting = kGreeting)
      : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(
        0, bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    EXPECT_EQ(0, listen(fd_, 4));
    thread_ = std::thread([this, greeting, replies = std::move(replies)] {
      for (const std::string& reply : replies) {
        const int connection = accept(fd_, nullptr, nullptr);
        if (connection < 0) return;
        Write(connection, greeting);
        char byte = 0;
        while (read(connection, &byte, 1) == 1 && byte != '\n') {
        }
        Write(connection, reply);
        close(connection);
      }
    });
  }
  ~RouteServer() {
    thread_.join();
    close(fd_);
  }

 private:
  static void Write(int fd, const std::string& text) {
    if (text.empty()) return;
    EXPECT_EQ(static_cast<ssize_t>(text.size()),
              write(fd, text.data(), text.size()));
  }

  const int fd_;
  std::thread thread_;
};

RouteQuery Query() {
  RouteQuery query;
  query.page_id = 1;
  query.url = "https://kiosk.example/page.html";
  return query;
}

// Each question below goes over a new connection: the server closes each
// one after its reply, so the client finds it broken and connects again.
TEST(RouteClientTest, FailsClosedAndConnectsAgain) {
  test_support::ScopedTempDir dir;
  const std::string path = dir.path() + "/route";
  RouteClient client(path);  // nothing listens yet
  EXPECT_EQ(std::nullopt, client.Ask(Query()));

  RouteServer server(path, {"S\n", "?\n", "", "N\n"});
  EXPECT_EQ(RouteDecision::kServe, client.Ask(Query()));
  EXPECT_EQ(std::nullopt, client.Ask(Query()));  // the old connection is gone
  EXPECT_EQ(std::nullopt, client.Ask(Query()));  // a malformed answer
  EXPECT_EQ(std::nullopt, client.Ask(Query()));  // no answer at all
  EXPECT_EQ(RouteDecision::kNetwork, client.Ask(Query()));
}

// Until the browser process has said which origins it serves, nothing can
// be told apart from the kiosk's own requests; once it has, that holds
// while the channel is down.
TEST(RouteClientTest, KnowsTheServedOriginsOnlyFromAWellFormedGreeting) {
  test_support::ScopedTempDir dir;
  const std::string path = dir.path() + "/route";
  {
    RouteClient client(path);  // nothing listens yet
    EXPECT_EQ(std::nullopt, client.IsServed("https://other.example/"));
    RouteServer server(path, {"", ""}, "O https://kiosk.example:443\n");
    EXPECT_EQ(std::nullopt, client.IsServed("https://other.example/"));
    EXPECT_EQ(std::nullopt, client.Ask(Query()));
  }
  ASSERT_EQ(0, unlink(path.c_str()));
  RouteServer server(path, {""});
  RouteClient client(path);
  EXPECT_EQ(true, client.IsServed("https://kiosk.example/a.png"));
  EXPECT_EQ(false, client.IsServed("https://other.example/a.png"));
  EXPECT_EQ(std::nullopt, client.Ask(Query()));  // the server hangs up
  EXPECT_EQ(false, client.IsServed("https://other.example/a.png"));
}

}  // namespace
}  // namespace webkit
}  // namespace engine
