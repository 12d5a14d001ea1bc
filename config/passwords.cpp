/*
 * Hashes and checks passwords with libsodium, which both paths first bring up through one shared
 * helper.
 */
#include "config/passwords.h"

#include <sodium.h>

#include "platform/vb/vb.h"

namespace tsst {

namespace {

bool sodiumReady() {
  // sodium_init() returns 1 when it has already run, so only a negative result is a failure; the
  // static keeps the first outcome for the whole process.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

bool PasswordMeansNone(const std::string& stored) {
  return stored.empty() || vb::EqualsNoCase(stored, "NONE");
}

bool IsPasswordHash(const std::string& stored) { return stored.rfind("$argon2", 0) == 0; }

std::optional<std::string> HashPassword(const std::string& password) {
  if (!sodiumReady()) return std::nullopt;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return std::nullopt;
  return std::string(out);
}

bool VerifyPassword(const std::string& stored, const std::string& typed) {
  if (!sodiumReady()) return false;
  if (IsPasswordHash(stored))
    return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
  // sodium_memcmp reads the same length from both buffers, so unequal sizes must be turned away
  // first.
  if (stored.size() != typed.size()) return false;
  return stored.empty() || sodium_memcmp(stored.data(), typed.data(), stored.size()) == 0;
}

}  // namespace tsst
