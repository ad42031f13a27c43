// The permission sheet as a GTK dialog on a real X server: what it shows,
// which code each way of answering gives, and that the answer comes once,
// after the dialog is gone.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/thread.h"
#include "kiosk/lockdown/linux/permission_sheet_linux.h"
#include "support/log_capture.h"
#include "support/ui_loop.h"

namespace kiosk {
namespace {

constexpr char kText[] =
    "Following permission are not granted:\n Desktop Folder\n\n Click "
    "\"Validate Permission\" button when permissions were granted.";

PermissionSheetContent Content(bool first_shown) {
  return {"Lumora",
          kText,
          {{1000, "Validate Permission", first_shown},
           {1001, "Reset Camera/Microphone permissions", false},
           {1002, "Open Files and Folders Dialog", true},
           {1003, "Exit Lumora", true}}};
}

class PermissionSheetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    engine::StartThreads();
  }

  PermissionSheetTest() : parent_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
    g_object_add_weak_pointer(G_OBJECT(parent_),
                              reinterpret_cast<gpointer*>(&parent_));
    gtk_widget_show(parent_);
  }

  ~PermissionSheetTest() override {
    if (dialog_) gtk_widget_destroy(GTK_WIDGET(dialog_));
    if (parent_) gtk_widget_destroy(parent_);
    test_support::RunReadyUiTasks();
  }

  // Shows the sheet over the parent (or over no window) and finds it.
  void Show(const PermissionSheetContent& content, bool over_parent = true) {
    sheet_.Show(over_parent ? parent_ : nullptr, content, [this](int code) {
      // The dialog is already gone when the answer comes.
      dialog_gone_at_answer_.push_back(dialog_ == nullptr);
      codes_.push_back(code);
    });
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
      if (GTK_IS_MESSAGE_DIALOG(item->data)) {
        dialog_ = GTK_DIALOG(item->data);
      }
    }
    g_list_free(toplevels);
    ASSERT_NE(nullptr, dialog_);
    g_object_add_weak_pointer(G_OBJECT(dialog_),
                              reinterpret_cast<gpointer*>(&dialog_));
  }

  GtkWidget* Button(int code) {
    return gtk_dialog_get_widget_for_response(dialog_, code);
  }

  LinuxPermissionSheet sheet_;
  GtkWidget* parent_;
  GtkDialog* dialog_ = nullptr;
  std::vector<int> codes_;
  std::vector<bool> dialog_gone_at_answer_;
};

TEST_F(PermissionSheetTest, ShowsTheContentModallyOverTheWindow) {
  test_support::LogCapture log;
  ASSERT_NO_FATAL_FAILURE(Show(Content(true)));

  EXPECT_STREQ("Lumora", gtk_window_get_title(GTK_WINDOW(dialog_)));
  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog_)));
  EXPECT_EQ(GTK_WINDOW(parent_),
            gtk_window_get_transient_for(GTK_WINDOW(dialog_)));
  gchar* message = nullptr;
  gchar* informative = nullptr;
  g_object_get(dialog_, "text", &message, "secondary-text", &informative,
               nullptr);
  EXPECT_STREQ("Lumora", message);
  EXPECT_STREQ(kText, informative);
  g_free(message);
  g_free(informative);

  // Every button exists with its code; the hidden one stays hidden.
  for (const PermissionSheetButton& button : Content(true).buttons) {
    GtkWidget* widget = Button(button.code);
    ASSERT_NE(nullptr, widget) << button.code;
    EXPECT_EQ(button.title, gtk_button_get_label(GTK_BUTTON(widget)));
    EXPECT_EQ(button.shown, gtk_widget_get_visible(widget)) << button.code;
  }
  gtk_widget_show_all(GTK_WIDGET(dialog_));
  EXPECT_FALSE(gtk_widget_get_visible(Button(1001)));

  EXPECT_EQ(
      std::vector<std::string>{
          "Permission sheet shown: \"Lumora\"; buttons: \"Validate "
          "Permission\", \"Open Files and Folders Dialog\", \"Exit "
          "Lumora\"; text: " +
          std::string(kText)},
      log.Lines());
  EXPECT_TRUE(codes_.empty());
}

// Return presses the focused button, and the default one.
TEST_F(PermissionSheetTest, FocusAndDefaultAreOnTheFirstShownButton) {
  for (bool first_shown : {true, false}) {
    SCOPED_TRACE(first_shown);
    ASSERT_NO_FATAL_FAILURE(Show(Content(first_shown)));
    GtkWidget* expected = Button(first_shown ? 1000 : 1002);
    EXPECT_EQ(expected, gtk_window_get_focus(GTK_WINDOW(dialog_)));
    EXPECT_EQ(expected, gtk_window_get_default_widget(GTK_WINDOW(dialog_)));
    gtk_widget_destroy(GTK_WIDGET(dialog_));
  }
}

enum class Answer { kClickValidate, kClickExit, kWindowManagerClose };

struct AnswerCase {
  const char* name;
  Answer answer;
  bool over_parent;
  int code;
};

void PrintTo(const AnswerCase& value, std::ostream* out) { *out << value.name; }

class PermissionSheetAnswerTest
    : public PermissionSheetTest,
      public testing::WithParamInterface<AnswerCase> {};

TEST_P(PermissionSheetAnswerTest, AnswersOnceAfterTheSheetIsGone) {
  const AnswerCase& answer = GetParam();
  ASSERT_NO_FATAL_FAILURE(Show(Content(true), answer.over_parent));
  switch (answer.answer) {
    case Answer::kClickValidate:
      gtk_button_clicked(GTK_BUTTON(Button(1000)));
      break;
    case Answer::kClickExit:
      gtk_button_clicked(GTK_BUTTON(Button(1003)));
      break;
    case Answer::kWindowManagerClose:
      gtk_window_close(GTK_WINDOW(dialog_));
      break;
  }
  test_support::RunUntil([this] { return !codes_.empty(); });
  test_support::RunReadyUiTasks();
  EXPECT_EQ(std::vector<int>{answer.code}, codes_);
  EXPECT_EQ(std::vector<bool>{true}, dialog_gone_at_answer_);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PermissionSheetAnswerTest,
    testing::Values(
        AnswerCase{"Validate", Answer::kClickValidate, true, 1000},
        AnswerCase{"Exit", Answer::kClickExit, true, 1003},
        AnswerCase{"ExitOverNoWindow", Answer::kClickExit, false, 1003},
        AnswerCase{"WindowManagerClose", Answer::kWindowManagerClose, true,
                   GTK_RESPONSE_DELETE_EVENT}),
    [](const testing::TestParamInfo<AnswerCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(PermissionSheetTest, GoesWithItsWindowUnanswered) {
  ASSERT_NO_FATAL_FAILURE(Show(Content(true)));
  test_support::LogCapture log;
  gtk_widget_destroy(parent_);
  test_support::RunReadyUiTasks();
  EXPECT_EQ(nullptr, dialog_);
  EXPECT_TRUE(codes_.empty());
  EXPECT_TRUE(log.HasLineStartingWith("Permission sheet closed unanswered"));
}

}  // namespace
}  // namespace kiosk
