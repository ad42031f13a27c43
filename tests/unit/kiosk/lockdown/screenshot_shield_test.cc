#include "kiosk/lockdown/screenshot_shield.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lockdown_fixture.h"

namespace kiosk {
namespace {

using engine::EVENTFLAG_ALT_DOWN;
using engine::EVENTFLAG_COMMAND_DOWN;
using engine::EVENTFLAG_CONTROL_DOWN;
using engine::EVENTFLAG_SHIFT_DOWN;
using engine::KEYEVENT_KEYUP;
using engine::KEYEVENT_RAWKEYDOWN;

constexpr uint32_t kShiftCommand =
    EVENTFLAG_SHIFT_DOWN | EVENTFLAG_COMMAND_DOWN;
// Caps Lock has no flag of its own here; a flag outside the mask stands in.
constexpr uint32_t kOtherFlag = 1u << 10;

engine::KeyEvent Key(engine::KeyEventType type, uint32_t modifiers,
                     int code = engine::VKEY_A + 3) {
  engine::KeyEvent event;
  event.type = type;
  event.modifiers = modifiers;
  event.windows_key_code = code;
  return event;
}

struct ShieldCase {
  const char* name;
  std::vector<engine::KeyEvent> keys;
  // Layers of the window after each key: 1 is the page alone.
  std::vector<int> layers;
};

class ScreenshotShieldTest : public LockdownFixture,
                             public testing::TestWithParam<ShieldCase> {};

TEST_P(ScreenshotShieldTest, CoversWhileTheChordIsHeldAndConsumesNothing) {
  engine::WindowHandle window = browser_->GetHost()->GetWindowHandle();
  std::vector<int> layers;
  for (const engine::KeyEvent& key : GetParam().keys) {
    EXPECT_FALSE(HandlePreKeyEvent(browser_, key));
    layers.push_back(platform_.LayersOf(window));
  }
  EXPECT_EQ(GetParam().layers, layers);
}

const engine::KeyEvent kThreeDown = Key(KEYEVENT_RAWKEYDOWN, kShiftCommand);
const engine::KeyEvent kThreeUp = Key(KEYEVENT_KEYUP, kShiftCommand);
const engine::KeyEvent kShiftUp = Key(KEYEVENT_KEYUP, EVENTFLAG_COMMAND_DOWN);
const engine::KeyEvent kPlainUp = Key(KEYEVENT_KEYUP, 0);

INSTANTIATE_TEST_SUITE_P(
    Keys, ScreenshotShieldTest,
    testing::Values(
        // Shift+Command+3: raised at the key-down, kept while both are held,
        // lowered at the first release without both.
        ShieldCase{"ShiftCommandThree",
                   {kThreeDown, kThreeUp, kShiftUp, kPlainUp},
                   {2, 2, 1, 1}},
        ShieldCase{"CommandAloneRaisesNothing",
                   {Key(KEYEVENT_RAWKEYDOWN, EVENTFLAG_COMMAND_DOWN)},
                   {1}},
        ShieldCase{"ShiftAloneRaisesNothing",
                   {Key(KEYEVENT_RAWKEYDOWN, EVENTFLAG_SHIFT_DOWN)},
                   {1}},
        ShieldCase{
            "FurtherModifiersStillRaise",
            {Key(KEYEVENT_RAWKEYDOWN, kShiftCommand | EVENTFLAG_ALT_DOWN |
                                          EVENTFLAG_CONTROL_DOWN | kOtherFlag)},
            {2}},
        ShieldCase{"SecondChordAddsNoSecondCover",
                   {kThreeDown, kThreeDown, kPlainUp},
                   {2, 2, 1}},
        ShieldCase{"ReleaseWithoutCoverChangesNothing", {kPlainUp}, {1}},
        // Print raises with or without modifiers (Alt+Print arrives as
        // Sys_Req, which the engine also reports as the Print key); its own
        // release keeps the cover, the next release of another key lowers.
        ShieldCase{"PrintAlone",
                   {Key(KEYEVENT_RAWKEYDOWN, 0, engine::VKEY_SNAPSHOT),
                    Key(KEYEVENT_KEYUP, 0, engine::VKEY_SNAPSHOT), kPlainUp},
                   {2, 2, 1}},
        ShieldCase{
            "PrintWithModifiers",
            {Key(KEYEVENT_RAWKEYDOWN,
                 EVENTFLAG_SHIFT_DOWN | EVENTFLAG_CONTROL_DOWN,
                 engine::VKEY_SNAPSHOT),
             Key(KEYEVENT_KEYUP, EVENTFLAG_SHIFT_DOWN, engine::VKEY_SNAPSHOT),
             Key(KEYEVENT_KEYUP, 0, engine::VKEY_SHIFT)},
            {2, 2, 1}},
        ShieldCase{"OtherKeysRaiseNothing",
                   {Key(KEYEVENT_RAWKEYDOWN, EVENTFLAG_CONTROL_DOWN,
                        engine::VKEY_A + 2),
                    Key(KEYEVENT_RAWKEYDOWN, 0, engine::VKEY_LWIN)},
                   {1, 1}}),
    [](const testing::TestParamInfo<ShieldCase>& info) {
      return std::string(info.param.name);
    });

class ScreenshotShieldWindowlessTest : public LockdownFixture,
                                       public testing::Test {};

TEST_F(ScreenshotShieldWindowlessTest, AWindowlessBrowserIsNeverCovered) {
  engine::WindowInfo windowless;
  windowless.SetAsWindowless(nullptr);
  auto hidden =
      engine_.CreateBrowser(windowless, nullptr, "http://testmonitor/");
  EXPECT_FALSE(HandlePreKeyEvent(hidden, kThreeDown));
  EXPECT_TRUE(platform_.calls.empty());
}

}  // namespace
}  // namespace kiosk
