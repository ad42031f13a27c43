#ifndef KIOSK_SYSTEM_CHECK_SYSTEM_CHECK_H_
#define KIOSK_SYSTEM_CHECK_SYSTEM_CHECK_H_

namespace kiosk {

// The command-line argument that runs the system check instead of the
// kiosk; matched as the whole argument, case-sensitively.
constexpr char kCheckFlag[] = "--check";

// `lumora --check`: prints on standard output what the lockdown will be in
// this session, one line per fact, and returns the exit status (0 when
// nothing is refused, 1 otherwise). It starts no kiosk, shows no window
// and writes no file. On the main thread, before the engine starts: it
// makes that thread the UI thread for the time of the check.
int RunSystemCheck();

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_CHECK_SYSTEM_CHECK_H_
