/*
 * Checks the rules that turn facts about a session into a subject, a verdict of ok, warning or
 * refused, and a detail. Two builders make a working X11 or Wayland session, and the tests vary
 * the facts they are about. The detail is compared in full where its wording matters, and
 * elsewhere by its beginning or by a command it has to contain. Facts, settings and page answers
 * are passed in as plain values, so the cases need no real display or server.
 */
#include "kiosk/system_check/check_verdicts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiosk {
namespace {

constexpr char kAppId[] = "com.example.Kiosk";

// Fields not set here keep their defaults. An empty name stands for an X11 session without a
// window manager.
SessionFacts X11(const std::string& window_manager) {
  SessionFacts session;
  session.type = SessionType::kX11;
  session.display_open = true;
  session.window_manager = window_manager;
  return session;
}

// The desktop name, a running shell and the exam session are separate facts, so a test can give
// one without the others.
SessionFacts Wayland(const std::string& desktop, bool gnome_shell = false,
                     bool exam_session = false) {
  SessionFacts session;
  session.type = SessionType::kWayland;
  session.display_open = true;
  session.desktop = desktop;
  session.gnome_shell_running = gnome_shell;
  session.exam_session = exam_session;
  return session;
}

TEST(CheckVerdictsTest, SessionNeedsADisplayAndOnX11AWindowManager) {
  // It keeps its window manager, so the missing display alone has to cause the refusal.
  SessionFacts closed = X11("Openbox");
  closed.display_open = false;
  struct Case {
    const char* name;
    SessionFacts session;
    Verdict verdict;
    const char* detail_start;
  };
  // A missing display is refused, while an unknown compositor or a missing window manager only
  // warns. The exam session row has no desktop name and is still recognized, as cage.
  const Case cases[] = {
      {"no display", closed, Verdict::kRefused, "x11, but no display"},
      {"x11", X11("Openbox"), Verdict::kOk, "x11, window manager Openbox"},
      {"x11 bare", X11(""), Verdict::kWarning, "x11 without a window manager"},
      {"gnome", Wayland("GNOME", true), Verdict::kOk,
       "wayland, compositor GNOME Shell"},
      {"cage", Wayland("", false, true), Verdict::kOk,
       "wayland, compositor cage"},
      {"sway", Wayland("sway"), Verdict::kOk, "wayland, desktop sway"},
      {"unknown", Wayland(""), Verdict::kWarning,
       "wayland, compositor unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckResult result = CheckSession(c.session);
    EXPECT_EQ("session", result.subject);
    EXPECT_EQ(c.verdict, result.verdict);
    // A position of 0 means that the detail begins with this text; what follows is left open.
    EXPECT_EQ(0u, result.detail.find(c.detail_start)) << result.detail;
  }
}

TEST(CheckVerdictsTest, GnomeIsAnyEntryOfTheDesktopOrARunningShell) {
  // The desktop is a colon-separated list and GNOME has to be a whole entry. "ubuntu:GNOME"
  // matches, but "GNOME-Flashback" does not, as it would in a plain substring search.
  EXPECT_TRUE(IsGnomeWayland(Wayland("ubuntu:GNOME")));
  EXPECT_TRUE(IsGnomeWayland(Wayland("GNOME")));
  // A running shell is enough even when the desktop name is empty.
  EXPECT_TRUE(IsGnomeWayland(Wayland("", true)));
  EXPECT_FALSE(IsGnomeWayland(Wayland("GNOME-Flashback")));
  EXPECT_FALSE(IsGnomeWayland(Wayland("KDE")));
  // An X11 session's GNOME has no permission store entry to read.
  SessionFacts x11 = X11("GNOME Shell");
  x11.desktop = "GNOME";
  EXPECT_FALSE(IsGnomeWayland(x11));
}

TEST(CheckVerdictsTest, ShortcutLockFollowsTheSessionAndGnomesStore) {
  struct Case {
    const char* name;
    SessionFacts session;
    ShortcutPermission permission;
    Verdict verdict;
    bool gives_grant_command;
  };
  const SessionFacts gnome = Wayland("GNOME", true);
  // The stored permission counts only for GNOME on Wayland. X11 is ok even with kDenied, and sway
  // warns even with kGranted. The grant command is offered where running it can help, for denied
  // and not set, but not where the store is missing.
  const Case cases[] = {
      {"x11 grab", X11("Openbox"), ShortcutPermission::kDenied, Verdict::kOk,
       false},
      {"granted", gnome, ShortcutPermission::kGranted, Verdict::kOk, false},
      {"denied", gnome, ShortcutPermission::kDenied, Verdict::kRefused, true},
      {"not set", gnome, ShortcutPermission::kNotSet, Verdict::kWarning, true},
      {"no store", gnome, ShortcutPermission::kStoreMissing, Verdict::kWarning,
       false},
      {"other compositor", Wayland("sway"), ShortcutPermission::kGranted,
       Verdict::kWarning, false},
      {"exam session", Wayland("", false, true), ShortcutPermission::kNotSet,
       Verdict::kOk, false},
  };
  const std::string command = GrantShortcutLockCommand(kAppId);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckResult result =
        CheckShortcutLock(c.session, c.permission, kAppId);
    EXPECT_EQ(c.verdict, result.verdict);
    EXPECT_EQ(c.gives_grant_command,
              result.detail.find(command) != std::string::npos)
        << result.detail;
  }
  // The loop compares the detail with the function's own output, so the literal here is what fixes
  // the command itself, including the quotes the shell needs around ['GRANTED'].
  EXPECT_EQ(
      "gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore "
      "--object-path /org/freedesktop/impl/portal/PermissionStore --method "
      "org.freedesktop.impl.portal.PermissionStore.SetPermission gnome true "
      "shortcuts-inhibitor com.example.Kiosk \"['GRANTED']\"",
      command);
}

TEST(CheckVerdictsTest,
     RemoteSessionAndVirtualMachineAreRefusedOnlyBySettings) {
  // Left at its defaults, which refuse neither case, so a remote session or virtual machine only
  // warns.
  AdminSettings lenient;
  AdminSettings strict;
  strict.refuse_remote_session = true;
  strict.refuse_virtual_machine = true;

  // Strict settings change nothing when the condition does not hold.
  EXPECT_EQ(Verdict::kOk, CheckRemoteSession(false, strict).verdict);
  EXPECT_EQ(Verdict::kWarning, CheckRemoteSession(true, lenient).verdict);
  EXPECT_EQ(Verdict::kRefused, CheckRemoteSession(true, strict).verdict);

  // An empty name means that no virtual machine was found.
  EXPECT_EQ(Verdict::kOk, CheckVirtualMachine("", strict).verdict);
  const CheckResult warned = CheckVirtualMachine("kvm", lenient);
  EXPECT_EQ(Verdict::kWarning, warned.verdict);
  EXPECT_EQ(0u, warned.detail.find("kvm: ")) << warned.detail;
  EXPECT_EQ(Verdict::kRefused, CheckVirtualMachine("kvm", strict).verdict);
}

TEST(CheckVerdictsTest, MonitorsNameTheKiosksAndTheCoveredOnes) {
  // The fields are id, x, y, width and height: monitor 2 starts at x 1280, where the 1280 wide
  // monitor 1 ends.
  const std::vector<DisplayMonitor> two = {{1, 0, 0, 1280, 800},
                                           {2, 1280, 0, 1920, 1080}};
  // The second argument is a monitor id, not an index. With the kiosk on 2, monitor 1 is the one
  // to be covered.
  EXPECT_EQ((CheckResult{"monitors", Verdict::kOk,
                         "2, the kiosk on 1920x1080 at 1280,0; covers will "
                         "hide 1280x800 at 0,0"}),
            CheckMonitors(two, 2));
  // With a single monitor nothing is left to cover, so the detail names neither the kiosk nor
  // covers.
  EXPECT_EQ((CheckResult{"monitors", Verdict::kOk, "1, 1280x800 at 0,0"}),
            CheckMonitors({two[0]}, 1));
  // An empty list is a warning, not a refusal, and has to work without a monitor to look up.
  EXPECT_EQ(Verdict::kWarning, CheckMonitors({}, kNoMonitor).verdict);
}

TEST(CheckVerdictsTest, EachPermissionNotGrantedIsRefused) {
  EXPECT_EQ((CheckResult{"camera", Verdict::kOk, "granted"}),
            CheckPermission("camera", true));
  // The subject is passed through as given; the wording of the refusal is left open.
  const CheckResult denied = CheckPermission("Desktop folder", false);
  EXPECT_EQ("Desktop folder", denied.subject);
  EXPECT_EQ(Verdict::kRefused, denied.verdict);
}

TEST(CheckVerdictsTest, SettingsNameTheFileAndWarnOfEachProblem) {
  // An empty file name means that no file was read. That is still ok, and the detail joins the
  // searched directories with colons.
  AdminSettings none;
  EXPECT_EQ((std::vector<CheckResult>{
                {"settings", Verdict::kOk,
                 "no lumora/lumora.conf in /etc/xdg:/opt/xdg: the built-in "
                 "settings apply"}}),
            CheckAdminSettings(none, {"/etc/xdg", "/opt/xdg"}));

  AdminSettings read;
  read.file_name = "/etc/xdg/lumora/lumora.conf";
  // Problems begin with ": " because the file name is put directly in front of them.
  read.problems = {": [Kiosk] StartURL is not an absolute http or https URL",
                   ": [Lockdown] RefuseRemoteSession is not true or false"};
  // Reading the file stays ok on its own line; the problems follow as separate warnings in their
  // given order.
  EXPECT_EQ(
      (std::vector<CheckResult>{
          {"settings", Verdict::kOk, "read from /etc/xdg/lumora/lumora.conf"},
          {"settings", Verdict::kWarning,
           "/etc/xdg/lumora/lumora.conf: [Kiosk] StartURL is not an absolute "
           "http or https URL"},
          {"settings", Verdict::kWarning,
           "/etc/xdg/lumora/lumora.conf: [Lockdown] RefuseRemoteSession is "
           "not true or false"}}),
      CheckAdminSettings(read, {"/etc/xdg"}));
}

TEST(CheckVerdictsTest, StartPageMustBeAllowedAndAnswer) {
  struct Case {
    const char* name;
    bool allowed;
    StartPageAnswer answer;
    Verdict verdict;
    const char* detail;
  };
  // The expected details end at /start, so the whole query is cut off, not just the token's value.
  const char* url = "https://exam.example/start?token=secret";
  // A 302 counts as an answer and is reported as it came. Status 0 means no answer, and the error
  // text then goes into the detail. In the policy row the answer is empty too, yet the detail
  // names the policy, so that has to be decided first.
  const Case cases[] = {
      {"answers",
       true,
       {200, "OK", ""},
       Verdict::kOk,
       "https://exam.example/start answers 200 OK"},
      {"redirect kept",
       true,
       {302, "Found", ""},
       Verdict::kOk,
       "https://exam.example/start answers 302 Found"},
      {"error status",
       true,
       {503, "Service Unavailable", ""},
       Verdict::kWarning,
       "https://exam.example/start answers 503 Service Unavailable: the "
       "student will see an error"},
      {"no answer",
       true,
       {0, "", "Connection refused"},
       Verdict::kRefused,
       "https://exam.example/start does not answer (Connection refused): the "
       "test cannot load"},
      {"policy",
       false,
       {},
       Verdict::kRefused,
       "https://exam.example/start is refused by the administrator's "
       "navigation policy: the test cannot load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The query, which may carry a token, is never shown.
    EXPECT_EQ((CheckResult{"start page", c.verdict, c.detail}),
              CheckStartPage(url, c.allowed, c.answer));
  }
}

TEST(CheckVerdictsTest, RunningProhibitedProgramsWarn) {
  // The first list holds the programs to look for, the second those found running. Both may be
  // empty.
  EXPECT_EQ(Verdict::kOk, CheckProhibitedPrograms({}, {}).verdict);
  EXPECT_EQ((CheckResult{"programs that must be closed", Verdict::kOk,
                         "none of the 2 runs"}),
            CheckProhibitedPrograms({"obs", "x11vnc"}, {}));
  // Running programs warn and do not refuse, so by themselves they leave the exit status at 0.
  EXPECT_EQ(
      (CheckResult{"programs that must be closed", Verdict::kWarning,
                   "obs, x11vnc run: the kiosk will hold the student until "
                   "they are closed"}),
      CheckProhibitedPrograms({"obs", "x11vnc"}, {"obs", "x11vnc"}));
}

TEST(CheckVerdictsTest, OutsideTheExamSessionWarns) {
  // Being outside the exam session is likewise no reason to refuse.
  EXPECT_EQ(Verdict::kOk, CheckExamSession(true).verdict);
  EXPECT_EQ(Verdict::kWarning, CheckExamSession(false).verdict);
}

}  // namespace
}  // namespace kiosk
