#pragma once
// What the fuzz targets share: a quiet process on the source tree's assets, the input as text,
// a scratch folder for readers that take files, and the shape of a loader target.
//
// A target is one file, <name>.cpp, built as fuzz_<name>; its seeds are corpus/<name>/ and an
// optional <name>.dict names the words its text is made of.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "art/art.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/render/sprite_library.h"
#include "platform/services/resources.h"

namespace vials::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own (workers run side by side), removed when the process ends.
inline const std::filesystem::path& ScratchFolder() {
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vials-fuzz-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

// Writes `text` to ScratchFolder()/name, making the folders on the way; returns the path.
inline std::filesystem::path WriteScratch(const std::string& name, std::string_view text) {
  const std::filesystem::path path = ScratchFolder() / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  return path;
}

// Once per process: the logs go nowhere (every bad input would print its line), resources come
// from the source tree's assets, and the random numbers repeat from input to input.
inline void Setup() {
  static const bool done = [] {
    Log::SetSink([](LogLevel, const std::string&) {});
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    return true;
  }();
  (void)done;
  Random::Seed(1);
}

// The game's own pictures, registered once, for the readers that name them.
inline const SpriteLibrary& GameSprites() {
  static const SpriteLibrary sprites = [] {
    SpriteLibrary library;
    RegisterArt(library);
    return library;
  }();
  return sprites;
}

// A loader target: `load` gets the input as text, and `Rejection` is how the loader refuses
// text it cannot use. Any other exception escapes and the fuzzer reports it as a crash.
template <class Rejection, class Load>
int RunLoader(const std::uint8_t* data, std::size_t size, Load load) {
  Setup();
  try {
    load(Text(data, size));
  } catch (const Rejection&) {
  }
  return 0;
}

}  // namespace vials::fuzz
