#include "kiosk/message_handlers/tts_message_handler.h"

#include "engine/thread.h"
#include "kiosk/speech/native_speech_synthesizer.h"

namespace kiosk {
namespace {

using nlohmann::json;

// The message of 3100 and 3101: pages read it as the JSON value false.
constexpr char kNotSetMessage[] = "false";
// The wait without an integer: 4294967295 ms as an unsigned number.
constexpr int32_t kLongestWait = -1;

// An integer parameter as a signed 32-bit number: its low 32 bits.
int32_t ToInt32(const json& params) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(JsonMessageHandler::IntegerBits(params)));
}

bool Succeed(engine::RefPtr<JsonMessageHandler::Callback> callback) {
  callback->Success(JsonMessageHandler::ToJsonText(true));
  return true;
}

void FT_WaitUntilDone(int32_t milliseconds,
                      engine::RefPtr<JsonMessageHandler::Callback> callback) {
  ENGINE_REQUIRE_FILE_THREAD();
  const bool done = NativeSpeechSynthesizer().WaitUntilDone(
      static_cast<unsigned int>(static_cast<uint32_t>(milliseconds)));
  callback->Success(JsonMessageHandler::ToJsonText(done));
}

}  // namespace

TTSMessageHandler::TTSMessageHandler()
    : JsonMessageHandler({"tts.stop", "tts.pause", "tts.resume",
                          "tts.setVolume", "tts.setRate", "tts.setVoiceName",
                          "tts.startSpeaking", "tts.waitUntilDone",
                          "tts.setLanguage"}) {}

TTSMessageHandler::~TTSMessageHandler() {
  if (started_speaking_) NativeSpeechSynthesizer().Stop();
}

bool TTSMessageHandler::OnQuery(engine::RefPtr<engine::Browser> browser,
                                engine::RefPtr<engine::Frame> frame,
                                int64_t query_id, const std::string& request,
                                const std::string& name, const json& params,
                                bool persistent,
                                engine::RefPtr<Callback> callback) {
  NativeSpeechSynthesizer synthesizer;
  if (name == "tts.stop") {
    synthesizer.Stop();
    return Succeed(callback);
  }
  if (name == "tts.pause") {
    synthesizer.Pause();
    return Succeed(callback);
  }
  if (name == "tts.resume") {
    synthesizer.Resume();
    return Succeed(callback);
  }
  if (name == "tts.setVolume") {
    if (!IsInteger(params)) {
      return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
    }
    synthesizer.SetVolume(ToInt32(params));
    return Succeed(callback);
  }
  if (name == "tts.setRate") {
    if (!IsInteger(params)) {
      return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
    }
    synthesizer.SetRate(ToInt32(params));
    return Succeed(callback);
  }
  if (name == "tts.setVoiceName") return SetVoiceName(name, params, callback);
  if (name == "tts.startSpeaking") return StartSpeaking(name, params, callback);
  if (name == "tts.waitUntilDone") return WaitUntilDone(params, callback);
  if (name == "tts.setLanguage") return SetLanguage(name, params, callback);
  return false;
}

bool TTSMessageHandler::DoLogParameters(const std::string& name) {
  return name != "tts.startSpeaking";
}

bool TTSMessageHandler::StartSpeaking(const std::string& name,
                                      const json& params,
                                      engine::RefPtr<Callback> callback) {
  if (!params.is_string()) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  started_speaking_ = true;
  NativeSpeechSynthesizer().StartSpeaking(params.get<std::string>());
  return Succeed(callback);
}

bool TTSMessageHandler::SetVoiceName(const std::string& name,
                                     const json& params,
                                     engine::RefPtr<Callback> callback) {
  if (!params.is_string()) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  // The name ends at its first NUL, as a C string would.
  const std::string voice = params.get<std::string>().c_str();
  if (!NativeSpeechSynthesizer().SetVoiceName(voice)) {
    return OnFailure(name, kNotSetMessage, callback, kVoiceNotSetCode);
  }
  return Succeed(callback);
}

bool TTSMessageHandler::SetLanguage(const std::string& name, const json& params,
                                    engine::RefPtr<Callback> callback) {
  if (!IsInteger(params)) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  if (!NativeSpeechSynthesizer().SetLanguage(ToInt32(params))) {
    return OnFailure(name, kNotSetMessage, callback, kLanguageNotSetCode);
  }
  return Succeed(callback);
}

bool TTSMessageHandler::WaitUntilDone(const json& params,
                                      engine::RefPtr<Callback> callback) {
  const int32_t milliseconds =
      IsInteger(params) ? ToInt32(params) : kLongestWait;
  if (engine::CurrentlyOn(engine::TID_FILE_BACKGROUND)) {
    FT_WaitUntilDone(milliseconds, callback);
  } else {
    engine::PostTask(engine::TID_FILE_BACKGROUND, [milliseconds, callback] {
      FT_WaitUntilDone(milliseconds, callback);
    });
  }
  return true;
}

}  // namespace kiosk
