/*
 * Checks how a list of allowed and a list of blocked patterns together decide about a URL, and
 * what is logged about patterns that are malformed. A table of cases covers the decisions, each
 * with a policy of its own; the tests after it look at the log and at large lists. In short, the
 * most specific matching pattern wins, a tie goes to the allowed one, and a URL that matches
 * nothing is refused when there is an allowlist.
 */
#include "kiosk/navigation/navigation_policy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

using test_support::CaseName;

// Serves as a label in the expected log messages; the patterns are handed over directly and are
// not read from this path.
constexpr char kFile[] = "/etc/xdg/lumora/lumora.conf";

// Each list travels with its file, section and key, so that an error can say where a bad entry
// stands. Malformed entries are reported while the policy is being built.
NavigationPolicy MakePolicy(const std::vector<std::string>& allowed,
                            const std::vector<std::string>& blocked) {
  return NavigationPolicy({kFile, "Navigation", "AllowedURLs", allowed},
                          {kFile, "Navigation", "BlockedURLs", blocked});
}

// The two lists, a URL, and whether a page may navigate to it.
struct DecisionCase {
  // Names the case in gtest's output through PrintTo.
  const char* what;
  std::vector<std::string> allowed;
  std::vector<std::string> blocked;
  // The host is compared in its normal form, so "ADS.Example" and "ads.example." both meet the
  // pattern "ads.example". What stands before an @ is a user name and not the host, and a longer
  // name that merely starts with an allowed host, such as "exam.example.evil.example", is a
  // different one.
  std::string url;
  bool is_allowed;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecisionCase. Without it, gtest would print a case in its own generic form.
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.what; }

class NavigationPolicyDecisionTest
    : public testing::TestWithParam<DecisionCase> {
 protected:
  // Malformed patterns among the cases are logged; the log tests below
  // check what.
  test_support::LogCapture log_;
};

TEST_P(NavigationPolicyDecisionTest, AllowsOrRefuses) {
  const DecisionCase& c = GetParam();
  EXPECT_EQ(c.is_allowed, MakePolicy(c.allowed, c.blocked).IsAllowed(c.url));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationPolicyDecisionTest,
    testing::Values(
        // Unmatched URLs.
        DecisionCase{"no lists", {}, {}, "https://any.example/", true},
        DecisionCase{"not on the blocklist",
                     {},
                     {"ads.example"},
                     "https://exam.example/",
                     true},
        DecisionCase{"not on the allowlist",
                     {"exam.example"},
                     {},
                     "https://other.example/",
                     false},
        DecisionCase{"no host with an allowlist",
                     {"exam.example"},
                     {},
                     "about:blank",
                     false},
        DecisionCase{
            "not a URL with a list", {}, {"ads.example"}, "not a url", false},
        // Without any pattern the engine decides, as it does with no policy.
        DecisionCase{
            "no pattern at all", {}, {}, "view-source:https://a.b/", true},

        // One list.
        DecisionCase{"blocked host",
                     {},
                     {"ads.example"},
                     "https://ads.example/x",
                     false},
        DecisionCase{"blocked subdomain",
                     {},
                     {"ads.example"},
                     "https://cdn.ads.example/",
                     false},
        DecisionCase{"allowed host",
                     {"exam.example"},
                     {},
                     "https://exam.example/",
                     true},
        DecisionCase{"allowed subdomain",
                     {"exam.example"},
                     {},
                     "https://www.exam.example/",
                     true},
        DecisionCase{"allowed address",
                     {"192.0.2.1"},
                     {},
                     "http://192.0.2.1:8080/exam",
                     true},
        DecisionCase{
            "blocked scheme", {}, {"http://*"}, "http://exam.example/", false},
        DecisionCase{"other scheme than blocked",
                     {},
                     {"http://*"},
                     "https://exam.example/",
                     true},
        DecisionCase{"blocked port",
                     {},
                     {"exam.example:8080"},
                     "https://exam.example:8080/",
                     false},

        // URLs that try to look like another host.
        DecisionCase{"trailing dot",
                     {},
                     {"ads.example"},
                     "https://ads.example./",
                     false},
        DecisionCase{
            "upper case", {}, {"ads.example"}, "https://ADS.Example/", false},
        DecisionCase{"user name of an allowed host",
                     {"exam.example"},
                     {},
                     "https://exam.example@evil.example/",
                     false},
        DecisionCase{"allowed host as a prefix",
                     {"exam.example"},
                     {},
                     "https://exam.example.evil.example/",
                     false},

        // The most specific pattern decides.
        DecisionCase{"only the allowed host",
                     {"exam.example"},
                     {"*"},
                     "https://exam.example/a",
                     true},
        DecisionCase{"everything else",
                     {"exam.example"},
                     {"*"},
                     "https://other.example/",
                     false},
        DecisionCase{"blocked subdomain of allowed domain",
                     {"exam.example"},
                     {"ads.exam.example"},
                     "https://ads.exam.example/",
                     false},
        DecisionCase{"other subdomain of allowed domain",
                     {"exam.example"},
                     {"ads.exam.example"},
                     "https://www.exam.example/",
                     true},
        DecisionCase{"allowed path of blocked host",
                     {"exam.example/public"},
                     {"exam.example"},
                     "https://exam.example/public/a",
                     true},
        DecisionCase{"other path of blocked host",
                     {"exam.example/public"},
                     {"exam.example"},
                     "https://exam.example/private",
                     false},
        DecisionCase{"longer blocked path",
                     {"exam.example/a"},
                     {"exam.example/a/b"},
                     "https://exam.example/a/b/c",
                     false},
        DecisionCase{"longer host over longer path",
                     {"exam.example/a/long/path"},
                     {"ads.exam.example"},
                     "https://ads.exam.example/a/long/path",
                     false},
        DecisionCase{"host over star with path",
                     {"exam.example"},
                     {"*/a/long/path"},
                     "https://exam.example/a/long/path",
                     true},
        DecisionCase{"exact host over its domain",
                     {".exam.example"},
                     {"exam.example"},
                     "https://exam.example/",
                     true},
        DecisionCase{"subdomain of exact host",
                     {".exam.example"},
                     {"exam.example"},
                     "https://www.exam.example/",
                     false},
        DecisionCase{"nearest of three domains",
                     {"example", "a.b.example"},
                     {"b.example"},
                     "https://x.a.b.example/",
                     true},
        DecisionCase{"middle of three domains",
                     {"example", "a.b.example"},
                     {"b.example"},
                     "https://x.b.example/",
                     false},
        DecisionCase{"blocked path on other scheme",
                     {"exam.example"},
                     {"http://exam.example/a", "https://exam.example/b"},
                     "https://exam.example/a",
                     true},

        // Ties go to the allowed pattern.
        DecisionCase{"same pattern in both",
                     {"exam.example"},
                     {"exam.example"},
                     "https://exam.example/",
                     true},
        DecisionCase{"scheme and port do not count",
                     {"exam.example/a"},
                     {"https://exam.example:443/a"},
                     "https://exam.example/a",
                     true},
        DecisionCase{
            "star in both", {"*"}, {"*"}, "https://any.example/", true},

        // Malformed patterns are ignored.
        DecisionCase{"malformed blocked pattern",
                     {},
                     {"*.ads.example"},
                     "https://a.ads.example/",
                     true},
        DecisionCase{"malformed next to allowed",
                     {"exam.example", "*.other"},
                     {},
                     "https://exam.example/",
                     true},
        DecisionCase{"allowlist stays with malformed",
                     {"exam.example", "*.other"},
                     {},
                     "https://a.other/",
                     false}),
    CaseName<DecisionCase>);

class NavigationPolicyLogTest : public testing::Test {
 protected:
  // Returns the errors alone; tests that expect complete silence ask log_ for all its lines.
  std::vector<std::string> Errors() const {
    return log_.Lines(engine::LOGSEVERITY_ERROR);
  }

  test_support::LogCapture log_;
};

// Entries are counted from 1 and blank ones count too: the pattern with a query is the third,
// after the empty second. Spaces around " other.example " are trimmed, so that entry is valid and
// causes no error. "*:0" is the only blocked entry and hence number 1.
TEST_F(NavigationPolicyLogTest, NamesWhereAMalformedPatternIsButNotIt) {
  const NavigationPolicy policy =
      MakePolicy({"exam.example", "", "exam.example/start?token=s3cret",
                  " other.example "},
                 {"*:0"});

  const std::vector<std::string> errors = Errors();
  // Fatal on a mismatch, because the lines below index into the list.
  ASSERT_EQ(2u, errors.size());
  // A position of 0 means that the error starts with this text; the wording after it is left open.
  EXPECT_EQ(0u, errors[0].find(std::string("Administrator settings ") + kFile +
                               ": [Navigation] AllowedURLs entry 3 "))
      << errors[0];
  EXPECT_EQ(0u, errors[1].find(std::string("Administrator settings ") + kFile +
                               ": [Navigation] BlockedURLs entry 1 "))
      << errors[1];
  for (const std::string& error : errors) {
    EXPECT_EQ(std::string::npos, error.find("s3cret")) << error;
    // Stricter than the check for the token: not even a host name from the lists may show up. The
    // file path in the message does not contain this word, so it cannot trip the check.
    EXPECT_EQ(std::string::npos, error.find("example")) << error;
  }
  // The well-formed entries around it still apply.
  EXPECT_TRUE(policy.IsAllowed("https://exam.example/"));
  EXPECT_TRUE(policy.IsAllowed("https://other.example/"));
  // Shows that the allowlist is still in force after its malformed entry was ignored.
  EXPECT_FALSE(policy.IsAllowed("https://third.example/"));
}

// An allowlist whose entries are all malformed must not count as no allowlist, since that would
// open every URL. It refuses everything instead, even the host that its second entry names.
TEST_F(NavigationPolicyLogTest, RefusesEveryURLWhenNoAllowedPatternIsValid) {
  const NavigationPolicy policy =
      MakePolicy({"*.exam.example", "exam.example/?a=1"}, {});

  EXPECT_FALSE(policy.IsAllowed("https://exam.example/"));
  EXPECT_FALSE(policy.IsAllowed("https://a.exam.example/"));
  EXPECT_FALSE(policy.IsAllowed("https://other.example/"));
  const std::vector<std::string> errors = Errors();
  // One error for each of the two malformed patterns, then one for the list as a whole, which is
  // why the last is compared in full.
  ASSERT_EQ(3u, errors.size());
  EXPECT_EQ(std::string("Administrator settings ") + kFile +
                ": [Navigation] AllowedURLs has no well-formed pattern; no "
                "URL is allowed but the kiosk's own pages",
            errors[2]);
}

// Here, in contrast to malformed entries, blank ones leave the list as good as empty: no error is
// logged and an unmatched URL is allowed. The tab shows that blank means any of these whitespace
// characters and not just spaces. The blocklist works as usual.
TEST_F(NavigationPolicyLogTest, BlankEntriesAreNoAllowlist) {
  const NavigationPolicy policy = MakePolicy({"", " ", "\t"}, {"ads.example"});

  EXPECT_TRUE(policy.IsAllowed("https://exam.example/"));
  EXPECT_FALSE(policy.IsAllowed("https://ads.example/"));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(NavigationPolicyLogTest, WellFormedListsLogNothing) {
  // Building the policy is enough, as patterns are checked at that point. The entries cover a host
  // with a path, a star with a scheme, an IPv6 address in brackets with a port, and an exact host
  // with a path.
  MakePolicy({"exam.example", "https://*/exam", "[2001:db8::1]:8080"},
             {"*", ".ads.example/x"});

  EXPECT_TRUE(log_.Lines().empty());
}

// Pairs each allowed host with one blocked path on that same host, so an answer is right only if
// the patterns of the right host are found among all the others.
TEST(NavigationPolicyTest, DecidesAmongTenThousandPatternsPerList) {
  std::vector<std::string> allowed;
  std::vector<std::string> blocked;
  for (int i = 0; i < 10000; ++i) {
    const std::string host = "site" + std::to_string(i) + ".example";
    allowed.push_back(host);
    // The number is repeated in the path to make each blocked pattern fit a single host:
    // site5000.example blocks /private5000 but not /private5001.
    blocked.push_back(host + "/private" + std::to_string(i));
  }
  const NavigationPolicy policy = MakePolicy(allowed, blocked);

  EXPECT_TRUE(policy.IsAllowed("https://site0.example/"));
  // Reaches the last entry of the list by way of a subdomain.
  EXPECT_TRUE(policy.IsAllowed("https://www.site9999.example/"));
  EXPECT_FALSE(policy.IsAllowed("https://site5000.example/private5000/a"));
  EXPECT_TRUE(policy.IsAllowed("https://site5000.example/private5001"));
  // The hosts end at site9999, so this one matches nothing and the allowlist refuses it.
  EXPECT_FALSE(policy.IsAllowed("https://site10000.example/"));
}

}  // namespace
}  // namespace kiosk
