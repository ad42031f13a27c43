/*
 * Splits URLs into normalised parts with GLib's GUri, and builds the http check and the log form
 * on that same parse. Percent-escapes stay as written, so an escaped slash in a path is not
 * mistaken for a separator.
 */
#include "engine/url.h"

#include <glib.h>

#include <string>

namespace engine {
namespace {

// GLib returns null for a component the URL lacks, and a std::string must not be built from null.
std::string Text(const char* s) { return s ? s : ""; }

}  // namespace

int DefaultPort(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return -1;
}

bool ParseURL(const std::string& url, URLParts* parts) {
  GError* error = nullptr;
  GUri* uri = g_uri_parse(url.c_str(),
                          static_cast<GUriFlags>(G_URI_FLAGS_ENCODED |
                                                 G_URI_FLAGS_SCHEME_NORMALIZE),
                          &error);
  if (!uri) {
    g_clear_error(&error);
    return false;
  }
  // Filled locally, so a failed parse leaves the caller's `parts` untouched.
  URLParts result;
  result.spec = url;
  result.scheme = Text(g_uri_get_scheme(uri));
  gchar* host = g_ascii_strdown(Text(g_uri_get_host(uri)).c_str(), -1);
  result.host = host;
  g_free(host);
  int port = g_uri_get_port(uri);
  if (port >= 0 && port != DefaultPort(result.scheme)) {
    result.port = std::to_string(port);
  }
  result.path = Text(g_uri_get_path(uri));
  if (result.path.empty() && !result.host.empty()) result.path = "/";
  result.query = Text(g_uri_get_query(uri));
  result.fragment = Text(g_uri_get_fragment(uri));
  result.origin = result.scheme + "://" + result.host +
                  (result.port.empty() ? "" : ":" + result.port) + "/";
  g_uri_unref(uri);
  *parts = std::move(result);
  return true;
}

bool IsHttpURL(const std::string& url) {
  URLParts parts;
  return ParseURL(url, &parts) &&
         (parts.scheme == "http" || parts.scheme == "https") &&
         !parts.host.empty();
}

std::string URLForLog(const std::string& url) {
  URLParts parts;
  if (!ParseURL(url, &parts)) return "(an address that is not a URL)";
  if (parts.host.empty()) return parts.scheme + ":";
  // The origin ends in "/" and the path starts with one, so one of them is cut.
  return parts.origin.substr(0, parts.origin.size() - 1) + parts.path;
}

}  // namespace engine
