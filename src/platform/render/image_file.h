#pragma once
// PNG files in and out of Cairo image surfaces, with errors that name the file.

#include <span>
#include <stdexcept>
#include <string>

#include "platform/render/surface.h"

namespace vials {

// A PNG that cannot be read or written. The message names the file and says why.
class ImageFileError : public std::runtime_error {
 public:
  ImageFileError(const std::string& path, const std::string& message)
      : std::runtime_error(message), m_path(path) {}

  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// Reads a PNG into an ARGB32 surface. Throws ImageFileError for a missing, unreadable or
// damaged file.
CairoSurface ReadPngFile(const std::string& path);
// The same for PNG bytes already in memory; `origin` names them in the error.
CairoSurface ReadPngData(std::span<const unsigned char> data, const std::string& origin);

// Writes an image surface as PNG. Throws ImageFileError when the path cannot be written
// (missing folder, no permission, a folder in the way).
void WritePngFile(cairo_surface_t* surface, const std::string& path);

}  // namespace vials
