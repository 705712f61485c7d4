/*
 * Runs a table of names and masks through MatchesDosMask and compares the answers with the
 * expected ones. The rows cover dots, missing extensions, letter case and masks with many stars.
 */
#include "platform/name_masks.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

struct MaskCase {
  const char* name;
  const char* mask;
  bool matches;
};

// Expected values as a DOS/Windows directory search gives them.
const MaskCase kCases[] = {
    {"A.ZIP", "*.*", true},        {"README", "*.*", true},       {".profile", "*.*", true},
    {"a.b.c", "*.*", true},        {"README", "*", true},         {"a.zip", "*", true},
    {"README", "*.", true},        {"a.zip", "*.", false},        {".profile", "*.", false},
    {"a.zip", "*.ZIP", true},      {"A.Zip", "*.zip", true},      {"a.zip.bak", "*.ZIP", false},
    {"a.b.zip", "*.zip", true},    {"zip", "*.zip", false},       {"AB", "AB?", true},
    {"ABC", "AB?", true},          {"ABCD", "AB?", false},        {"A.ZIP", "A?.ZIP", true},
    {"AB.ZIP", "A?.ZIP", true},    {"ABC.ZIP", "A?.ZIP", false},  {"AC", "A?C", false},
    {"ABC", "A?C", true},          {"FILE1.TXT", "FILE????.TXT", true},
    {"T1.DOC", "t1.doc", true},    {"T1.DOC", "T1.DO", false},    {"T1", "T1.*", true},
    {"T1.DOC", "T1.*", true},      {"T10.DOC", "T1.*", false},    {"x", "", false},
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*c", false},
    {"\xe4.zip", "\xc4.ZIP", false},  // only ASCII letters fold
};

// A failed row does not stop the loop, and its name and mask are printed because all rows share
// one source line. The row of many stars ends in a letter the name lacks: a matcher that tried
// every split of the name would need an enormous number of steps to answer false.
TEST(MatchesDosMask, TableOfCases) {
  for (const MaskCase& c : kCases)
    EXPECT_EQ(MatchesDosMask(c.name, c.mask), c.matches) << "name '" << c.name << "' mask '" << c.mask << "'";
}

}  // namespace
}  // namespace tav
