#include "platform/render/screen_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

// What the system said of the last call that failed, in its words.
std::string Reason() { return std::error_code(errno, std::generic_category()).message(); }

// The highest number a name is given before a capture gives up.
constexpr int MAX_NUMBER = 100'000;

// `fileName` in `folder` with its number: the plain name for 1, "-n" before the extension after.
std::filesystem::path Numbered(const std::filesystem::path& folder, const std::string& fileName, int n) {
  if (n < 2) return folder / fileName;
  const std::filesystem::path name(fileName);
  return folder / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
}

// An empty file in `folder` that only this call made, for the picture to be written into.
std::optional<std::filesystem::path> CreateAside(const std::filesystem::path& folder, const std::string& fileName,
                                                 std::string& problem) {
  // Other copies of the game may write into the folder at the same moment under the same name:
  // the process and a counter make the name this writer's, and O_EXCL proves it.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < MAX_NUMBER; ++attempt) {
    std::filesystem::path partial =
        folder / (fileName + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".part");
    const int file = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file >= 0) {
      ::close(file);
      return partial;
    }
    if (errno != EEXIST) {
      problem = "cannot write " + partial.string() + ": " + Reason();
      return std::nullopt;
    }
  }
  problem = "cannot write into " + folder.string() + ": no free name for a file aside";
  return std::nullopt;
}

// Gives the picture written aside the first free name; none, with `problem` set, when it cannot.
std::optional<std::filesystem::path> Publish(const std::filesystem::path& partial, const std::filesystem::path& folder,
                                             const std::string& fileName, std::string& problem) {
  // link(2) gives the picture its name only while nobody holds it, in one step: whoever watches
  // the folder never sees half a file, and no other copy's picture is ever replaced. Where the
  // file system has no hard links, the name is first claimed with O_EXCL, then the whole
  // picture renamed over that claim, which is nobody else's.
  bool linking = true;
  for (int n = 1; n <= MAX_NUMBER; ++n) {
    const std::filesystem::path path = Numbered(folder, fileName, n);
    if (linking) {
      if (::link(partial.c_str(), path.c_str()) == 0) return path;
      if (errno == EEXIST) continue;
      if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK &&
          errno != EXDEV) {
        problem = "cannot save " + path.string() + ": " + Reason();
        return std::nullopt;
      }
      linking = false;
    }
    const int claim = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (claim < 0) {
      if (errno == EEXIST) continue;
      problem = "cannot save " + path.string() + ": " + Reason();
      return std::nullopt;
    }
    ::close(claim);
    if (::rename(partial.c_str(), path.c_str()) == 0) return path;
    problem = "cannot save " + path.string() + ": " + Reason();
    ::unlink(path.c_str());
    return std::nullopt;
  }
  problem = "cannot save " + (folder / fileName).string() + ": every number up to " + std::to_string(MAX_NUMBER) +
            " is taken";
  return std::nullopt;
}

}  // namespace

void ScreenCapture::Install(Writer writer, std::filesystem::path folder) {
  TheBackend() = {std::move(writer), std::move(folder)};
}

bool ScreenCapture::Installed() { return static_cast<bool>(TheBackend().writer); }

const std::filesystem::path& ScreenCapture::Folder() { return TheBackend().folder; }

std::optional<std::filesystem::path> ScreenCapture::CaptureScreenshot(const std::string& fileName) {
  const Backend& backend = TheBackend();
  if (!backend.writer) {
    Log::Warning("no screenshot: this run has no screen to capture");
    return std::nullopt;
  }
  // The game names the file; where it goes is the backend's to say.
  if (fileName.empty() || std::filesystem::path(fileName).filename() != fileName || fileName == "." || fileName == "..") {
    Log::Warning("no screenshot: \"" + fileName + "\" is not a plain file name");
    return std::nullopt;
  }
  std::error_code error;
  if (!backend.folder.empty()) std::filesystem::create_directories(backend.folder, error);
  if (error) {
    Log::Warning("no screenshot: cannot make the folder " + backend.folder.string() + ": " + error.message());
    return std::nullopt;
  }
  const std::filesystem::path folder = backend.folder.empty() ? std::filesystem::path(".") : backend.folder;
  std::string problem;
  const std::optional<std::filesystem::path> partial = CreateAside(folder, fileName, problem);
  if (!partial) {
    Log::Warning("no screenshot: " + problem);
    return std::nullopt;
  }
  std::optional<std::filesystem::path> path;
  try {
    backend.writer(partial->string());
    path = Publish(*partial, folder, fileName, problem);
  } catch (const std::exception& failure) {
    problem = failure.what();
  }
  std::filesystem::remove(*partial, error);
  if (!path) {
    Log::Warning("no screenshot: " + problem);
    return std::nullopt;
  }
  if (Trace::Enabled()) Trace::Emit("screenshot", {{"path", path->string()}});
  return path;
}

}  // namespace vials
