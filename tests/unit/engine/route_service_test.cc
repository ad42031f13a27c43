#include "engine/webkit/route_service.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/served_origins.h"
#include "engine/thread.h"

namespace engine {
namespace webkit {
namespace {

class RouteServiceTest : public testing::Test {
 protected:
  void SetUp() override { StartThreads(); }
  void TearDown() override { StopThreads(); }
};

int Connect(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  EXPECT_EQ(
      0, connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
  return fd;
}

// What the web process reads next: a reply line, or "" at the end of the
// connection; "timeout" when nothing comes within a generous bound.
std::string ReadLine(int fd) {
  std::string line;
  for (char byte;;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 30000) != 1) return "timeout";
    if (read(fd, &byte, 1) != 1) return line;
    line += byte;
    if (byte == '\n') return line;
  }
}

// A service that stops must end its connections, whose reads would
// otherwise go on into a service that is gone.
void Write(int fd, const std::string& text) {
  ASSERT_EQ(static_cast<ssize_t>(text.size()),
            write(fd, text.data(), text.size()));
}

TEST_F(RouteServiceTest, StoppingEndsTheConnectionsOfWebProcesses) {
  std::unique_ptr<RouteService> service = RouteService::Start();
  ASSERT_TRUE(service);
  const int fd = Connect(service->socket_path());
  EXPECT_EQ("O\n", ReadLine(fd));  // no origins declared
  // Answered (no such page: the network), so the service has taken it.
  const std::string query = "1 R https://kiosk.example/a.js\n";
  ASSERT_EQ(static_cast<ssize_t>(query.size()),
            write(fd, query.data(), query.size()));
  EXPECT_EQ("N\n", ReadLine(fd));

  service.reset();
  EXPECT_EQ("", ReadLine(fd));
  close(fd);
}

// A web process learns the served origins first; its notices are not
// answered, so each answer it reads belongs to its question.
TEST_F(RouteServiceTest, GreetsWithTheServedOriginsAndAnswersOnlyQuestions) {
  RegisterServedOrigin("https", "kiosk.example");
  RegisterServedOrigin("http", "testmonitor");
  std::unique_ptr<RouteService> service = RouteService::Start();
  ASSERT_TRUE(service);
  const int fd = Connect(service->socket_path());
  EXPECT_EQ("O http://testmonitor https://kiosk.example\n", ReadLine(fd));
  Write(fd,
        "1 m https://page.example/\n"
        "1 f https://frame.example/\n"
        "1 R https://kiosk.example/a.js\n");
  EXPECT_EQ("N\n", ReadLine(fd));
  service.reset();
  EXPECT_EQ("", ReadLine(fd));  // and nothing before the end
  close(fd);
  ClearServedOriginsForTesting();
}

}  // namespace
}  // namespace webkit
}  // namespace engine
