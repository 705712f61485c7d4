/*
 * Checks ResultTypeValue against a table of names: mixed case, kept punctuation, a byte above 127,
 * and names that come out empty.
 */
#include "driver/result_type_value.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ResultTypeValue, UpperCaseAndFilter) {
  struct Case {
    const char* typeName;
    const char* value;
  } cases[] = {
      {"ZIP", "ZIP"},       {"Zip-SFX", "ZIPSFX"}, {"???", ""},         {"arj 2.x", "ARJ2X"},
      {"#$@_09az", "#$@_09AZ"}, {"\xE4lt", "LT"},  {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultTypeValue(c.typeName), c.value) << c.typeName;
}

}  // namespace
}  // namespace tav
