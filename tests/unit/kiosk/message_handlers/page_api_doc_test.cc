#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "kiosk/message_handlers/json_message_handler.h"
#include "kiosk/message_handlers/message_handler_set.h"

namespace {

using testing::IsEmpty;

// The first cells of the table under "## Requests", each a name in
// backticks; a cell of any other form is kept whole so that it shows.
std::set<std::string> DocumentedNames(const std::string& path) {
  std::ifstream doc(path);
  EXPECT_TRUE(doc) << "cannot read " << path;
  std::set<std::string> names;
  std::string line;
  bool in_section = false;
  bool in_table = false;
  int row = 0;
  while (std::getline(doc, line)) {
    if (line.rfind("## ", 0) == 0) {
      if (in_table) break;
      in_section = line == "## Requests";
      continue;
    }
    if (!in_section) continue;
    if (line.rfind("|", 0) != 0) {
      if (in_table) break;
      continue;
    }
    in_table = true;
    if (++row <= 2) continue;  // the header and its rule
    const size_t end = line.find('|', 1);
    std::string cell = line.substr(1, end == std::string::npos ? end : end - 1);
    cell.erase(0, cell.find_first_not_of(' '));
    cell.erase(cell.find_last_not_of(' ') + 1);
    if (cell.size() > 2 && cell.front() == '`' && cell.back() == '`') {
      cell = cell.substr(1, cell.size() - 2);
    }
    names.insert(cell);
  }
  return names;
}

// What the kiosk's main page can ask: the names of its handlers, as they
// dispatch on them.
std::set<std::string> HandledNames() {
  std::set<std::string> names;
  for (const auto& handler : kiosk::CreateMessageHandlers()) {
    if (auto* json = dynamic_cast<kiosk::JsonMessageHandler*>(handler.get())) {
      names.insert(json->request_names().begin(), json->request_names().end());
    }
  }
  return names;
}

std::set<std::string> Minus(const std::set<std::string>& a,
                            const std::set<std::string>& b) {
  std::set<std::string> rest;
  for (const std::string& name : a) {
    if (!b.count(name)) rest.insert(name);
  }
  return rest;
}

TEST(PageApiDocTest, RequestTableMatchesTheHandlers) {
  const std::set<std::string> documented = DocumentedNames(LUMORA_PAGE_API_DOC);
  const std::set<std::string> handled = HandledNames();
  ASSERT_THAT(handled, testing::Not(IsEmpty()));
  EXPECT_THAT(Minus(handled, documented), IsEmpty())
      << "handled but missing from the table of " LUMORA_PAGE_API_DOC;
  EXPECT_THAT(Minus(documented, handled), IsEmpty())
      << "in the table of " LUMORA_PAGE_API_DOC " but handled by no one";
}

}  // namespace
