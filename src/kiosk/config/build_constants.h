#ifndef KIOSK_CONFIG_BUILD_CONSTANTS_H_
#define KIOSK_CONFIG_BUILD_CONSTANTS_H_

namespace kiosk {

// The test-delivery site whose student entry page "kiosk.home" loads; set
// per build for the site a deployment uses.
constexpr char kTestDeliveryOrigin[] = "https://delivery.lumora.invalid";

// The AES-256 key of the kiosk challenge, as 64 hexadecimal digits: the
// value the test-delivery server shares with this build. An administrator
// may replace it in the settings file ([Challenge] Key).
constexpr char kChallengeKeyHex[] =
    "4c756d6f72612d6b696f736b2d6368616c6c656e67652d6b65792d3230323621";

// The programs that may not run during a test unless the administrator's
// settings name others ([Lockdown] ProhibitedPrograms): dedicated screen
// recorders and remote-control servers, by the executable names of their
// Debian packages (and of the vendors' own for those Debian lacks).
constexpr const char* kDefaultProhibitedPrograms[] = {
    // Screen recorders.
    "obs", "simplescreenrecorder", "vokoscreenNG", "kazam", "peek",
    "recordmydesktop", "kooha", "gpu-screen-recorder",
    // Remote-control servers.
    "x11vnc", "Xvnc", "Xtigervnc", "vino-server", "krfb", "wayvnc", "xrdp",
    "teamviewerd", "TeamViewer", "anydesk", "rustdesk"};

}  // namespace kiosk

#endif  // KIOSK_CONFIG_BUILD_CONSTANTS_H_
