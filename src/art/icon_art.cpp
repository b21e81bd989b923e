// The application icon: three of the game's own tubes on a rounded tile, the one on the right
// lifted with its top ball over it, as a player sees a move begin.

#include <algorithm>
#include <vector>

#include "art/art.h"
#include "art/art_paint.h"

namespace vials::art {

namespace {

struct Tube {
  double x;                   // centre, in tile widths
  double lift;                // in tile widths
  std::vector<Color> balls;   // bottom first
};

void DrawTile(cairo_t* cr, double w, double h) {
  // The desktop's icon grid leaves a small margin round a square tile.
  const double margin = w * 0.04;
  const double side = w - 2 * margin;
  RoundedRect(cr, margin, margin, side, h - 2 * margin, side * 0.22);
  const Pattern ground(cairo_pattern_create_linear(0, margin, 0, h - margin));
  AddStop(ground, 0.0, Hex(0x5B6EE1));
  AddStop(ground, 0.55, Hex(0x3A3FA8));
  AddStop(ground, 1.0, Hex(0x24246B));
  cairo_set_source(cr, ground);
  cairo_fill_preserve(cr);
  // A soft light from the top left, as on the game's backgrounds.
  const Pattern glow(cairo_pattern_create_radial(w * 0.3, h * 0.2, 0, w * 0.3, h * 0.2, w * 0.75));
  AddStop(glow, 0.0, Color::White(), 0.28);
  AddStop(glow, 1.0, Color::White(), 0.0);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
}

}  // namespace

void RegisterIconArt(SpriteLibrary& library) {
  const SpriteRef glass = library.Get(GLASS);
  const SpriteRef glassBack = library.Get(GLASS_BACK);
  const SpriteRef ball = library.Get(BALL);
  library.Add(Sprite::Vector(APP_ICON, 512, 512, [glass, glassBack, ball](cairo_t* cr, double w, double h,
                                                                          const Color&) {
    DrawTile(cr, w, h);
    const Color red = Hex(0xE63946), teal = Hex(0x2A9D8F), gold = Hex(0xE9C46A);
    const Tube tubes[] = {{0.27, 0.0, {teal, red, teal}}, {0.5, 0.0, {red, red, red}}, {0.73, -0.10, {teal, gold}}};
    // Tubes as tall as three balls and a rim; thick enough to read at 16 pixels.
    const double tubeWidth = w * 0.2;
    const double ballSize = tubeWidth * GLASS_INNER_WIDTH * 0.92;
    const double tubeHeight = ballSize * 3 + tubeWidth * 0.42;
    const double bottom = h * 0.84;
    for (const Tube& tube : tubes) {
      const double left = w * tube.x - tubeWidth * 0.5;
      const double top = bottom - tubeHeight + h * tube.lift;
      cairo_save(cr);
      cairo_translate(cr, left, top);
      glassBack->Render(cr, tubeWidth, tubeHeight, Color::White());
      cairo_restore(cr);
      for (std::size_t i = 0; i < tube.balls.size(); ++i) {
        // The lifted tube's top ball has left it and hangs over its rim.
        const bool leaving = tube.lift < 0 && i + 1 == tube.balls.size();
        const double ballTop = leaving ? top - ballSize * 1.05
                                       : top + tubeHeight - tubeWidth * 0.06 - ballSize * static_cast<double>(i + 1);
        cairo_save(cr);
        cairo_translate(cr, w * tube.x - ballSize * 0.5, ballTop);
        ball->Render(cr, ballSize, ballSize, tube.balls[i]);
        cairo_restore(cr);
      }
      cairo_save(cr);
      cairo_translate(cr, left, top);
      glass->Render(cr, tubeWidth, tubeHeight, Color::White());
      cairo_restore(cr);
    }
  }));
}

}  // namespace vials::art
