// The microphone probe against real PulseAudio daemons, each started by its
// test with the modules that make its case. The probe runs in a child
// process (this program with --probe), so that it can run as another user,
// and reports through its exit status and its log on standard error.
#include <fcntl.h>
#include <glib.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/thread.h"
#include "kiosk/lockdown/linux/permission_probes_linux.h"

namespace {

constexpr char kProbeFlag[] = "--probe";
constexpr uid_t kNobody = 65534;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

struct ProbeResult {
  bool granted;
  std::string log;
};

// Runs the probe in a child process, as `uid` when it is not ours, against
// the server at `server` (a PULSE_SERVER address). The client keeps what it
// writes (its cookie) in `home`.
ProbeResult RunProbe(const std::string& server, const std::string& home,
                     uid_t uid) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  std::string server_variable = "PULSE_SERVER=" + server;
  std::string home_variable = "HOME=" + home;
  std::string config_variable = "XDG_CONFIG_HOME=" + home + "/.config";
  std::string runtime_variable = "XDG_RUNTIME_DIR=" + home;
  char* envp[] = {server_variable.data(), home_variable.data(),
                  config_variable.data(), runtime_variable.data(), nullptr};
  pid_t child = fork();
  if (child == 0) {
    dup2(pipe_fds[1], STDERR_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    // Opened before the user changes: the other user may not reach the
    // build directory.
    int program = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (uid != getuid() &&
        (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)) {
      _exit(3);
    }
    char* argv[] = {const_cast<char*>("microphone_probe_test"),
                    const_cast<char*>(kProbeFlag), nullptr};
    fexecve(program, argv, envp);
    _exit(4);
  }
  close(pipe_fds[1]);
  std::string log;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof(buffer))) > 0) {
    log.append(buffer, static_cast<size_t>(n));
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    throw std::runtime_error("the probe did not run: " + log);
  }
  return {WEXITSTATUS(status) == 0, log};
}

// A directory of its own for every daemon or socket; others may enter it,
// so that the probe can run as another user.
class MicrophoneProbeTest : public testing::Test {
 protected:
  MicrophoneProbeTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumora-microphone-XXXXXX")
            .string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    chmod(root_.c_str(), 0755);
    client_home_ = root_ + "/client";
    std::filesystem::create_directory(client_home_);
  }

  ~MicrophoneProbeTest() override {
    for (pid_t daemon : daemons_) {
      kill(daemon, SIGTERM);
      waitpid(daemon, nullptr, 0);
    }
    if (listener_ >= 0) close(listener_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Starts a daemon, with a null sink (whose monitor is then the default
  // source) or no device at all, that speaks the native protocol with
  // `protocol_options`; returns its address once it listens.
  std::string StartDaemon(bool null_sink, const std::string& protocol_options) {
    std::string socket = root_ + "/native";
    std::string log = root_ + "/pulseaudio.log";
    std::vector<std::string> arguments = {"pulseaudio", "-n", "--daemonize=no",
                                          "--exit-idle-time=-1",
                                          "--use-pid-file=no"};
    if (null_sink) {
      arguments.push_back("-L");
      arguments.push_back("module-null-sink sink_name=nul");
    }
    arguments.push_back("-L");
    arguments.push_back("module-native-protocol-unix socket=" + socket + " " +
                        protocol_options);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The daemon keeps its cookie and runtime files in the test's directory.
    std::string home = "HOME=" + root_;
    std::string runtime = "XDG_RUNTIME_DIR=" + root_;
    std::vector<char*> envp = {home.data(), runtime.data()};
    std::string path = std::string("PATH=") + g_getenv("PATH");
    envp.push_back(path.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t daemon;
    int error = posix_spawnp(&daemon, "pulseaudio", &actions, nullptr,
                             argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start pulseaudio");
    daemons_.push_back(daemon);

    const gint64 deadline = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
    while (!std::filesystem::exists(socket)) {
      if (waitpid(daemon, nullptr, WNOHANG) == daemon) {
        daemons_.pop_back();
        throw std::runtime_error("pulseaudio exited: " + ReadFile(log));
      }
      if (g_get_monotonic_time() > deadline) {
        throw std::runtime_error("pulseaudio does not listen: " +
                                 ReadFile(log));
      }
      g_usleep(10 * 1000);
    }
    return "unix:" + socket;
  }

  // A socket that takes connections and never answers them.
  std::string StartSilentListener() {
    std::string path = root_ + "/silent";
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address),
             sizeof(address)) != 0 ||
        listen(listener_, 8) != 0) {
      throw std::runtime_error("cannot listen on " + path);
    }
    return "unix:" + path;
  }

  std::string root_;
  std::string client_home_;
  std::vector<pid_t> daemons_;
  int listener_ = -1;
};

TEST_F(MicrophoneProbeTest, NoServerIsADesktopWithoutAudio) {
  ProbeResult result =
      RunProbe("unix:" + root_ + "/no-server", client_home_, getuid());
  EXPECT_TRUE(result.granted);
  EXPECT_NE(std::string::npos,
            result.log.find("Microphone granted without a check: no audio "
                            "server"))
      << result.log;
}

TEST_F(MicrophoneProbeTest, ASourceThatOpensIsGranted) {
  ProbeResult result = RunProbe(StartDaemon(true, ""), client_home_, getuid());
  EXPECT_TRUE(result.granted);
  EXPECT_EQ(std::string::npos, result.log.find("Microphone")) << result.log;
}

TEST_F(MicrophoneProbeTest, NoSourceIsAMachineWithoutAMicrophone) {
  ProbeResult result = RunProbe(StartDaemon(false, ""), client_home_, getuid());
  EXPECT_TRUE(result.granted);
  EXPECT_NE(std::string::npos,
            result.log.find("Microphone granted: the audio server has no "
                            "capture source"))
      << result.log;
}

TEST_F(MicrophoneProbeTest, AServerThatRefusesTheUserDenies) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to probe as another user";
  // The daemon admits its own user and clients with its cookie only.
  std::string server =
      StartDaemon(true, "auth-anonymous=0 auth-group-enable=0");
  ProbeResult result = RunProbe(server, client_home_, kNobody);
  EXPECT_FALSE(result.granted);
  EXPECT_NE(std::string::npos,
            result.log.find("Microphone denied: the audio server refused the "
                            "connection"))
      << result.log;
}

TEST_F(MicrophoneProbeTest, AServerThatNeverAnswersDeniesWithinTheBound) {
  ProbeResult result = RunProbe(StartSilentListener(), client_home_, getuid());
  EXPECT_FALSE(result.granted);
  EXPECT_NE(std::string::npos,
            result.log.find("Microphone denied: the audio server did not "
                            "answer within"))
      << result.log;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kProbeFlag) == 0) {
    engine::StartThreads();
    return kiosk::LinuxPermissionProbes().IsMicrophoneGranted() ? 0 : 1;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
