#pragma once
// The far end of a serial line for a simulator program: a pseudo-terminal whose station side is
// linked as TSST_HOME/ports/COMn, so the station opens COMn as it would a real port. What the
// station writes reaches onBytes through the event loop; write() sends to the station.
#include <functional>
#include <memory>
#include <string>

namespace tsst::sim {

class PtyPeer {
 public:
  PtyPeer();
  ~PtyPeer();  // removes the link it made
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  // Opens the pseudo-terminal (raw, at initialBaud when not 0) and links it as COMn. An
  // existing link of that name is replaced only when it is a symbolic link. False with *error.
  bool open(int portNumber, int initialBaud, std::function<void(const std::string&)> onBytes,
            std::string* error = nullptr);
  // Bytes to the station; lost when nobody reads, as on a line with nothing attached.
  void write(const std::string& bytes);
  // The baud rate the station set on its side (0 when unknown).
  int stationBaud() const;

  std::string devicePath() const { return device_; }
  std::string linkPath() const { return link_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string device_, link_;
};

}  // namespace tsst::sim
