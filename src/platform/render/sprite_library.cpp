/*
 * Keeps sprite handles in a map ordered by name, which is what sorts the result of Names. Map
 * entries stay in place, so returned references survive later additions.
 */
#include "platform/render/sprite_library.h"

#include "platform/base/errors.h"

namespace vials {

const SpriteRef& SpriteLibrary::Add(SpriteRef sprite) {
  if (!sprite) throw ArgumentNullError("sprite");
  // Copied before the move below, which may empty the handle while the error message still needs
  // the name.
  const std::string name = sprite->Name();
  auto [it, added] = m_sprites.emplace(name, std::move(sprite));
  if (!added) throw ArgumentError("a sprite named '" + name + "' is already registered", "sprite");
  return it->second;
}

const SpriteRef& SpriteLibrary::AddPngFile(const std::string& name, const std::string& path) {
  // A failed read throws before Add runs, so nothing is registered.
  return Add(Sprite::FromPngFile(name, path));
}

SpriteRef SpriteLibrary::Find(const std::string& name) const {
  auto it = m_sprites.find(name);
  return it != m_sprites.end() ? it->second : nullptr;
}

const SpriteRef& SpriteLibrary::Get(const std::string& name) const {
  auto it = m_sprites.find(name);
  if (it == m_sprites.end()) throw ArgumentError("no sprite named '" + name + "'", "name");
  return it->second;
}

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(m_sprites.size());
  for (const auto& entry : m_sprites) names.push_back(entry.first);
  return names;
}

}  // namespace vials
