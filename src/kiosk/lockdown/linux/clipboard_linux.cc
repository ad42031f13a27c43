#include "kiosk/lockdown/linux/clipboard_linux.h"

#include <gtk/gtk.h>

#include "engine/logging.h"
#include "engine/thread.h"

namespace kiosk {

void LinuxClipboard::Clear() {
  ENGINE_REQUIRE_UI_THREAD();
  GdkDisplay* display = gdk_display_get_default();
  if (!display) {
    LOG(WARNING) << "No display whose clipboard could be cleared";
    return;
  }
  // Owning a selection with the empty text drops what another client held.
  for (GdkAtom selection : {GDK_SELECTION_CLIPBOARD, GDK_SELECTION_PRIMARY}) {
    gtk_clipboard_set_text(gtk_clipboard_get_for_display(display, selection),
                           "", 0);
  }
}

}  // namespace kiosk
