#pragma once
// Sprites by name: the one place where a program's pictures are registered and looked up.

#include <map>
#include <string>
#include <vector>

#include "platform/render/sprite.h"

namespace vials {

class SpriteLibrary {
 public:
  // Registers `sprite` under its name; a second sprite of the same name is an argument error.
  const SpriteRef& Add(SpriteRef sprite);
  // Reads a PNG file and registers it (ImageFileError names the file when it fails).
  const SpriteRef& AddPngFile(const std::string& name, const std::string& path);

  bool Has(const std::string& name) const { return m_sprites.count(name) != 0; }
  // None when nothing is registered under `name`.
  SpriteRef Find(const std::string& name) const;
  // Throws ArgumentError naming the sprite when nothing is registered under `name`.
  const SpriteRef& Get(const std::string& name) const;
  // Every name, sorted.
  std::vector<std::string> Names() const;
  std::size_t Size() const { return m_sprites.size(); }

 private:
  std::map<std::string, SpriteRef> m_sprites;
};

}  // namespace vials
