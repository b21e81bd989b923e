/*
 * Saves the screen through an installed writer, kept with its folder in one static that all calls
 * share. CaptureScreenshot checks the name, makes the folder, picks a free path, lets the writer
 * fill a temporary file and then renames it. A writer or rename failure is logged and gives an
 * empty result.
 */
#include "platform/render/screen_capture.h"

#include <exception>
#include <system_error>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/trace.h"

namespace vials {

namespace {

struct Backend {
  ScreenCapture::Writer writer;
  std::filesystem::path folder;
};

Backend& TheBackend() {
  static Backend backend;
  return backend;
}

}  // namespace

void ScreenCapture::Install(Writer writer, std::filesystem::path folder) {
  TheBackend() = {std::move(writer), std::move(folder)};
}

bool ScreenCapture::Installed() { return static_cast<bool>(TheBackend().writer); }

const std::filesystem::path& ScreenCapture::Folder() { return TheBackend().folder; }

std::filesystem::path ScreenCapture::FreePath(const std::filesystem::path& folder, const std::string& fileName) {
  const std::filesystem::path name(fileName);
  std::error_code ignored;
  std::filesystem::path path = folder / name;
  // With shot.png and shot-2.png present, n reaches 3 and the result is shot-3.png. A check that
  // fails counts as not existing and ends the loop.
  for (int n = 2; std::filesystem::exists(path, ignored); ++n) {
    path = folder / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
  }
  return path;
}

std::optional<std::filesystem::path> ScreenCapture::CaptureScreenshot(const std::string& fileName) {
  const Backend& backend = TheBackend();
  if (!backend.writer) {
    Log::Warning("no screenshot: this run has no screen to capture");
    return std::nullopt;
  }
  // The game names the file; where it goes is the backend's to say.
  if (fileName.empty() || std::filesystem::path(fileName).filename() != fileName || fileName == "." || fileName == "..") {
    // Comparing with filename() rejects a directory part, as in "a/b.png"; "." and ".." would pass
    // that comparison, so they are tested by themselves.
    Log::Warning("no screenshot: \"" + fileName + "\" is not a plain file name");
    return std::nullopt;
  }
  std::error_code error;
  if (!backend.folder.empty()) std::filesystem::create_directories(backend.folder, error);
  if (error) {
    Log::Warning("no screenshot: cannot make the folder " + backend.folder.string() + ": " + error.message());
    return std::nullopt;
  }
  const std::filesystem::path path = FreePath(backend.folder.empty() ? std::filesystem::path(".") : backend.folder, fileName);
  std::filesystem::path partial = path;
  // The suffix keeps the temporary file in the target folder, so the rename does not cross file
  // systems.
  partial += ".part";
  try {
    backend.writer(partial.string());
    std::filesystem::rename(partial, path);
  } catch (const std::exception& failure) {
    // The error_code overload keeps a failed removal from throwing out of this handler.
    std::filesystem::remove(partial, error);
    Log::Warning(std::string("no screenshot: ") + failure.what());
    return std::nullopt;
  }
  if (Trace::Enabled()) Trace::Emit("screenshot", {{"path", path.string()}});
  return path;
}

}  // namespace vials
