#pragma once
// Which profile pictures the station opens. Their names come from the parts lists, which are
// written outside the station, so a picture is only opened when it is an ordinary file inside
// the profile-picture folder once every link is resolved, and not larger than a picture of a
// profile can sensibly be. The groupings judge a picture's state by the same rule the screens
// use to load it, so a state of "found" always comes with a picture that can be opened.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tsst::cutlist {

inline constexpr std::uintmax_t kMaxProfilePictureBytes = 32u * 1024 * 1024;

// The file to open for the picture path (Windows or Linux text) inside folder, or nullopt when
// it is missing, not an ordinary file, outside the folder or too large.
std::optional<std::filesystem::path> ProfilePictureFile(const std::string& folder,
                                                        const std::string& path);

}  // namespace tsst::cutlist
