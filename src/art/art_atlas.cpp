#include "art/art_atlas.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/art.h"
#include "platform/render/image_file.h"
#include "platform/render/painter.h"
#include "platform/render/sprite_cache.h"

namespace vials {

namespace {

constexpr int PAGE_SIZE = 2048;
constexpr int PADDING = 2;  // between pictures, so a scaled blit never reaches its neighbour

// The scales a picture is shown at in a 1080 × 1920 picture and one half as large; the page
// scales the nearest. Full-screen pictures come only at their own size: they are most of the
// page's weight.
std::vector<double> ScalesFor(double side) {
  if (side > 1200) return {1.0};
  return {0.5, 1.0};
}

// How the page shows a picture in a box of another shape than it was painted at. The art sizes
// its corners, rims and edges by the picture's shorter side and lets its middle run:
//   slice  - the insets (top, right, bottom, left; shares of the shorter side) the page keeps
//            at the shorter side's scale, stretching only the middles between them;
//   aspect - a round thing, drawn in its own shape in the middle of the box;
//   stretch - stretched whole: it is the same all along the way it is stretched;
//   cover  - a full-screen picture (a background, a decoration): in its own shape, as large as
//            the box needs, its overflow cut off (the round things in it stay round);
//   shapes - when given, the shapes (frame pixels of a 1080 x 1920 picture) the game shows it
//            at, painted as they are in place of its own: slicing would stretch what the art
//            spaces by the longer side (a panel's scallops across its width, a card's picture).
struct Fitting {
  std::array<double, 4> slice{};
  bool sliced = false;
  const char* fit = nullptr;
  std::vector<std::array<int, 2>> shapes;
};

Fitting FittingOf(const std::string& name) {
  using Shapes = std::vector<std::array<int, 2>>;
  auto slice = [](double top, double right, double bottom, double left, Shapes shapes = {}) {
    return Fitting{{top, right, bottom, left}, true, nullptr, std::move(shapes)};
  };
  // The themes' panels at the dialogs' shapes: a tall one (the settings), a square one (the
  // questions) and a wide one (the cheat panel). Sliced from the tall one, the taller dialogs
  // (the backgrounds) keep its header band and scallops as painted.
  const auto& panels = art::PanelNames();
  if (std::find(panels.begin(), panels.end(), name) != panels.end()) {
    return slice(0.30, 0.14, 0.14, 0.14, {{860, 1250}, {840, 820}, {920, 500}});
  }
  if (name == art::PANEL) return slice(0.30, 0.16, 0.16, 0.16);
  if (name == art::BUTTON_WIDE) return slice(0.0, 0.52, 0.0, 0.52);
  if (name == art::HINT_BUBBLE) return slice(0.32, 0.32, 0.32, 0.32);
  if (name == art::SELECTION_FRAME) return slice(0.30, 0.30, 0.30, 0.30);
  // Its rim at the top and its round bottom; the walls run straight between them.
  if (name == art::GLASS || name == art::GLASS_BACK) return slice(0.20, 0.0, 0.45, 0.0);
  if (name.rfind("card_", 0) == 0) return {{}, false, nullptr, {{240, 400}}};
  for (const char* round : {art::PARTICLE, art::SPARKLE, art::BALL, art::BUTTON_ROUND, art::STAR, "soft_disc"}) {
    if (name == round) return {{}, false, "aspect", {}};
  }
  if (name.rfind("background_", 0) == 0 || name.rfind("decor_", 0) == 0) return {{}, false, "cover", {}};
  // Shaded across their width only, and the plain white of the widgets.
  if (name == art::LIQUID || name == "ui_white") return {{}, false, "stretch", {}};
  return {};
}

nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return nlohmann::json::parse(in);
}

std::vector<Color> PaletteColors(const std::filesystem::path& assets) {
  std::vector<Color> colors;
  const nlohmann::json palette = ReadJson(assets / "palette.json");
  for (const auto& entry : palette.at("colors")) {
    const std::string hex = entry.at("hex").get<std::string>();
    const auto rgb = static_cast<std::uint32_t>(std::stoul(hex.substr(1), nullptr, 16));
    colors.push_back({((rgb >> 16) & 0xFF) / 255.0F, ((rgb >> 8) & 0xFF) / 255.0F, (rgb & 0xFF) / 255.0F, 1.0F});
  }
  return colors;
}

std::string Hex(const Color& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(PackRgb(c)));
  return text;
}

struct Picture {
  std::string sprite;
  std::string color;  // empty: the white picture
  CairoSurface surface;
  int page = 0, x = 0, y = 0;
};

// Shelves, tallest pictures first.
int Pack(std::vector<Picture>& pictures) {
  std::vector<Picture*> order;
  for (auto& p : pictures) order.push_back(&p);
  std::sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) {
    return a->surface.Height() != b->surface.Height() ? a->surface.Height() > b->surface.Height() : a->sprite < b->sprite;
  });
  int page = 0, x = 0, y = 0, shelf = 0;
  for (Picture* p : order) {
    const int w = p->surface.Width() + PADDING, h = p->surface.Height() + PADDING;
    if (x + w > PAGE_SIZE) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    if (y + h > PAGE_SIZE) {
      ++page;
      x = y = shelf = 0;
    }
    p->page = page;
    p->x = x;
    p->y = y;
    x += w;
    shelf = std::max(shelf, h);
  }
  return pictures.empty() ? 0 : page + 1;
}

}  // namespace

AtlasReport WriteArtAtlas(const std::filesystem::path& folder, const std::filesystem::path& assets) {
  SpriteLibrary library;
  RegisterArt(library);
  std::vector<SpriteRef> sprites;
  for (const std::string& name : library.Names()) sprites.push_back(library.Get(name));
  // The painter's own and the widgets' own pictures, and the backgrounds collection's cards.
  const Painter painter;
  sprites.push_back(painter.SoftDisc());
  sprites.push_back(Sprite::Vector("ui_white", 8, 8, [](cairo_t* cr, double w, double h, const Color&) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  }));
  const nlohmann::json themes = ReadJson(assets / "themes" / "themes.json");
  for (const auto& name : themes.at("themes")) {
    const nlohmann::json theme = ReadJson(assets / "themes" / (name.get<std::string>() + ".json"));
    auto named = [&](const char* key) {
      const auto found = theme.find(key);
      return found != theme.end() && found->is_string() ? library.Find(found->get<std::string>()) : SpriteRef();
    };
    const SpriteRef background = named("background");
    const SpriteRef decoration = named("image");
    if (background) sprites.push_back(art::MakeThemeThumbnail("card_" + name.get<std::string>(), background, decoration));
  }
  const std::vector<Color> palette = PaletteColors(assets);

  std::vector<Picture> pictures;
  nlohmann::ordered_json manifest;
  for (const SpriteRef& sprite : sprites) {
    nlohmann::ordered_json& entry = manifest["sprites"][sprite->Name()];
    entry["natural"] = {sprite->NaturalWidth(), sprite->NaturalHeight()};
    entry["tint"] = sprite->TintMode() == SpriteTint::Drawn ? "drawn" : "multiply";
    const Fitting fitting = FittingOf(sprite->Name());
    if (fitting.sliced) entry["slice"] = fitting.slice;
    if (fitting.fit != nullptr) entry["fit"] = fitting.fit;
    std::vector<std::array<double, 2>> shapes = {{sprite->NaturalWidth(), sprite->NaturalHeight()}};
    if (!fitting.shapes.empty()) shapes.clear();
    for (const auto& [w, h] : fitting.shapes) shapes.push_back({static_cast<double>(w), static_cast<double>(h)});
    for (const auto& [naturalWidth, naturalHeight] : shapes) {
      for (double scale : ScalesFor(std::max(naturalWidth, naturalHeight))) {
        const int w = std::max(1, static_cast<int>(std::lround(naturalWidth * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(naturalHeight * scale)));
        pictures.push_back({sprite->Name(), "", SpriteCache::Rasterize(*sprite, w, h, Color::White())});
        if (sprite->TintMode() != SpriteTint::Drawn) continue;
        for (const Color& color : palette) {
          pictures.push_back({sprite->Name(), Hex(color), SpriteCache::Rasterize(*sprite, w, h, color)});
        }
      }
    }
  }
  const int pageCount = Pack(pictures);

  std::filesystem::create_directories(folder);
  std::vector<CairoSurface> pages;
  std::vector<cairo_t*> contexts;
  for (int i = 0; i < pageCount; ++i) {
    int height = 0;  // the last page only as tall as it is filled
    for (const Picture& p : pictures) {
      if (p.page == i) height = std::max(height, p.y + p.surface.Height() + PADDING);
    }
    pages.push_back(CairoSurface::CreateImage(PAGE_SIZE, height));
    contexts.push_back(cairo_create(pages.back().Get()));
    manifest["pages"].push_back("atlas-" + std::to_string(i) + ".png");
  }
  // Pictures in the order they were made: shape by shape, smaller scales first, as the page
  // picks them.
  for (const Picture& p : pictures) {
    cairo_set_source_surface(contexts[static_cast<std::size_t>(p.page)], p.surface.Get(), p.x, p.y);
    cairo_paint(contexts[static_cast<std::size_t>(p.page)]);
    nlohmann::ordered_json image = {{"page", p.page}, {"x", p.x}, {"y", p.y}, {"w", p.surface.Width()},
                                    {"h", p.surface.Height()}};
    nlohmann::ordered_json& entry = manifest["sprites"][p.sprite];
    if (p.color.empty()) {
      entry["images"].push_back(image);
    } else {
      entry["colors"][p.color].push_back(image);
    }
  }
  for (int i = 0; i < pageCount; ++i) {
    cairo_destroy(contexts[static_cast<std::size_t>(i)]);
    WritePngFile(pages[static_cast<std::size_t>(i)].Get(), (folder / ("atlas-" + std::to_string(i) + ".png")).string());
  }
  std::ofstream out(folder / "atlas.json");
  out << manifest.dump() << '\n';
  if (!out) throw std::runtime_error("cannot write " + (folder / "atlas.json").string());
  return {static_cast<int>(sprites.size()), static_cast<int>(pictures.size()), pageCount};
}

}  // namespace vials
