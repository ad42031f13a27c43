#ifndef KIOSK_MESSAGE_HANDLERS_TTS_MESSAGE_HANDLER_H_
#define KIOSK_MESSAGE_HANDLERS_TTS_MESSAGE_HANDLER_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "kiosk/message_handlers/json_message_handler.h"

namespace kiosk {

// "tts." requests: the page speaks text through NativeSpeechSynthesizer,
// whose state is process-wide. Every request but "tts.waitUntilDone" is
// carried out and answered at once on the UI thread; the wait blocks, so it
// runs on the file thread and answers from there. Spoken text never reaches
// the log.
class TTSMessageHandler : public JsonMessageHandler {
 public:
  // Failures of "tts.setVoiceName" and "tts.setLanguage"; their message is
  // the JSON text false.
  static constexpr int kVoiceNotSetCode = 3100;
  static constexpr int kLanguageNotSetCode = 3101;

  TTSMessageHandler();
  TTSMessageHandler(const TTSMessageHandler&) = delete;
  TTSMessageHandler& operator=(const TTSMessageHandler&) = delete;
  // Stops speech that this handler started: the page is gone, and a wait
  // blocked on the file thread would otherwise hold up the engine's
  // shut-down until speech ends, which paused speech never does.
  ~TTSMessageHandler() override;

  bool OnQuery(engine::RefPtr<engine::Browser> browser,
               engine::RefPtr<engine::Frame> frame, int64_t query_id,
               const std::string& request, const std::string& name,
               const nlohmann::json& params, bool persistent,
               engine::RefPtr<Callback> callback) override;
  // False for "tts.startSpeaking".
  bool DoLogParameters(const std::string& name) override;

 private:
  bool StartSpeaking(const std::string& name, const nlohmann::json& params,
                     engine::RefPtr<Callback> callback);
  bool SetVoiceName(const std::string& name, const nlohmann::json& params,
                    engine::RefPtr<Callback> callback);
  bool SetLanguage(const std::string& name, const nlohmann::json& params,
                   engine::RefPtr<Callback> callback);
  bool WaitUntilDone(const nlohmann::json& params,
                     engine::RefPtr<Callback> callback);

  // Whether Stop on destruction is needed; spares creating the speech
  // engine at shut-down when the page never spoke.
  bool started_speaking_ = false;
};

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_TTS_MESSAGE_HANDLER_H_
