/*
 * Sends speech requests to a handler as queries and checks the replies, the state of a fake audio
 * output, the thread that answered and the log. The synthesizer is shared by the whole process, so
 * its output is installed once for the suite, while the threads, the browser and the handler are
 * made anew for each test. Requests answered at once go through Ask; waits are answered later from
 * the file thread and go through Send and then AnswerOf. Speech started by StartSpeaking lasts
 * until a test completes the playback or stops it, which makes the waits predictable.
 */
#include "kiosk/message_handlers/tts_message_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/client.h"
#include "engine/fake/fake_engine.h"
#include "engine/thread.h"
#include "engine/window_info.h"
#include "fake_audio_output.h"
#include "kiosk/speech/linux/speech_engine.h"
#include "kiosk/speech/native_speech_synthesizer.h"
#include "support/handler_reply.h"
#include "support/log_capture.h"
#include "support/recording_callback.h"
#include "support/ui_loop.h"

namespace kiosk {
namespace {

using test_support::Failure;
using test_support::InvalidParameter;
using test_support::RecordingCallback;
using test_support::Reply;
using test_support::Success;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// Holds no quote or backslash, since StartSpeaking puts it between JSON quotes as it stands.
constexpr char kSentence[] =
    "The quick brown fox jumps over the lazy dog near the river bank.";

// The engine's threads, a fake browser, the process-wide synthesizer
// speaking into a fake output that every test here shares, and every log
// entry captured. Each test starts with default settings and leaves speech
// idle.
class TTSMessageHandlerTest : public testing::Test {
 protected:
  // gtest calls this again on each round of a repeated run. The early return keeps the first
  // output and engine in place, so the two static pointers go on naming the installed objects.
  static void SetUpTestSuite() {
    if (output_) return;
    auto output = std::make_unique<FakeAudioOutput>();
    // The raw pointer has to be read before the move below empties the local unique_ptr. It does
    // not own the output.
    output_ = output.get();
    speech_engine_ =
        NativeSpeechSynthesizer::InstallForTesting(std::move(output));
  }

  // Puts the shared synthesizer back to known settings, because they outlive a test:
  // WaitWithoutLimitLeavesTheUiThreadFree, for one, ends with the volume at 40. Volume 100 shows
  // as 1.0 at the output and rate 0 as 160 words per minute in the engine.
  void SetUp() override {
    engine::StartThreads();
    browser_ = engine_.CreateBrowser(engine::WindowInfo(),
                                     engine::MakeRef<engine::Client>(),
                                     "https://page/");
    NativeSpeechSynthesizer synthesizer;
    synthesizer.Resume();
    synthesizer.SetVolume(100);
    synthesizer.SetRate(0);
    // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
    // threads are stopped in that case too.
    ASSERT_TRUE(synthesizer.SetVoiceName("en"));
  }

  void TearDown() override {
    // Also ends speech that a failed test left waiting in the shared output. Without it, a wait
    // without limit would keep the file thread busy and the join below would not return.
    NativeSpeechSynthesizer().Stop();
    // Joins the file thread, whose waits the stop has released.
    engine::StopThreads();
  }

  // Offers `request` to `handler` as the router does; true when claimed.
  bool Offer(engine::MessageRouterBrowserSide::Handler& handler,
             const std::string& request,
             engine::RefPtr<RecordingCallback> callback) {
    // The ids come from one counter per test, so queries offered to different handlers in the same
    // test still differ in id.
    return handler.OnQuery(browser_, browser_->main_frame(), next_query_id_++,
                           request, /*persistent=*/false, callback);
  }

  // Offers `request` to handler_; expects it to be claimed.
  engine::RefPtr<RecordingCallback> Send(const std::string& request) {
    auto callback = engine::MakeRef<RecordingCallback>();
    // An EXPECT, not an ASSERT: gtest's ASSERT macros return without a value and so cannot stand
    // in a function that returns one.
    EXPECT_TRUE(Offer(handler_, request, callback)) << request;
    return callback;
  }

  // Sends a request that is answered at once, exactly once.
  Reply Ask(const std::string& request) {
    // The replies are read as soon as the handler returns, with no waiting. A request that is
    // answered later therefore fails the count of one.
    engine::RefPtr<RecordingCallback> callback = Send(request);
    std::vector<Reply> replies = callback->replies();
    EXPECT_EQ(1u, replies.size()) << request;
    // After a failed count the list may be empty, and front() on an empty vector is undefined; a
    // default Reply lets the caller's comparison fail in the ordinary way.
    return replies.empty() ? Reply() : replies.front();
  }

  // Waits for the only answer of a query answered later.
  static Reply AnswerOf(RecordingCallback& callback) {
    // Blocks the test thread until the answer from another thread is there; reading the list
    // before that could find it empty.
    EXPECT_TRUE(callback.WaitForReply());
    std::vector<Reply> replies = callback.replies();
    EXPECT_EQ(1u, replies.size());
    return replies.empty() ? Reply() : replies.front();
  }

  // Starts speaking and waits until the text waits in the output to be
  // played out, which only CompletePlayback (or a stop) ends.
  void StartSpeaking() {
    // The reply comes before the text is played, so it does not show that speech has begun. The
    // second wait does: after it the speech is known to last, and a wait query sent next cannot
    // find the synthesizer idle by chance.
    ASSERT_EQ(Success("true"),
              Ask(std::string("tts.startSpeaking:\"") + kSentence + "\""));
    ASSERT_TRUE(output_->WaitUntilFinishing());
  }

  static FakeAudioOutput* output_;
  // Lets the tests read the rate that a request led to, since the output shows only the volume.
  static SpeechEngine* speech_engine_;
  // The first member is destroyed last, so entries written while the handler, browser and engine
  // go away are still captured. That happens after TearDown, when the threads have stopped.
  test_support::LogCapture log_;
  engine::fake::FakeEngine engine_;
  engine::RefPtr<engine::fake::FakeBrowser> browser_;
  TTSMessageHandler handler_;

 private:
  int64_t next_query_id_ = 1;
};

FakeAudioOutput* TTSMessageHandlerTest::output_ = nullptr;
SpeechEngine* TTSMessageHandlerTest::speech_engine_ = nullptr;

// Parameters of any type are ignored by these three requests. The list ends with a resume, so the
// speech started after it does not begin in a paused state; the second loop then repeats the
// requests while a text is being spoken.
TEST_F(TTSMessageHandlerTest, ControlRequestsReplyTrueWithOrWithoutSpeech) {
  const char* requests[] = {"tts.pause",         "tts.resume",
                            "tts.stop",          "tts.pause:{\"a\":1}",
                            "tts.resume:null",   "tts.stop:[1,2]",
                            "tts.pause:\"now\"", "tts.resume:1.5"};
  for (const char* request : requests) {
    SCOPED_TRACE(request);
    EXPECT_EQ(Success("true"), Ask(request));
  }
  StartSpeaking();
  for (const char* request : {"tts.pause", "tts.resume", "tts.stop"}) {
    SCOPED_TRACE(request);
    EXPECT_EQ(Success("true"), Ask(request));
  }
}

TEST_F(TTSMessageHandlerTest, PauseResumeAndStopReachTheSpeech) {
  StartSpeaking();
  Ask("tts.pause");
  EXPECT_TRUE(output_->paused());
  Ask("tts.resume");
  EXPECT_FALSE(output_->paused());

  engine::RefPtr<RecordingCallback> wait = Send("tts.waitUntilDone:0");
  // Shows that the wait was really blocked, so that the answer below can only be due to the stop.
  // Stopped speech counts as done and gives "true", not "false".
  EXPECT_TRUE(wait->StaysUnanswered());
  Ask("tts.stop");
  EXPECT_EQ(Success("true"), AnswerOf(*wait));
}

TEST_F(TTSMessageHandlerTest, StartSpeakingSpeaksTheTextAndRepliesAtOnce) {
  // The output is shared by all tests and its count runs on, so only the difference from this
  // starting value means something.
  const int begun = output_->begun();
  // Answered while the text waits to be played.
  StartSpeaking();
  EXPECT_EQ(begun + 1, output_->begun());
  EXPECT_GT(output_->loud_samples_written(), 0u);
  // An empty text is a text.
  EXPECT_EQ(Success("true"), Ask("tts.startSpeaking:\"\""));
}

// Volume is a percentage and is not clamped: 50 gives 0.5 and -20 gives -0.2. Rate moves the 160
// words per minute by ten for each step: 200 gives 160 + 2000 = 2160, and -10 gives 160 - 100 =
// 60. Larger integers are cut to 32 bits and read as signed, so -4294967266 becomes 30 and the
// volume 0.3.
TEST_F(TTSMessageHandlerTest, VolumeAndRateTakeTheLow32BitsOfTheInteger) {
  struct Case {
    std::string request;
    float volume;            // of the output afterwards
    float words_per_minute;  // of the engine afterwards
  };
  const Case cases[] = {
      {"tts.setVolume:50", 0.5f, 160},
      {"tts.setVolume:-20", -0.2f, 160},
      // 2^32 + 50 and -2^32 + 30.
      {"tts.setVolume:4294967346", 0.5f, 160},
      {"tts.setVolume:-4294967266", 0.3f, 160},
      {"tts.setRate:200", 1.0f, 2160},
      {"tts.setRate:-10", 1.0f, 60},
      // 2^32 - 10.
      {"tts.setRate:4294967286", 1.0f, 60},
      // 2^64 - 1: all bits set, so -1.
      {"tts.setRate:18446744073709551615", 1.0f, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // Both settings are reset for each row, as a row also states the value its request must leave
    // alone: 160 in the volume rows, 1.0 in the rate rows.
    NativeSpeechSynthesizer().SetVolume(100);
    NativeSpeechSynthesizer().SetRate(0);
    EXPECT_EQ(Success("true"), Ask(c.request));
    EXPECT_FLOAT_EQ(c.volume, output_->volume());
    EXPECT_FLOAT_EQ(c.words_per_minute, speech_engine_->words_per_minute());
  }
}

// The type is judged after parsing, not by the value: 5e1 is a floating-point number, echoed as
// 50.0 and refused although it equals 50. Missing parameters are echoed as null.
TEST_F(TTSMessageHandlerTest, WrongParameterTypesFailWithoutSpeechChanges) {
  struct Case {
    std::string request;
    std::string params;  // as echoed
  };
  const Case cases[] = {
      {"tts.startSpeaking", "null"},
      {"tts.startSpeaking:1", "1"},
      {"tts.startSpeaking:[\"a\"]", "[\"a\"]"},
      {"tts.startSpeaking:{\"text\":\"a\"}", "{\"text\":\"a\"}"},
      {"tts.setVoiceName", "null"},
      {"tts.setVoiceName:7", "7"},
      {"tts.setVoiceName:[\"en\"]", "[\"en\"]"},
      {"tts.setVolume", "null"},
      {"tts.setVolume:1.5", "1.5"},
      {"tts.setVolume:5e1", "50.0"},
      {"tts.setVolume:\"50\"", "\"50\""},
      {"tts.setVolume:true", "true"},
      {"tts.setRate:1.5", "1.5"},
      {"tts.setRate:\"fast\"", "\"fast\""},
      {"tts.setRate:[2]", "[2]"},
      {"tts.setLanguage", "null"},
      {"tts.setLanguage:\"en\"", "\"en\""},
      {"tts.setLanguage:1.0", "1.0"},
  };
  const int begun = output_->begun();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(InvalidParameter(c.params), Ask(c.request));
  }
  // The count of begun texts has not moved, and volume and rate are still the defaults from SetUp,
  // so no refused request had an effect before it was turned down.
  EXPECT_EQ(begun, output_->begun());
  EXPECT_FLOAT_EQ(1.0f, output_->volume());
  EXPECT_FLOAT_EQ(160, speech_engine_->words_per_minute());
}

TEST_F(TTSMessageHandlerTest, VoiceNameIsAcceptedOnlyWhenKnown) {
  struct Case {
    std::string request;
    Reply reply;
  };
  const Case cases[] = {
      {"tts.setVoiceName:\"en-us\"", Success("true")},
      {"tts.setVoiceName:\"English (America)\"", Success("true")},
      {"tts.setVoiceName:\"no-such-voice\"", Failure(3100, "false")},
      {"tts.setVoiceName:\"\"", Failure(3100, "false")},
      // The name ends at its first NUL.
      {"tts.setVoiceName:\"en-us\\u0000trailing\"", Success("true")},
      {"tts.setVoiceName:\"\\u0000en-us\"", Failure(3100, "false")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(c.reply, Ask(c.request));
  }
}

// An integer has the right type, so the answer is error 3101 and not the invalid-parameter reply
// that 1.0 or "en" gets. The last request is 2^32, whose low 32 bits are 0.
TEST_F(TTSMessageHandlerTest, LanguageIsNeverSet) {
  for (const char* request :
       {"tts.setLanguage:0", "tts.setLanguage:1", "tts.setLanguage:-1",
        "tts.setLanguage:4294967296"}) {
    SCOPED_TRACE(request);
    EXPECT_EQ(Failure(3101, "false"), Ask(request));
  }
}

// Names must match exactly: another case, a leading space or a further ".now" is enough to miss.
// An unclaimed query must also leave the callback unused, since another handler may still answer
// it.
TEST_F(TTSMessageHandlerTest, OtherNamesAreLeftToOtherHandlers) {
  for (const char* request :
       {"tts", "tts.", "tts.Stop", "tts.stop.now", " tts.stop",
        "tts.speak:\"a\"", "storage.getItem:\"a\"", "zoom.zoomIn"}) {
    SCOPED_TRACE(request);
    auto callback = engine::MakeRef<RecordingCallback>();
    EXPECT_FALSE(Offer(handler_, request, callback));
    EXPECT_TRUE(callback->replies().empty());
  }
  EXPECT_THAT(log_.Lines(), Not(Contains(HasSubstr("Handled message"))));
}

// Even with nothing to wait for, the answer takes the way over the file thread, which is why
// AnswerOf is used here and not Ask. The limit makes no difference while idle, nor does a
// parameter that is no integer.
TEST_F(TTSMessageHandlerTest, WaitWhileIdleAnswersTrueFromTheFileThread) {
  for (const char* request :
       {"tts.waitUntilDone", "tts.waitUntilDone:0", "tts.waitUntilDone:500",
        "tts.waitUntilDone:\"soon\""}) {
    SCOPED_TRACE(request);
    engine::RefPtr<RecordingCallback> wait = Send(request);
    EXPECT_EQ(Success("true"), AnswerOf(*wait));
    EXPECT_TRUE(wait->answered_on_file_thread());
  }
}

TEST_F(TTSMessageHandlerTest, WaitWithoutLimitLeavesTheUiThreadFree) {
  StartSpeaking();
  // A limit of 0 means no limit, not an immediate answer.
  engine::RefPtr<RecordingCallback> wait = Send("tts.waitUntilDone:0");

  // The UI thread goes on with requests and tasks while the wait blocks.
  EXPECT_EQ(Success("true"), Ask("tts.setVolume:40"));
  bool task_ran = false;
  engine::PostTask(engine::TID_UI, [&task_ran] { task_ran = true; });
  // The posted task refers to a local variable, so the loop has to run until the task is through
  // before the test can return.
  test_support::RunUntil([&task_ran] { return task_ran; });
  EXPECT_TRUE(task_ran);
  EXPECT_TRUE(wait->StaysUnanswered());

  output_->CompletePlayback();
  EXPECT_EQ(Success("true"), AnswerOf(*wait));
  EXPECT_TRUE(wait->answered_on_file_thread());
}

// Short limits must stay apart from 0, which waits for the end. If 500 ms were cut down to 0 whole
// seconds and passed on as such, no answer would come while the text waits in the output.
TEST_F(TTSMessageHandlerTest, WaitsBelowOneSecondAnswerFalseWhileSpeaking) {
  StartSpeaking();
  for (const char* request : {"tts.waitUntilDone:1", "tts.waitUntilDone:500",
                              "tts.waitUntilDone:999"}) {
    SCOPED_TRACE(request);
    engine::RefPtr<RecordingCallback> wait = Send(request);
    EXPECT_EQ(Success("false"), AnswerOf(*wait));
    EXPECT_TRUE(wait->answered_on_file_thread());
  }
}

// Read in full, 4294968296 ms would be about 49.7 days, so an answer within the test's patience
// shows that the upper bits are dropped.
TEST_F(TTSMessageHandlerTest, WaitTakesTheLow32BitsAsUnsignedMilliseconds) {
  StartSpeaking();
  // 2^32 + 1000 and -2^32 + 1000 are 1000 ms: one second, then false.
  for (const char* request :
       {"tts.waitUntilDone:4294968296", "tts.waitUntilDone:-4294966296"}) {
    SCOPED_TRACE(request);
    engine::RefPtr<RecordingCallback> wait = Send(request);
    EXPECT_EQ(Success("false"), AnswerOf(*wait));
  }
}

// Read as unsigned, -1 becomes 4294967295 ms, about 49.7 days, and -1000 becomes 4294966296 ms.
// The array [0] is not the integer 0 and counts as no integer.
TEST_F(TTSMessageHandlerTest, WaitWithoutIntegerOrNegativeWaitsForTheEnd) {
  StartSpeaking();
  // No integer means -1; negative numbers are read unsigned. All of these
  // wait for weeks, not for no time at all.
  const char* requests[] = {"tts.waitUntilDone",      "tts.waitUntilDone:null",
                            "tts.waitUntilDone:1.5",  "tts.waitUntilDone:\"2\"",
                            "tts.waitUntilDone:[0]",  "tts.waitUntilDone:-1",
                            "tts.waitUntilDone:-1000"};
  std::vector<engine::RefPtr<RecordingCallback>> waits;
  for (const char* request : requests) waits.push_back(Send(request));
  // Waits run one after another on the file thread: the first holds the
  // rest.
  EXPECT_TRUE(waits.front()->StaysUnanswered());
  for (const auto& wait : waits) EXPECT_TRUE(wait->replies().empty());

  output_->CompletePlayback();
  // The end of playback releases the first wait; the others then run in turn, find speech idle and
  // answer "true" as well.
  for (size_t i = 0; i < waits.size(); ++i) {
    SCOPED_TRACE(requests[i]);
    EXPECT_EQ(Success("true"), AnswerOf(*waits[i]));
  }
}

// Requests to speak are logged by name alone, even when refused for a wrong type, as with the
// array here. Other requests are logged with their parameters, whether they succeed or not.
TEST_F(TTSMessageHandlerTest, HandledRequestsAreLoggedWithoutTheSpokenText) {
  Ask("tts.startSpeaking:\"my secret answer\"");
  Ask("tts.startSpeaking:[\"secret in an array\"]");
  Ask("tts.setVolume:50");
  Ask("tts.setVoiceName:\"no-such-voice\"");
  Ask("tts.stop");

  const std::vector<std::string> lines = log_.Lines();
  // Checks every captured line, not just the "Handled message" ones, so the text may not appear in
  // other entries either.
  EXPECT_THAT(lines, Not(Contains(HasSubstr("secret"))));
  const std::vector<std::string> handled = {
      "Handled message: tts.startSpeaking",
      "Handled message: tts.startSpeaking", "Handled message: tts.setVolume:50",
      "Handled message: tts.setVoiceName:\"no-such-voice\"",
      "Handled message: tts.stop"};
  std::vector<std::string> handled_lines;
  for (const std::string& line : lines) {
    // With a start position of 0, rfind can match only at the beginning of the line, which makes
    // this a prefix test.
    if (line.rfind("Handled message: ", 0) == 0) handled_lines.push_back(line);
  }
  EXPECT_EQ(handled, handled_lines);
}

// The wait goes through the fixture's own handler_, which outlives the one destroyed. Its answer
// shows that the destructor stopped the speech that both share through the synthesizer.
TEST_F(TTSMessageHandlerTest, DestroyingTheHandlerStopsItsSpeech) {
  auto handler = std::make_unique<TTSMessageHandler>();
  ASSERT_TRUE(Offer(*handler, "tts.startSpeaking:\"Read this.\"",
                    engine::MakeRef<RecordingCallback>()));
  // Played out only when the test says so: it never ends by itself.
  ASSERT_TRUE(output_->WaitUntilFinishing());
  engine::RefPtr<RecordingCallback> wait = Send("tts.waitUntilDone:0");
  EXPECT_TRUE(wait->StaysUnanswered());

  handler.reset();
  EXPECT_EQ(Success("true"), AnswerOf(*wait));
}

}  // namespace
}  // namespace kiosk
