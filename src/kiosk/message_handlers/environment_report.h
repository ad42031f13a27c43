#ifndef KIOSK_MESSAGE_HANDLERS_ENVIRONMENT_REPORT_H_
#define KIOSK_MESSAGE_HANDLERS_ENVIRONMENT_REPORT_H_

#include "engine/message_router_browser_side.h"
#include "engine/ref_counted.h"

namespace kiosk {

// Answers "kiosk.environment" with what the kiosk knows of the machine and
// of its own lockdown: {"sessionType", "monitors", "virtualMachine",
// "remoteSession", "screenSharing", "lockdown": {"fullScreen",
// "keyboard"}}. It reports; it decides nothing. What the display and the
// lockdown say is read at once; the rest (logind may take a moment) on the
// file thread, which answers. UI thread.
void ReplyEnvironment(
    engine::RefPtr<engine::MessageRouterBrowserSide::Callback> callback);

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_ENVIRONMENT_REPORT_H_
