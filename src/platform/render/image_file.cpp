#include "platform/render/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vials {

namespace {

// Cairo's own statuses are terse ("out of memory" for a truncated file with some versions),
// so the common causes are told apart here first.
std::string ReadFailure(const std::string& path, cairo_status_t status) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return "image file '" + path + "' does not exist";
  if (std::filesystem::is_directory(path, ec)) return "image file '" + path + "' is a folder";
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
  } else {
    const int error = errno;
    return "cannot read image file '" + path + "': " + std::strerror(error);
  }
  // Readable, yet Cairo gave up: a damaged file, or one that is not a PNG at all.
  return "image file '" + path + "' is not a valid PNG image (" + cairo_status_to_string(status) + ")";
}

// A surface that reads back as ARGB32 whatever the PNG held (RGB24 and A8 included), so the
// rest of the drawing layer sees one format.
CairoSurface ToArgb(CairoSurface image) {
  if (cairo_image_surface_get_format(image.Get()) == CAIRO_FORMAT_ARGB32) return image;
  CairoSurface converted = CairoSurface::CreateImage(image.Width(), image.Height());
  cairo_t* cr = cairo_create(converted.Get());
  cairo_set_source_surface(cr, image.Get(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return converted;
}

struct MemoryReader {
  std::span<const unsigned char> data;
  std::size_t offset = 0;
};

cairo_status_t ReadFromMemory(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<MemoryReader*>(closure);
  if (reader->data.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data.data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

CairoSurface ReadPngFile(const std::string& path) {
  CairoSurface image = CairoSurface::Adopt(cairo_image_surface_create_from_png(path.c_str()));
  const cairo_status_t status = cairo_surface_status(image.Get());
  if (status != CAIRO_STATUS_SUCCESS) throw ImageFileError(path, ReadFailure(path, status));
  return ToArgb(std::move(image));
}

CairoSurface ReadPngData(std::span<const unsigned char> data, const std::string& origin) {
  MemoryReader reader{data};
  CairoSurface image = CairoSurface::Adopt(cairo_image_surface_create_from_png_stream(ReadFromMemory, &reader));
  const cairo_status_t status = cairo_surface_status(image.Get());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw ImageFileError(origin, "image '" + origin + "' is not a valid PNG image (" +
                                     cairo_status_to_string(status) + ")");
  }
  return ToArgb(std::move(image));
}

void WritePngFile(cairo_surface_t* surface, const std::string& path) {
  if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    throw ImageFileError(path, "cannot write '" + path + "': there is no image to write");
  }
  cairo_surface_flush(surface);
  // Cairo reports every failure to open as "write error"; ask the file system why first.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    const int error = errno;
    throw ImageFileError(path, "cannot write image file '" + path + "': " + std::strerror(error));
  }
  std::fclose(file);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw ImageFileError(path, "cannot write image file '" + path + "': " + cairo_status_to_string(status));
  }
}

}  // namespace vials
