#ifndef ENGINE_WEBKIT_PROCESS_MESSAGE_CODEC_H_
#define ENGINE_WEBKIT_PROCESS_MESSAGE_CODEC_H_

#include <gio/gunixfdlist.h>
#include <glib.h>

#include <cstdint>

#include "engine/process_message.h"

namespace engine {
namespace webkit {

// Process messages travel as WebKit user messages: the message name, and as
// parameters one byte string ("ay") holding the frame they concern and the
// argument list in a fixed layout, in this machine's byte order:
//   int64 frame id, uint8 main frame (0 or 1), then per argument a tag byte
//   and its value: null (0) nothing, bool (1) uint8 0 or 1, int (2) int32,
//   double (3) 8 bytes, string (4) uint32 length and that many bytes of
//   UTF-8 (NUL characters included), shared string (5) uint32 index into
//   the message's file descriptors and uint64 length: a memory file holding
//   exactly that many bytes of UTF-8.
// One flat buffer costs far less to build, copy and check than a variant
// per argument.
struct FrameAddress {
  int64_t frame_id = 0;
  bool is_main = false;
};

// A floating GVariant for the user message's parameters. Large strings go
// into memory files: `*fds` is then a new list of them for the message,
// else null. Invalid UTF-8 in a string argument is replaced, so that the
// receiver does not refuse it.
GVariant* EncodeProcessMessageParameters(const FrameAddress& frame,
                                         const ProcessMessage& message,
                                         GUnixFDList** fds);

// False when `parameters` does not have the layout above: wrong type,
// truncated or trailing bytes, unknown tags, bools other than 0 or 1,
// strings that are not UTF-8, too many arguments or too long a name, shared
// strings whose file is missing (`fds` may be null), of another size or over
// 512 MiB. Nothing from another process is trusted.
bool DecodeProcessMessage(const char* name, GVariant* parameters,
                          GUnixFDList* fds, FrameAddress* frame,
                          RefPtr<ProcessMessage>* message);

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_PROCESS_MESSAGE_CODEC_H_
