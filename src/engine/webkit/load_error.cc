#include "engine/webkit/load_error.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace engine {
namespace webkit {

ErrorCode ToErrorCode(const GError* error) {
  if (!error) return ERR_FAILED;
  if (error->domain == WEBKIT_NETWORK_ERROR) {
    switch (error->code) {
      case WEBKIT_NETWORK_ERROR_CANCELLED:
        return ERR_ABORTED;
      case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST:
        return ERR_FILE_NOT_FOUND;
      default:
        return ERR_FAILED;
    }
  }
  if (error->domain == G_RESOLVER_ERROR) return ERR_NAME_NOT_RESOLVED;
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED:
        return ERR_CONNECTION_REFUSED;
      // Reset by the peer (the same code as G_IO_ERROR_BROKEN_PIPE).
      case G_IO_ERROR_CONNECTION_CLOSED:
        return ERR_CONNECTION_RESET;
      // libsoup's "Connection terminated unexpectedly": closed before the
      // response came.
      case G_IO_ERROR_PARTIAL_INPUT:
        return ERR_CONNECTION_CLOSED;
      case G_IO_ERROR_TIMED_OUT:
        return ERR_TIMED_OUT;
      case G_IO_ERROR_NETWORK_UNREACHABLE:
      case G_IO_ERROR_HOST_UNREACHABLE:
        return ERR_INTERNET_DISCONNECTED;
      case G_IO_ERROR_CANCELLED:
        return ERR_ABORTED;
      default:
        return ERR_FAILED;
    }
  }
  if (error->domain == WEBKIT_POLICY_ERROR) return ERR_ABORTED;
  return ERR_FAILED;
}

}  // namespace webkit
}  // namespace engine
