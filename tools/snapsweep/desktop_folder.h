#ifndef TOOLS_SNAPSWEEP_DESKTOP_FOLDER_H_
#define TOOLS_SNAPSWEEP_DESKTOP_FOLDER_H_

#include <optional>
#include <string>

namespace snapsweep {

// The user's XDG Desktop folder, resolved to its real path. Empty, with the
// reason logged, when there is none that may be swept: it is not set, does
// not exist, or is the home folder itself (whose files are not screenshots).
std::optional<std::string> FindDesktopFolder();

}  // namespace snapsweep

#endif  // TOOLS_SNAPSWEEP_DESKTOP_FOLDER_H_
