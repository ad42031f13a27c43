#include <glib.h>

#include "kiosk/common/data_directories.h"

namespace kiosk {

std::string GetAppDataBase() { return g_get_user_data_dir(); }

}  // namespace kiosk
