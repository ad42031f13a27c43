#include "engine/webkit/process_message_codec.h"

#include <string>

namespace engine {
namespace webkit {
namespace {

// Sane bounds for messages from a web process.
constexpr size_t kMaxArguments = 64;
constexpr size_t kMaxNameLength = 256;

GVariant* EncodeValue(const ListValue& list, size_t index) {
  switch (list.GetType(index)) {
    case VTYPE_BOOL:
      return g_variant_new_boolean(list.GetBool(index));
    case VTYPE_INT:
      return g_variant_new_int32(list.GetInt(index));
    case VTYPE_DOUBLE:
      return g_variant_new_double(list.GetDouble(index));
    case VTYPE_STRING:
      return g_variant_new_string(list.GetString(index).c_str());
    case VTYPE_NULL:
      break;
  }
  return g_variant_new("()");
}

bool DecodeValue(GVariant* value, size_t index, ListValue* list) {
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
    list->SetBool(index, g_variant_get_boolean(value));
  } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32)) {
    list->SetInt(index, g_variant_get_int32(value));
  } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE)) {
    list->SetDouble(index, g_variant_get_double(value));
  } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
    list->SetString(index, g_variant_get_string(value, nullptr));
  } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_UNIT)) {
    list->SetNull(index);
  } else {
    return false;
  }
  return true;
}

}  // namespace

GVariant* EncodeProcessMessageParameters(const FrameAddress& frame,
                                         const ProcessMessage& message) {
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE("av"));
  RefPtr<ListValue> list = message.GetArgumentList();
  for (size_t i = 0; i < list->GetSize(); ++i) {
    g_variant_builder_add(&arguments, "v", EncodeValue(*list, i));
  }
  return g_variant_new("(xbav)", static_cast<gint64>(frame.frame_id),
                       frame.is_main, &arguments);
}

bool DecodeProcessMessage(const char* name, GVariant* parameters,
                          FrameAddress* frame,
                          RefPtr<ProcessMessage>* message) {
  if (!name || !*name || std::string(name).size() > kMaxNameLength ||
      !parameters ||
      !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(xbav)"))) {
    return false;
  }
  gint64 frame_id = 0;
  gboolean is_main = FALSE;
  GVariantIter* iter = nullptr;
  g_variant_get(parameters, "(xbav)", &frame_id, &is_main, &iter);
  auto decoded = ProcessMessage::Create(name);
  RefPtr<ListValue> list = decoded->GetArgumentList();
  bool ok = g_variant_iter_n_children(iter) <= kMaxArguments;
  GVariant* value = nullptr;
  size_t index = 0;
  while (ok && g_variant_iter_next(iter, "v", &value)) {
    ok = DecodeValue(value, index++, list.get());
    g_variant_unref(value);
  }
  g_variant_iter_free(iter);
  if (!ok) return false;
  frame->frame_id = frame_id;
  frame->is_main = is_main;
  *message = decoded;
  return true;
}

}  // namespace webkit
}  // namespace engine
