/*
 * Matches full case names against GoogleTest-style filters and narrows a run to one entry's share
 * of cases. The narrowed filter is the explicit list of "Suite.Case" names that both the entry's
 * filter and the user's filter pick, joined by ":".
 */
#include "EntryCases.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

bool MatchesPattern(const char *name, const char *pattern, const char *end)
{
    for (; pattern != end; ++pattern, ++name) {
        // A star tries each tail of the name against the rest of the pattern, ending with the
        // empty tail: "S*e" on "Suite" fails for "uite", "ite" and "te", then matches "e".
        if (*pattern == '*') {
            for (const char *rest = name;; ++rest) {
                if (MatchesPattern(rest, pattern + 1, end))
                    return true;
                if (*rest == '\0')
                    return false;
            }
        }
        // A '?' takes any one character, and other characters match only themselves; a name that
        // runs out first fails.
        if (*name == '\0' || (*pattern != '?' && *pattern != *name))
            return false;
    }
    return *name == '\0';
}

bool MatchesAny(const std::string &name, const std::string &patterns)
{
    // Empty pieces, as between "a::b" or after a final colon, are skipped rather than matching
    // everything.
    for (std::size_t start = 0; start <= patterns.size();) {
        std::size_t end = patterns.find(':', start);
        if (end == std::string::npos)
            end = patterns.size();
        if (end > start && MatchesPattern(name.c_str(), patterns.data() + start, patterns.data() + end))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool MatchesCaseFilter(const std::string &name, const std::string &filter)
{
    // Only the first '-' splits the filter: "A*-B*:C*" picks cases matching A* but neither B* nor
    // C*, and an empty positive part, as in "-B*", stands for "*".
    const std::size_t dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    return MatchesAny(name, positive.empty() ? std::string("*") : positive) && !MatchesAny(name, negative);
}

void NarrowToEntryCases()
{
    const char *entry = std::getenv("MW_TEST_CASES");
    if (entry == nullptr)
        return;
    // GoogleTest takes one filter: the entry's cases that the user's filter picks, by name.
    const std::string user = GTEST_FLAG_GET(filter);
    std::string names;
    const testing::UnitTest &tests = *testing::UnitTest::GetInstance();
    for (int s = 0; s < tests.total_test_suite_count(); ++s) {
        const testing::TestSuite &suite = *tests.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const std::string name = std::string(suite.name()) + '.' + suite.GetTestInfo(t)->name();
            if (MatchesCaseFilter(name, entry) && MatchesCaseFilter(name, user))
                names += (names.empty() ? "" : ":") + name;
        }
    }
    // When no case is left, "-*" excludes them all, because an empty filter would pick every case.
    GTEST_FLAG_SET(filter, names.empty() ? std::string("-*") : names);
}
