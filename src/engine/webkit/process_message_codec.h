#ifndef ENGINE_WEBKIT_PROCESS_MESSAGE_CODEC_H_
#define ENGINE_WEBKIT_PROCESS_MESSAGE_CODEC_H_

#include <glib.h>

#include <cstdint>

#include "engine/process_message.h"

namespace engine {
namespace webkit {

// Process messages travel as WebKit user messages: the message name, and as
// parameters the frame they concern with the argument list, "(xbav)": frame
// id, whether it is the main frame, one variant per argument.
struct FrameAddress {
  int64_t frame_id = 0;
  bool is_main = false;
};

// A floating GVariant for the user message's parameters.
GVariant* EncodeProcessMessageParameters(const FrameAddress& frame,
                                         const ProcessMessage& message);

// False when `parameters` does not have the expected shape or holds
// arguments of unsupported types; nothing from another process is trusted.
bool DecodeProcessMessage(const char* name, GVariant* parameters,
                          FrameAddress* frame, RefPtr<ProcessMessage>* message);

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_PROCESS_MESSAGE_CODEC_H_
