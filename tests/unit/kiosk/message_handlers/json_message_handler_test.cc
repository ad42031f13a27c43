#include "kiosk/message_handlers/json_message_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kiosk/message_handlers/unhandled_message_handler.h"
#include "query_router_test.h"

namespace query_router_test {
namespace {

using engine::RefPtr;
using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;

// Owns FAMILY.echo (answers its parameters), FAMILY.integer (wants an
// integer), FAMILY.secret (not logged with parameters) and FAMILY.throw
// (reads its parameters as a string unchecked, as a faulty handler would).
class TestJsonHandler : public kiosk::JsonMessageHandler {
 public:
  explicit TestJsonHandler(const std::string& family)
      : JsonMessageHandler({family + ".echo", family + ".integer",
                            family + ".secret", family + ".throw"}),
        family_(family) {}

  bool OnQuery(RefPtr<engine::Browser> browser, RefPtr<engine::Frame> frame,
               int64_t query_id, const std::string& request,
               const std::string& name, const json& params, bool persistent,
               RefPtr<Callback> callback) override {
    asked.push_back(name);
    if (name == family_ + ".echo" || name == family_ + ".secret") {
      callback->Success(ToJsonText(params));
      return true;
    }
    if (name == family_ + ".integer") {
      if (!IsInteger(params)) {
        return OnInvalidParameter(name, params, callback,
                                  kInvalidParameterCode);
      }
      callback->Success("true");
      return true;
    }
    if (name == family_ + ".throw") {
      callback->Success(params.get<std::string>());
      return true;
    }
    return false;
  }

  bool DoLogParameters(const std::string& name) override {
    return name != family_ + ".secret";
  }

  std::vector<std::string> asked;

 private:
  std::string family_;
};

// The chain as the kiosk client builds it: JSON handlers, then the
// catch-all, each appended.
class JsonMessageHandlerTest : public QueryRouterTest {
 protected:
  void SetUp() override {
    QueryRouterTest::SetUp();
    router_->AddHandler(&test_, false);
    router_->AddHandler(&other_, false);
    router_->AddHandler(&unhandled_, false);
  }
  void TearDown() override {
    router_->RemoveHandler(&test_);
    router_->RemoveHandler(&other_);
    router_->RemoveHandler(&unhandled_);
    QueryRouterTest::TearDown();
  }

  // Sends `request` as a new query and returns its one reply.
  Reply Ask(const std::string& request) {
    const size_t before = main_frame_->sent_messages().size();
    SendQuery(main_frame_, 1, ++request_id_, request);
    std::vector<Reply> replies = Replies(main_frame_);
    EXPECT_EQ(before + 1, replies.size()) << request;
    return replies.empty() ? Reply() : replies.back();
  }
  Reply Success(const std::string& text) const {
    return SuccessReply(1, request_id_, text);
  }
  Reply Failure(int code, const std::string& message) const {
    return FailureReply(1, request_id_, code, message);
  }
  Reply Unparsable(const std::string& text) const {
    return Failure(1101, "Unable to parse parameter: " + text);
  }

  TestJsonHandler test_{"test"};
  TestJsonHandler other_{"other"};
  kiosk::UnhandledMessageHandler unhandled_;
  int request_id_ = 0;
};

std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(JsonMessageHandlerTest, RequestIsSplitAndParsedStrictly) {
  struct Case {
    std::string request;
    bool success;
    std::string text;  // the response, or the text that failed to parse
  };
  const std::string deepest =
      Nested(kiosk::JsonMessageHandler::kMaxParameterDepth);
  const std::string too_deep =
      Nested(kiosk::JsonMessageHandler::kMaxParameterDepth + 1);
  const Case cases[] = {
      {"test.echo", true, "null"},
      {"test.echo:null", true, "null"},
      {"test.echo: {\"k\" : [1, \"a:b\"]}\n", true, "{\"k\":[1,\"a:b\"]}"},
      {"test.echo:\"x:y\"", true, "\"x:y\""},
      {"test.echo:18446744073709551615", true, "18446744073709551615"},
      {"test.echo:1e2", true, "100.0"},
      {"test.echo:\"\\u00e9\\n\"", true, "\"\xc3\xa9\\n\""},
      {"test.echo:" + deepest, true, deepest},
      {"test.echo:", false, ""},
      {"test.echo: ", false, " "},
      {"a:b:c", false, "b:c"},
      {"other.echo:{bad", false, "{bad"},
      {"test.echo:1 2", false, "1 2"},
      {"test.echo:{}x", false, "{}x"},
      {"test.echo:[1,]", false, "[1,]"},
      {"test.echo:'a'", false, "'a'"},
      {"test.echo:/*c*/1", false, "/*c*/1"},
      {"test.echo:1e999", false, "1e999"},
      {"test.echo:-1e999", false, "-1e999"},
      {"test.echo:" + std::string(400, '9'), false, std::string(400, '9')},
      {"test.echo:\"\xff\"", false, "\"\xff\""},
      {"test.echo:" + too_deep, false, too_deep},
      // Deep enough to overflow the stack if it were ever copied or written.
      {"test.integer:" + Nested(1000000), false, Nested(1000000)},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.request.substr(0, 40));
    EXPECT_EQ(test.success ? Success(test.text) : Unparsable(test.text),
              Ask(test.request));
  }
  // A parse failure is answered by the first JSON handler asked.
  EXPECT_THAT(other_.asked, IsEmpty());
}

// A NUL must not end the request early: "test.echo\0:1" is no "test.echo",
// and "test.echo:1\0{bad" no "test.echo:1". The failure names it whole.
TEST_F(JsonMessageHandlerTest, RequestWithNulIsRefusedAsUnparsable) {
  using namespace std::string_literals;
  const std::string requests[] = {
      "test.echo\0:1"s,   "test.echo\0"s,        "\0test.echo"s,
      "abc\0:1"s,         "test.echo:1\0"s,      "test.echo:1\0{bad"s,
      "test.echo:[1]\0"s, "test.echo:\"a\0b\""s,
  };
  for (const std::string& request : requests) {
    SCOPED_TRACE(testing::PrintToString(request));
    EXPECT_EQ(Unparsable(request), Ask(request));
  }
  EXPECT_THAT(test_.asked, IsEmpty());
  EXPECT_THAT(other_.asked, IsEmpty());
  EXPECT_THAT(log_.Lines(engine::LOGSEVERITY_INFO), IsEmpty());
  // An escaped NUL is an ordinary character of a JSON string.
  EXPECT_EQ(Success("\"a\\u0000b\""), Ask("test.echo:\"a\\u0000b\""));
}

TEST_F(JsonMessageHandlerTest, ParametersOfWrongTypeAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.5", "1.5"},
      {"1.0", "1.0"},
      {"2e3", "2000.0"},
      {"\"1\"", "\"1\""},
      {"true", "true"},
      {"{\"\xe5\x90\x8d\": \"\xc3\xa9\"}", "{\"\xe5\x90\x8d\":\"\xc3\xa9\"}"},
  };
  for (const auto& [parameters, shown] : cases) {
    SCOPED_TRACE(parameters);
    EXPECT_EQ(Failure(1101, std::string("Invalid parameter: ") + shown),
              Ask(std::string("test.integer:") + parameters));
  }
  EXPECT_EQ(Success("true"), Ask("test.integer:-3"));
  EXPECT_EQ(Success("true"), Ask("test.integer:18446744073709551615"));
}

TEST_F(JsonMessageHandlerTest, UnownedRequestIsLoggedAndCanceled) {
  EXPECT_EQ(CanceledReply(1, 1), Ask("abc:1"));
  EXPECT_EQ(CanceledReply(1, 2), Ask("test.unknown"));
  EXPECT_EQ(CanceledReply(1, 3), Ask("test.Echo"));
  // Only listed names reach a handler's own operation.
  EXPECT_THAT(test_.asked, IsEmpty());
  EXPECT_THAT(other_.asked, IsEmpty());
  EXPECT_THAT(
      log_.Lines(engine::LOGSEVERITY_INFO),
      ElementsAre("UnhandledMessage: abc:1", "UnhandledMessage: test.unknown",
                  "UnhandledMessage: test.Echo"));
}

TEST_F(JsonMessageHandlerTest, HandledRequestsAreLoggedOnce) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"test.echo:0.25", {"Handled message: test.echo:0.25"}},
      {"other.echo", {"Handled message: other.echo"}},
      {"test.secret:\"pw\"", {"Handled message: test.secret"}},
      {"test.integer:1.5", {"Handled message: test.integer:1.5"}},
      {"test.echo:{bad", {}},
      {"test.secret:{bad", {}},
  };
  for (const auto& [request, lines] : cases) {
    SCOPED_TRACE(request);
    Ask(request);
    EXPECT_EQ(lines, log_.Lines(engine::LOGSEVERITY_INFO));
    log_.Clear();
  }
}

TEST_F(JsonMessageHandlerTest, ExceptionOfHandlerEndsQuery) {
  EXPECT_EQ(CanceledReply(1, 1), Ask("test.throw:1"));
  EXPECT_THAT(log_.Lines(engine::LOGSEVERITY_INFO), IsEmpty());
  ASSERT_EQ(1u, log_.Lines(engine::LOGSEVERITY_ERROR).size());
  EXPECT_THAT(log_.Lines(engine::LOGSEVERITY_ERROR)[0],
              testing::StartsWith("Query test.throw failed: "));
  EXPECT_THAT(other_.asked, IsEmpty());
}

TEST(JsonMessageHandlerHelpersTest, IntegerAndNumberRules) {
  struct Case {
    const char* text;
    bool integer;
    bool number;
    uint64_t bits;
  };
  const Case cases[] = {
      {"0", true, true, 0},
      {"-1", true, true, UINT64_MAX},
      {"18446744073709551615", true, true, UINT64_MAX},
      {"-9223372036854775808", true, true, 1ull << 63},
      {"4294967297", true, true, 4294967297ull},
      {"1.0", false, true, 0},
      {"2e3", false, true, 0},
      {"1.5", false, true, 0},
      {"\"1\"", false, false, 0},
      {"true", false, false, 0},
      {"null", false, false, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    const json value = json::parse(test.text);
    EXPECT_EQ(test.integer, kiosk::JsonMessageHandler::IsInteger(value));
    EXPECT_EQ(test.number, kiosk::JsonMessageHandler::IsNumber(value));
    if (test.integer) {
      EXPECT_EQ(test.bits, kiosk::JsonMessageHandler::IntegerBits(value));
    }
  }
}

TEST(JsonMessageHandlerHelpersTest, MissingMemberIsNull) {
  const json object = json::parse(R"({"a": 1})");
  EXPECT_EQ(json(1), kiosk::JsonMessageHandler::MemberOrNull(object, "a"));
  EXPECT_TRUE(kiosk::JsonMessageHandler::MemberOrNull(object, "b").is_null());
  EXPECT_TRUE(
      kiosk::JsonMessageHandler::MemberOrNull(json::array({1}), "a").is_null());
}

TEST(JsonMessageHandlerHelpersTest, JsonTextNeverThrows) {
  EXPECT_EQ(
      "[\"\xc3\xa9\",\"a\\nb\",0.0]",
      kiosk::JsonMessageHandler::ToJsonText(json::array({"é", "a\nb", 0.0})));
  EXPECT_EQ("\"a\xef\xbf\xbdz\"",
            kiosk::JsonMessageHandler::ToJsonText(json("a\xffz")));
}

}  // namespace
}  // namespace query_router_test
