#pragma once
// ScreenCapture: the screen as it is shown, written as a PNG file into the folder the backend
// names. The backend installs the writer: the window writes the frame it last presented, at the
// picture's pixel size; the headless runner draws the scene at its frame size. Without one a
// capture is refused with a log line.
//
// A capture never replaces a file, not even one that another copy of the game writes into the
// same folder at the same moment: when the name is taken, "-2", "-3", ... go before ".png". Each
// file is written aside under a name of this writer's own and given its name only when whole,
// so whoever watches the folder never reads half of it. A capture that fails says why in one
// log line naming the path and the system's reason.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vials {

class ScreenCapture {
 public:
  // Writes the frame on screen as a PNG at `path`; throws (any std::exception) when it cannot.
  using Writer = std::function<void(const std::string& path)>;

  static void Install(Writer writer, std::filesystem::path folder);
  static void Uninstall() { Install({}, {}); }
  static bool Installed();
  static const std::filesystem::path& Folder();

  // Writes the screen as `fileName` (a plain file name) in the folder, made when missing.
  // Returns the file written; none, with a warning in the log, when nothing could be.
  static std::optional<std::filesystem::path> CaptureScreenshot(const std::string& fileName);
};

}  // namespace vials
