// A web extension for tests only: the kiosk's helper, which before the first
// script of each kiosk page runs also sends the browser process forged and
// malformed messages, as a compromised web process could. The page's own
// queries follow them on the same channel.
#include <gio/gunixfdlist.h>
#include <sys/mman.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/message_router_browser_side.h"
#include "engine/process_message.h"
#include "engine/web_process_entry.h"
#include "engine/webkit/process_message_codec.h"
#include "helper/app_renderer_kiosk.h"

namespace {

using engine::ProcessMessage;
using engine::RefPtr;

constexpr char kKioskOrigin[] = "https://kiosk.lumora.invalid/";
constexpr char kQuery[] = "cefQueryMsg";
constexpr char kCancel[] = "cefQueryCancelMsg";
// No context of the page has this id: an answer to it goes nowhere.
constexpr int kForgedContextId = 900001;

// The codec's tags.
constexpr uint8_t kBool = 1;
constexpr uint8_t kInt = 2;
constexpr uint8_t kString = 4;
constexpr uint8_t kSharedString = 5;

template <typename T>
void Append(std::string* out, T value) {
  out->append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// The frame header of every message: the page's main frame.
std::string Header(WebKitFrame* frame) {
  std::string bytes;
  Append<int64_t>(&bytes, static_cast<int64_t>(webkit_frame_get_id(frame)));
  Append<uint8_t>(&bytes, 1);
  return bytes;
}

void SendRaw(WebKitWebPage* page, const char* name, GVariant* parameters,
             GUnixFDList* fds = nullptr) {
  WebKitUserMessage* message =
      fds ? webkit_user_message_new_with_fd_list(name, parameters, fds)
          : webkit_user_message_new(name, parameters);
  webkit_web_page_send_message_to_view(page, message, nullptr, nullptr,
                                       nullptr);
}

void SendBytes(WebKitWebPage* page, const char* name, const std::string& bytes,
               GUnixFDList* fds = nullptr) {
  SendRaw(page, name,
          g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(),
                                    bytes.size(), 1),
          fds);
}

// A well-formed message with the arguments `fill` sets.
template <typename Fill>
void SendMessage(WebKitWebPage* page, WebKitFrame* frame, const char* name,
                 Fill fill) {
  RefPtr<ProcessMessage> message = ProcessMessage::Create(name);
  fill(message->GetArgumentList().get());
  engine::webkit::FrameAddress address{
      static_cast<int64_t>(webkit_frame_get_id(frame)), true};
  GUnixFDList* fds = nullptr;
  GVariant* parameters =
      engine::webkit::EncodeProcessMessageParameters(address, *message, &fds);
  SendRaw(page, name, parameters, fds);
  if (fds) g_object_unref(fds);
}

// A query whose request is a shared string in a memory file of
// `file_bytes` that claims `claimed` bytes; `index` names the file in the
// list sent.
void SendSharedString(WebKitWebPage* page, WebKitFrame* frame,
                      uint64_t file_bytes, uint64_t claimed, uint32_t index) {
  const int fd = memfd_create("forged", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(file_bytes)) != 0) return;
  GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);  // takes fd
  std::string bytes = Header(frame);
  Append<uint8_t>(&bytes, kInt);
  Append<int32_t>(&bytes, kForgedContextId);
  Append<uint8_t>(&bytes, kInt);
  Append<int32_t>(&bytes, 2);  // not the open query's
  Append<uint8_t>(&bytes, kSharedString);
  Append<uint32_t>(&bytes, index);
  Append<uint64_t>(&bytes, claimed);
  Append<uint8_t>(&bytes, kBool);
  Append<uint8_t>(&bytes, 0);
  SendBytes(page, kQuery, bytes, fds);
  g_object_unref(fds);
}

// Each forged message, in the order sent; the test expects a log line for
// every one that the browser process must drop.
void SendForgedMessages(WebKitWebPage* page, WebKitFrame* frame) {
  const std::string header = Header(frame);
  // Bad codec bytes, each a "malformed message".
  SendRaw(page, kQuery, g_variant_new_string("not bytes"));
  SendRaw(page, kQuery, nullptr);
  SendBytes(page, kQuery, header.substr(0, 5));              // truncated header
  SendBytes(page, kQuery, header + std::string(1, '\x09'));  // unknown tag
  SendBytes(page, kQuery, header + std::string{kBool, 2});   // bool 2
  {
    std::string bytes = header;  // string longer than the buffer
    Append<uint8_t>(&bytes, kString);
    Append<uint32_t>(&bytes, 1000);
    bytes += "short";
    SendBytes(page, kQuery, bytes);
  }
  {
    std::string bytes = header;  // not UTF-8
    Append<uint8_t>(&bytes, kString);
    Append<uint32_t>(&bytes, 2);
    bytes += "\xc3\x28";
    SendBytes(page, kQuery, bytes);
  }
  {
    std::string bytes = header;  // 65 arguments
    for (int i = 0; i < 65; ++i) Append<uint8_t>(&bytes, 0);
    SendBytes(page, kQuery, bytes);
  }
  SendBytes(page, std::string(300, 'n').c_str(), header);  // name too long
  SendBytes(page, "", header);                             // empty name
  {
    std::string bytes = header;  // a shared string without any file
    Append<uint8_t>(&bytes, kSharedString);
    Append<uint32_t>(&bytes, 0);
    Append<uint64_t>(&bytes, 4);
    SendBytes(page, kQuery, bytes);
  }
  SendSharedString(page, frame, 4, 4, 1);       // file index out of range
  SendSharedString(page, frame, 4, 400000, 0);  // file of another size
  SendSharedString(page, frame, 0, uint64_t{1} << 40, 0);  // over 512 MiB

  // Well-formed, but not a message the browser process takes.
  SendMessage(page, frame, "lumoraForgedMsg", [](engine::ListValue* list) {
    list->SetString(0, "kiosk.exit");
  });

  // Router messages with wrong types or ids.
  SendMessage(page, frame, kQuery, [](engine::ListValue* list) {
    list->SetString(0, "1");
    list->SetInt(1, 1);
    list->SetString(2, "kiosk.exit");
    list->SetBool(3, false);
  });
  SendMessage(page, frame, kQuery, [](engine::ListValue* list) {
    list->SetInt(0, 1);
    list->SetInt(1, 1);
    list->SetString(2, "kiosk.exit");
  });
  SendMessage(page, frame, kQuery, [](engine::ListValue* list) {
    list->SetInt(0, 1);
    list->SetInt(1, 1);
    list->SetString(2, "kiosk.exit");
    list->SetInt(3, 0);
  });
  SendMessage(page, frame, kQuery, [](engine::ListValue* list) {
    list->SetInt(0, 0);
    list->SetInt(1, 1);
    list->SetString(2, "kiosk.exit");
    list->SetBool(3, false);
  });
  SendMessage(page, frame, kQuery, [](engine::ListValue* list) {
    list->SetInt(0, 1);
    list->SetInt(1, -5);
    list->SetString(2, "kiosk.exit");
    list->SetBool(3, false);
  });
  SendMessage(page, frame, kCancel, [](engine::ListValue* list) {
    list->SetDouble(0, 1);
    list->SetInt(1, 1);
  });
  SendMessage(page, frame, kCancel, [](engine::ListValue* list) {
    list->SetInt(0, -1);
    list->SetInt(1, 1);
  });

  // Out of order: a second query under the ids of one still open (a
  // persistent query stays open after its answer).
  for (int i = 0; i < 2; ++i) {
    SendMessage(page, frame, kQuery, [i](engine::ListValue* list) {
      list->SetInt(0, kForgedContextId);
      list->SetInt(1, 1);
      list->SetString(2, i == 0 ? "kiosk.version" : "kiosk.exit");
      list->SetBool(3, true);
    });
  }
  // Over the size limit: refused with a failure to ids no page has.
  SendSharedString(page, frame,
                   engine::MessageRouterBrowserSide::kMaxRequestBytes + 1,
                   engine::MessageRouterBrowserSide::kMaxRequestBytes + 1, 0);
}

void OnWindowObjectCleared(WebKitScriptWorld*, WebKitWebPage* page,
                           WebKitFrame* frame, gpointer) {
  static std::set<guint64> forged_pages;
  const char* uri = webkit_frame_get_uri(frame);
  if (!webkit_frame_is_main_frame(frame) || !uri ||
      g_str_has_prefix(uri, kKioskOrigin) == FALSE ||
      !forged_pages.insert(webkit_web_page_get_id(page)).second) {
    return;
  }
  SendForgedMessages(page, frame);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void
webkit_web_extension_initialize_with_user_data(void* extension,
                                               const void* user_data) {
  engine::RunWebProcess(extension, user_data,
                        engine::MakeRef<kiosk::RendererApp>());
  // After the kiosk's own handler, so that the page has its functions.
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(OnWindowObjectCleared), nullptr);
}
