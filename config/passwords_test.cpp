/*
 * Checks that a fresh hash and a clear text each accept the right password and refuse wrong ones.
 */
#include "config/passwords.h"

#include <gtest/gtest.h>

namespace tsst {
namespace {

TEST(Passwords, HashesVerifyAndClearTextsStillCount) {
  const auto hash = HashPassword("s3cret");
  // Stops the test when hashing failed, because the lines below dereference the optional without
  // asking again.
  ASSERT_TRUE(hash);
  EXPECT_TRUE(IsPasswordHash(*hash));
  EXPECT_NE(*hash, *HashPassword("s3cret"));  // salted
  struct Case {
    std::string stored;
    const char* typed;
    bool ok;
  } const cases[] = {
      {*hash, "s3cret", true}, {*hash, "S3cret", false}, {*hash, "", false},
      {"4321", "4321", true},  {"4321", "432", false},   {"4321", "4322", false},
      {"", "", true},          {"", "x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(VerifyPassword(c.stored, c.typed), c.ok) << c.typed;
  EXPECT_FALSE(IsPasswordHash("4321"));
}

}  // namespace
}  // namespace tsst
