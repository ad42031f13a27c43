#ifndef ENGINE_URL_H_
#define ENGINE_URL_H_

#include <string>

namespace engine {

// A parsed absolute URL. Scheme and host are lower-cased and a port that is
// the scheme's default is dropped, so `origin` compares exactly.
struct URLParts {
  std::string spec;
  std::string scheme;
  std::string host;
  std::string port;    // empty for the scheme's default port
  std::string origin;  // scheme "://" host [":" port] "/"
  std::string path;    // starts with "/" for hierarchical URLs
  std::string query;
  std::string fragment;
};

// False for texts that are not absolute URLs.
bool ParseURL(const std::string& url, URLParts* parts);

// The port that `scheme` (lower case) implies, which ParseURL leaves out;
// -1 for schemes without one.
int DefaultPort(const std::string& scheme);

// `url` as log lines may show it: scheme, host, port and path, without the
// query, fragment and user information, which may carry tokens; only the
// scheme of a URL without a host (its path may be a whole document).
std::string URLForLog(const std::string& url);

// True for absolute http and https URLs with a host.
bool IsHttpURL(const std::string& url);

}  // namespace engine

#endif  // ENGINE_URL_H_
