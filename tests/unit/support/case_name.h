#ifndef SUPPORT_CASE_NAME_H_
#define SUPPORT_CASE_NAME_H_

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace test_support {

// A parameterised test's name from its case's `what`: the letters and
// digits of the description.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

}  // namespace test_support

#endif  // SUPPORT_CASE_NAME_H_
