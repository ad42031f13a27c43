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

// True for absolute http and https URLs with a host.
bool IsHttpURL(const std::string& url);

}  // namespace engine

#endif  // ENGINE_URL_H_
