#pragma once
// The two screen passwords of Config.ini (BatchScreenPassword, PLPPassword) are kept as salted,
// slow password hashes. A clear text that a technician typed into the file is still accepted
// and is replaced by its hash at the next save.
#include <optional>
#include <string>

namespace tsst {

// True for the texts that mean "no password": empty, or "NONE" in any letter case. They are
// kept in the clear, never hashed.
bool PasswordMeansNone(const std::string& stored);
// True when the stored text is a password hash of ours (as opposed to a clear text).
bool IsPasswordHash(const std::string& stored);
// The hash of a password (salted, Argon2id); nullopt when hashing failed (out of memory).
std::optional<std::string> HashPassword(const std::string& password);
// Whether the typed password matches the stored one: a hash is verified, a clear text compared
// in constant time.
bool VerifyPassword(const std::string& stored, const std::string& typed);

}  // namespace tsst
