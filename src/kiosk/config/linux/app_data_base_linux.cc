#include <glib.h>

#include "kiosk/config/data_directories.h"

namespace kiosk {

std::string GetAppDataBase() { return g_get_user_data_dir(); }

}  // namespace kiosk
