/*
 * Checks zoom requests by their replies and by the zoom level they leave in the fake browser. Two
 * measures are in play: the browser keeps a level, where the scale is 1.2 to the power of the
 * level, and the page sees the scale minus 1. Level 1 is thus scale 1.2 and about 0.2 for the
 * page. Steps add to the scale, not to the level.
 */
#include "kiosk/message_handlers/zoom_message_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/thread.h"
#include "kiosk/message_handlers/zoom_scale.h"
#include "page_services_test.h"
#include "support/ui_loop.h"

namespace page_services_test {
namespace {

using test_support::InvalidParameter;
using test_support::Reply;
using test_support::Success;
using test_support::Unclaimed;

class ZoomMessageHandlerTest : public PageServicesTest {
 protected:
  double zoom_level() const { return browser_->host()->GetZoomLevel(); }
  void set_zoom_level(double level) { browser_->host()->SetZoomLevel(level); }
  // The page's value of the reply to "zoom.zoomLevel".
  double PageZoom() {
    Reply reply = Ask(handler_, "zoom.zoomLevel");
    EXPECT_TRUE(reply.success);
    return std::stod(reply.response);
  }

  kiosk::ZoomMessageHandler handler_;
};

// The step is 0.5 when none is given. From scale 1, zoomIn gives 1.5, replied as 0.5, with the
// level log(1.5) / log(1.2) = 2.2239; a negative step turns the direction round.
TEST_F(ZoomMessageHandlerTest, RequestsAtNormalSize) {
  struct Case {
    std::string request;
    std::string reply;
    double zoom_level;  // afterwards
  };
  const Case cases[] = {
      {"zoom.zoomLevel", "0.0", 0},
      {"zoom.zoomLevel:\"ignored\"", "0.0", 0},
      {"zoom.zoomIn", "0.5", 2.2239},
      {"zoom.zoomIn:null", "0.5", 2.2239},
      {"zoom.zoomIn:0.25", "0.25", 1.2239},
      {"zoom.zoomOut:-0.25", "0.25", 1.2239},
      {"zoom.zoomIn:1", "1.0", 3.8018},
      {"zoom.zoomOut", "-0.5", -3.8018},
      {"zoom.reset", "0.0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    set_zoom_level(0);
    EXPECT_EQ(Success(c.reply), Ask(handler_, c.request));
    EXPECT_NEAR(c.zoom_level, zoom_level(), 1e-4);
  }
}

TEST_F(ZoomMessageHandlerTest, ReadsAndStepsFromTheCurrentZoom) {
  set_zoom_level(1);
  // The reply is compared as text: in doubles, 1.2 - 1 is 0.19999999999999996 and not 0.2.
  EXPECT_EQ(Success("0.19999999999999996"), Ask(handler_, "zoom.zoomLevel"));

  set_zoom_level(0);
  Ask(handler_, "zoom.zoomIn");
  Ask(handler_, "zoom.zoomIn:0.3");
  // 1 + 0.5 + 0.3 is scale 1.8, so the page sees 0.8. The tolerance allows for the way through the
  // logarithm and back.
  EXPECT_NEAR(0.8, PageZoom(), 1e-9);
  Ask(handler_, "zoom.zoomOut:0.1");
  EXPECT_NEAR(0.7, PageZoom(), 1e-9);
  EXPECT_NEAR(std::log(1.7) / std::log(1.2), zoom_level(), 1e-9);

  EXPECT_EQ(Success("0.0"), Ask(handler_, "zoom.reset"));
  EXPECT_EQ(0, zoom_level());
}

// From scale 1.2, a step of 1.5 down would give -0.3, which has no logarithm and so no level.
TEST_F(ZoomMessageHandlerTest, RefusesBadStepsAndLeavesTheZoom) {
  struct Case {
    std::string request;
    std::string params;  // as echoed
  };
  const Case cases[] = {
      {"zoom.zoomIn:\"0.5\"", "\"0.5\""},
      {"zoom.zoomOut:true", "true"},
      {"zoom.zoomIn:[0.5]", "[0.5]"},
      // Scales of zero and below have no zoom level.
      {"zoom.zoomOut:1.5", "1.5"},
      {"zoom.zoomOut:2.0", "2.0"},
      {"zoom.zoomIn:-1.5", "-1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    set_zoom_level(1);  // scale 1.2
    EXPECT_EQ(InvalidParameter(c.params), Ask(handler_, c.request));
    EXPECT_EQ(1, zoom_level());
  }

  set_zoom_level(0);
  EXPECT_EQ(Success("-0.5"), Ask(handler_, "zoom.zoomOut"));
  // The scale is 0.5 by now, and another default step would take it to exactly 0. The echo is null
  // because the request had no parameters.
  EXPECT_EQ(InvalidParameter("null"), Ask(handler_, "zoom.zoomOut"));
  EXPECT_NEAR(-0.5, PageZoom(), 1e-12);
}

// Steps that each give a finite scale but together overflow it: the second
// is refused like a step to zero, and the zoom stays readable.
TEST_F(ZoomMessageHandlerTest, RefusesAStepToAnInfiniteScale) {
  const std::pair<const char*, const char*> cases[] = {
      // request, its parameters as echoed
      {"zoom.zoomIn:1e308", "1e+308"},
      {"zoom.zoomOut:-1e308", "-1e+308"},
  };
  for (const auto& [request, params] : cases) {
    SCOPED_TRACE(request);
    set_zoom_level(0);
    ASSERT_TRUE(Ask(handler_, request).success);
    const double level = zoom_level();
    EXPECT_EQ(InvalidParameter(params), Ask(handler_, request));
    EXPECT_EQ(level, zoom_level());
    EXPECT_NEAR(1e308, PageZoom(), 1e300);
  }
}

TEST_F(ZoomMessageHandlerTest, LeavesOtherNamesToOtherHandlers) {
  for (const char* request : {"zoom.zoomTo:2", "zoom.ZoomIn", "zoom",
                              "kiosk.zoom.zoomIn", "storage.zoomIn"}) {
    EXPECT_EQ(Unclaimed(), Ask(handler_, request)) << request;
  }
  EXPECT_EQ(0, zoom_level());
}

TEST_F(ZoomMessageHandlerTest, SetScaleOffTheUiThreadTakesEffectThere) {
  engine::RefPtr<engine::Browser> browser = browser_;
  // The task holds its own reference, which keeps the browser alive on the other thread until the
  // task is done.
  engine::PostTask(engine::TID_IO, [browser] {
    EXPECT_FALSE(engine::CurrentlyOn(engine::TID_UI));
    kiosk::SetScale(browser, 1.44);
  });
  // The change arrives on the UI thread some time later, so the loop runs until the level moves.
  // It ends at 2, as 1.2 squared is 1.44.
  test_support::RunUntil([this] { return zoom_level() != 0; });
  EXPECT_NEAR(2, zoom_level(), 1e-12);
}

}  // namespace
}  // namespace page_services_test
