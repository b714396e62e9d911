// The cases of one ctest entry. A test program whose cases differ widely in cost runs as
// several entries (tests/CMakeLists.txt), each given its share of the cases as a GoogleTest
// filter in MW_TEST_CASES; the filter the user gives (GTEST_FILTER, --gtest_filter) still
// picks among them.
#pragma once

#include <string>

// Whether the full case name ("Suite.Case") matches a GoogleTest filter: patterns with "*"
// and "?", ":" between them, the ones after a "-" excluding.
bool MatchesCaseFilter(const std::string &name, const std::string &filter);

// Narrows the run to the entry's cases (MW_TEST_CASES), among those the user's filter picks;
// without that variable the run is left as it is. Call after InitGoogleTest.
void NarrowToEntryCases();
