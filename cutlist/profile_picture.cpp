/*
 * Maps both texts to host paths, resolves them to canonical form and hands back the picture's
 * resolved path once it has passed every check in turn.
 */
#include "cutlist/profile_picture.h"

#include "platform/fs/paths.h"

namespace tsst::cutlist {

namespace stdfs = std::filesystem;

std::optional<stdfs::path> ProfilePictureFile(const std::string& folder, const std::string& path) {
  const auto dir = fs::mapPath(folder);
  const auto file = fs::mapPath(path);
  if (!dir || !file) return std::nullopt;
  std::error_code ec;
  const stdfs::path realDir = stdfs::canonical(fs::resolveNoCase(*dir), ec);
  if (ec) return std::nullopt;
  const stdfs::path real = stdfs::canonical(fs::resolveNoCase(*file), ec);
  if (ec || !stdfs::is_regular_file(real, ec)) return std::nullopt;
  // Compares whole path components: /p/pics2/a.bmp against /p/pics gives ../pics2/a.bmp and is
  // refused, although the two texts start alike.
  const stdfs::path inside = real.lexically_relative(realDir);
  if (inside.empty() || *inside.begin() == "..") return std::nullopt;
  const std::uintmax_t size = stdfs::file_size(real, ec);
  if (ec || size > kMaxProfilePictureBytes) return std::nullopt;
  return real;
}

}  // namespace tsst::cutlist
