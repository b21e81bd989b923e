// The painter on Cairo. In order: helpers; frame (Paint, PaintChanges and their passes); turned
// groups (formed, then drawn upright into a scratch picture); bounds; sprites; lines; particles;
// text. The blending of turned pictures onto the frame and its rounded mask are in
// turned_compositor.cpp.

#include "platform/render/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <numeric>

#include "platform/render/turned_compositor.h"

#include <pixman.h>

namespace vials {

namespace {

// [SECTION] helpers


cairo_matrix_t ToCairo(const Affine& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

// Where a cached picture of width × height pixels goes, for the transform `m` of its pixels to
// the frame's. A picture shown upright at its own size (within a pixel: its size was rounded to
// whole pixels) is snapped to whole pixels, to be copied as it is: no resampling blur, pixman's
// fastest path, and the same pixels whatever part of it a pass paints.
PicturePlacement PlacePicture(const Affine& m, int width, int height) {
  const bool upright = std::abs(m.xy) < 1e-9 && std::abs(m.yx) < 1e-9 && m.xx > 0 && m.yy > 0;
  const bool oneToOne = upright && std::abs(m.xx - 1.0) * width <= 1.0 && std::abs(m.yy - 1.0) * height <= 1.0;
  if (!oneToOne) return {m, width, height, false};
  // Round the centre, so a picture a fraction of a pixel too small or large stays centred.
  const double cx = m.x0 + m.xx * width * 0.5;
  const double cy = m.y0 + m.yy * height * 0.5;
  return {Affine::Translation(std::round(cx - width * 0.5), std::round(cy - height * 0.5)), width, height, true};
}

// Sets the placed picture as the source.
void SetPictureSource(cairo_t* cr, const PicturePlacement& place, cairo_surface_t* surface) {
  const cairo_matrix_t matrix = ToCairo(place.matrix);
  cairo_set_matrix(cr, &matrix);
  cairo_set_source_surface(cr, surface, 0, 0);
  if (place.snapped) {
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    return;
  }
  // Bilinear is right for rotation and small scaling; a picture squeezed to less than half
  // its size needs the averaging filter to stay smooth.
  const double shrink = std::min(place.matrix.ScaleX(), place.matrix.ScaleY());
  cairo_pattern_set_filter(cairo_get_source(cr), shrink < 0.5 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
}

// Paints the source; a plain paint when opaque, which takes pixman's faster path.
void PaintWithAlpha(cairo_t* cr, double alpha) {
  if (alpha >= 1.0) {
    cairo_paint(cr);
  } else {
    cairo_paint_with_alpha(cr, alpha);
  }
}

// A size from a geometric ladder at or above `pixels`, so that sizes that keep changing share
// a few rasterisations. `steps` rungs per doubling.
int BucketSize(double pixels, int steps) {
  if (!(pixels > 4.0)) return 4;
  const double rung = std::ceil(std::log2(pixels) * steps - 1e-9);
  return static_cast<int>(std::ceil(std::exp2(rung / steps) - 1e-9));
}

int PixelSize(double pixels) {
  if (!(pixels >= 1.0)) return 1;
  return static_cast<int>(std::min(std::lround(pixels), static_cast<long>(SpriteCache::MAX_PIXEL_SIZE)));
}

// Slack around a drawing's bounds, in pixels: filtering and anti-aliasing bleed up to a pixel
// past the exact edge, and a picture snapped to the grid moves by up to half of one.
constexpr double BOUNDS_SLACK = 2.0;

// Particles up to this many pixels across are rasterised at their own whole-pixel size.
constexpr double SMALL_PARTICLE = 48.0;

bool SameClip(const std::optional<ClipRect>& a, const std::optional<ClipRect>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  const Affine& m = a->transform;
  const Affine& n = b->transform;
  return m.xx == n.xx && m.yx == n.yx && m.xy == n.xy && m.yy == n.yy && m.x0 == n.x0 && m.y0 == n.y0 &&
         a->width == b->width && a->height == b->height && a->bottomCornerRadius == b->bottomCornerRadius;
}

bool ClipDrawable(const ClipRect& clip) {
  return clip.transform.IsDrawable() && clip.width > 0.0 && clip.height > 0.0 && std::isfinite(clip.width) &&
         std::isfinite(clip.height);
}

// The clip outline in the clip's local space (its transform already set). A corner radius given
// in pixels becomes an ellipse in local units, which the transform turns back into a circle.
void ClipPath(cairo_t* cr, const ClipRect& clip) {
  const double hw = clip.width * 0.5;
  const double hh = clip.height * 0.5;
  if (!(clip.bottomCornerRadius > 0.0)) {
    cairo_rectangle(cr, -hw, -hh, clip.width, clip.height);
    return;
  }
  const double rx = std::min(clip.bottomCornerRadius / clip.transform.ScaleX(), hw);
  const double ry = std::min(clip.bottomCornerRadius / clip.transform.ScaleY(), clip.height);
  cairo_move_to(cr, -hw, hh);
  cairo_line_to(cr, -hw, -hh + ry);
  for (int corner = 0; corner < 2; ++corner) {
    // Left corner centred at (-hw + rx, -hh + ry) sweeping from 180° to 270°, then the right one.
    const double cx = corner == 0 ? -hw + rx : hw - rx;
    const double start = corner == 0 ? std::numbers::pi : 1.5 * std::numbers::pi;
    cairo_save(cr);
    cairo_translate(cr, cx, -hh + ry);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, start, start + 0.5 * std::numbers::pi);
    cairo_restore(cr);
  }
  cairo_line_to(cr, hw, hh);
  cairo_close_path(cr);
}

SpriteRef MakeSoftDisc() {
  return Sprite::Vector("soft_disc", 64, 64, [](cairo_t* cr, double w, double h, const Color&) {
    const double r = std::min(w, h) * 0.5;
    cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.5, h * 0.5, 0.0, w * 0.5, h * 0.5, r);
    // A smooth shoulder rather than a linear cone: reads as a round spark, not a dot.
    const double stops[][2] = {{0.0, 1.0}, {0.35, 0.85}, {0.65, 0.4}, {0.85, 0.12}, {1.0, 0.0}};
    for (const auto& stop : stops) cairo_pattern_add_color_stop_rgba(glow, stop[0], 1, 1, 1, stop[1]);
    cairo_set_source(cr, glow);
    cairo_arc(cr, w * 0.5, h * 0.5, r, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  });
}

// The rectangle a sprite's picture fills in its local space: left, bottom, width, height.
struct LocalRect {
  double left, bottom, w, h;
};

std::optional<LocalRect> SpriteRect(const SpriteDraw& draw) {
  if (!draw.sprite || !draw.transform.IsDrawable() || !(draw.color.a > 0.0F)) return std::nullopt;
  if (!(draw.width > 0.0) || !(draw.height > 0.0) || !std::isfinite(draw.width) || !std::isfinite(draw.height)) {
    return std::nullopt;
  }
  LocalRect r{-draw.pivot.x * draw.width, -draw.pivot.y * draw.height, draw.width, draw.height};
  if (draw.preserveAspect) {
    const double aspect = draw.sprite->Aspect();
    if (r.w / r.h > aspect) {
      r.w = r.h * aspect;
    } else {
      r.h = r.w / aspect;
    }
    r.left += (draw.width - r.w) * 0.5;
    r.bottom += (draw.height - r.h) * 0.5;
  }
  return r;
}

// Transforms within this share of their scale of one turn count as turned alike (world
// matrices are floats): over a picture 1000 pixels across the error stays a hundredth of a pixel.
constexpr double TURN_TOLERANCE = 1e-5;
// Pixels around a turned group's scratch picture: snapping and anti-aliasing bleed, and the
// turned picture's filter reads one pixel past what it shows.
constexpr double SCRATCH_MARGIN = 2.0;
// A larger scratch picture is not worth its memory: the group's members are drawn one by one.
constexpr long long MAX_SCRATCH_PIXELS = 1LL << 22;

// The turn (radians, frame pixels) of a command that may join a turned group: a sprite turned
// neither upright nor mirrored, with a drawable clip if it has one.
std::optional<double> TurnOf(const DrawCommand& command) {
  const auto* draw = std::get_if<SpriteDraw>(&command.shape);
  if (draw == nullptr || !draw->sprite || !draw->transform.IsDrawable()) return std::nullopt;
  const Affine& t = draw->transform;
  if (!(t.Determinant() < 0.0)) return std::nullopt;  // local y up lands y down unless mirrored
  if (std::abs(t.xy) < 1e-9 && std::abs(t.yx) < 1e-9) return std::nullopt;
  if (command.clip && !ClipDrawable(*command.clip)) return std::nullopt;
  return std::atan2(t.yx, t.xx);
}

// `t` turned back by `back`, when that leaves a plain upright scaling (the tolerance's
// leftovers dropped): the same turn as the group's.
std::optional<Affine> Unturned(const Affine& back, const Affine& t) {
  Affine u = back * t;
  const double tolerance = TURN_TOLERANCE * (std::abs(u.xx) + std::abs(u.yy));
  if (!(u.xx > 0.0) || !(u.yy < 0.0) || !(std::abs(u.xy) <= tolerance) || !(std::abs(u.yx) <= tolerance)) {
    return std::nullopt;
  }
  u.xy = 0.0;
  u.yx = 0.0;
  return u;
}

}  // namespace

// [SECTION] frame

Painter::Painter(std::size_t spriteCacheBytes, std::size_t textCacheBytes)
    : m_sprites(spriteCacheBytes), m_text(textCacheBytes), m_softDisc(MakeSoftDisc()) {}

void Painter::Paint(FrameSurface& frame, std::span<const DrawCommand> commands, const Color& background) {
  Paint(frame.Surface(), commands, background);
}

void Painter::Paint(cairo_surface_t* target, std::span<const DrawCommand> commands, const Color& background) {
  PaintFrame(target, commands, background, false);
}

std::span<const PixelRect> Painter::PaintChanges(FrameSurface& frame, std::span<const DrawCommand> commands,
                                                 const Color& background) {
  return PaintChanges(frame.Surface(), commands, background);
}

std::span<const PixelRect> Painter::PaintChanges(cairo_surface_t* target, std::span<const DrawCommand> commands,
                                                 const Color& background) {
  PaintFrame(target, commands, background, true);
  return m_damage;
}

bool Painter::OnFrame(const Affine& transform, double x, double y, double w, double h) const {
  const auto [left, top, right, bottom] = Extent(transform, x, y, w, h);
  // A pixel of slack for anti-aliased edges.
  return right > -1.0 && bottom > -1.0 && left < m_frameWidth + 1.0 && top < m_frameHeight + 1.0;
}

namespace {

// Lists longer apart than this are not worth matching: the frame is painted whole.
constexpr std::size_t MAX_EDITS = 160;
// Damage above this share of the frame is painted as one pass over the whole frame.
constexpr double WHOLE_FRAME_SHARE = 0.6;
// Rounds of growing passes around whole drawings before giving up and painting everything.
constexpr int ENCLOSE_ROUNDS = 8;

bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

void Painter::PaintFrame(cairo_surface_t* target, std::span<const DrawCommand> commands, const Color& background,
                         bool changesOnly) {
  m_frameWidth = cairo_image_surface_get_width(target);
  m_frameHeight = cairo_image_surface_get_height(target);
  const PixelRect frame{0, 0, m_frameWidth, m_frameHeight};

  SortDrawOrder(commands, m_order);
  m_drawn.resize(m_order.size());
  for (std::size_t i = 0; i < m_order.size(); ++i) m_drawn[i] = &commands[m_order[i]];
  m_bounds.assign(m_drawn.size(), Reach{});
  FormGroups();
  bool whole = !changesOnly || !m_retained || target != m_target || m_frameWidth != m_targetWidth ||
               m_frameHeight != m_targetHeight || !Same(background, m_background);
  if (!whole) whole = !MatchInOrder(m_lastDrawn, m_drawn, MAX_EDITS, m_twins);
  if (!whole) {
    m_region.Clear();
    m_kept.assign(m_lastDrawn.size(), false);
    for (std::size_t i = 0; i < m_drawn.size(); ++i) {
      if (m_twins[i] != NONE) {
        m_bounds[i] = m_lastBounds[m_twins[i]];
        m_kept[m_twins[i]] = true;
      } else {
        m_bounds[i] = Bounds(*m_drawn[i]);
        m_region.Add(m_bounds[i].rect);
      }
    }
    for (std::size_t i = 0; i < m_lastDrawn.size(); ++i) {
      if (!m_kept[i]) m_region.Add(m_lastBounds[i].rect);
    }
    // A group paints its members' pixels together: unless the same drawings form it as before,
    // all of it changes, where it was and where it is.
    m_lastGroupKept.assign(m_lastGroups.size(), false);
    for (TurnedGroup& group : m_groups) {
      if (const std::size_t before = GroupBefore(group); before != NONE) {
        group.rect = m_lastGroups[before].rect;  // its members kept their shared reach too
        m_lastGroupKept[before] = true;
        continue;
      }
      for (std::size_t k = group.first; k < group.first + group.count; ++k) {
        if (m_twins[k] != NONE) m_bounds[k] = Bounds(*m_drawn[k]);  // not a group's reach of before
      }
      SpanGroup(group);
      m_region.Add(group.rect);
    }
    for (std::size_t g = 0; g < m_lastGroups.size(); ++g) {
      if (!m_lastGroupKept[g]) m_region.Add(m_lastGroups[g].rect);
    }
    for (std::size_t i = 0; i < m_drawn.size(); ++i) {
      if (m_groupOf[i] == NONE && m_twins[i] != NONE && m_lastGroupOf[m_twins[i]] != NONE) m_bounds[i] = Bounds(*m_drawn[i]);
    }
    m_region.Merge();
    bool grown = true;
    for (int round = 0; round < ENCLOSE_ROUNDS && grown; ++round) {
      grown = false;
      for (std::size_t i = 0; i < m_drawn.size(); ++i) {
        if (m_bounds[i].whole) grown = m_region.Enclose(m_bounds[i].rect) || grown;
      }
    }
    whole = grown || static_cast<double>(m_region.Area()) > WHOLE_FRAME_SHARE * static_cast<double>(frame.Area());
  } else if (changesOnly) {
    for (std::size_t i = 0; i < m_drawn.size(); ++i) m_bounds[i] = Bounds(*m_drawn[i]);
    for (TurnedGroup& group : m_groups) SpanGroup(group);
  }

  m_damage.clear();
  if (whole) {
    m_damage.push_back(frame);
  } else {
    m_damage.assign(m_region.Rects().begin(), m_region.Rects().end());
  }
  if (!m_damage.empty()) {
    cairo_t* cr = cairo_create(target);
    if (whole) {
      PaintPass(cr, background, nullptr);
    } else {
      for (const PixelRect& area : m_damage) {
        cairo_save(cr);
        cairo_rectangle(cr, area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
        cairo_clip(cr);
        PaintPass(cr, background, &area);
        cairo_restore(cr);
      }
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
  }

  if (!changesOnly) {
    // Only a frame painted through PaintChanges is remembered (with its bounds).
    m_retained = false;
    return;
  }
  // What the target holds now. Assigning element by element reuses the copies' storage.
  m_last.resize(m_drawn.size());
  for (std::size_t i = 0; i < m_drawn.size(); ++i) m_last[i] = *m_drawn[i];
  m_lastDrawn.resize(m_last.size());
  for (std::size_t i = 0; i < m_last.size(); ++i) m_lastDrawn[i] = &m_last[i];
  m_lastBounds = m_bounds;
  m_lastGroupOf = m_groupOf;
  m_lastGroups = m_groups;
  m_retained = true;
  m_target = target;
  m_targetWidth = m_frameWidth;
  m_targetHeight = m_frameHeight;
  m_background = background;
}

void Painter::PaintPass(cairo_t* cr, const Color& background, const PixelRect* area) {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

  const PixelRect passArea = area != nullptr ? *area : PixelRect{0, 0, m_frameWidth, m_frameHeight};
  // Neighbouring commands under one mask (the layers of one tube) share one clip.
  std::optional<ClipRect> active;
  for (std::size_t i = 0; i < m_drawn.size(); ++i) {
    if (area != nullptr && !m_bounds[i].rect.Intersects(*area)) continue;
    const std::size_t group = m_groupOf[i];
    if (group != NONE && m_groups[group].first != i) continue;  // drawn with the group's first
    const DrawCommand& command = *m_drawn[i];
    if (!SameClip(active, command.clip)) {
      if (active) cairo_restore(cr);
      active.reset();
      if (command.clip) {
        if (!ClipDrawable(*command.clip)) continue;  // a mask squashed flat shows nothing
        cairo_save(cr);
        const cairo_matrix_t matrix = ToCairo(command.clip->transform);
        cairo_set_matrix(cr, &matrix);
        ClipPath(cr, *command.clip);
        cairo_identity_matrix(cr);
        cairo_clip(cr);
        active = command.clip;
      }
    }
    if (group != NONE) {
      DrawGroup(cr, m_groups[group], passArea);
      continue;
    }
    // A turned picture under no mask: blended straight onto the frame; a path's copied there.
    if (!command.clip && TurnOf(command) && DrawTurned(cr, command, passArea)) continue;
    if (const auto* path = std::get_if<PathDraw>(&command.shape); path != nullptr && !command.clip) {
      DrawPath(cr, *path, passArea);
      continue;
    }
    cairo_save(cr);
    std::visit([&](const auto& shape) { Draw(cr, shape); }, command.shape);
    cairo_restore(cr);
  }
  if (active) cairo_restore(cr);
}

// [SECTION] turned groups

void Painter::FormGroups() {
  m_groupOf.assign(m_drawn.size(), NONE);
  m_groups.clear();
  auto turnedAlike = [&](std::size_t i, const Affine& back) {
    return TurnOf(*m_drawn[i]) && Unturned(back, std::get<SpriteDraw>(m_drawn[i]->shape).transform);
  };
  for (std::size_t i = 0; i < m_drawn.size();) {
    std::size_t end = i + 1;
    if (const std::optional<double> angle = TurnOf(*m_drawn[i])) {
      const Affine back = Affine::Rotation(-*angle);
      if (turnedAlike(i, back)) {
        while (end < m_drawn.size() && SameClip(m_drawn[i]->clip, m_drawn[end]->clip) && turnedAlike(end, back)) ++end;
      }
    }
    if (end - i >= 2) {
      std::fill(m_groupOf.begin() + static_cast<std::ptrdiff_t>(i), m_groupOf.begin() + static_cast<std::ptrdiff_t>(end),
                m_groups.size());
      m_groups.push_back({i, end - i, {}});
    }
    i = end;
  }
}

void Painter::SpanGroup(TurnedGroup& group) {
  group.rect = {};
  for (std::size_t k = group.first; k < group.first + group.count; ++k) group.rect = group.rect.Union(m_bounds[k].rect);
  for (std::size_t k = group.first; k < group.first + group.count; ++k) m_bounds[k] = {group.rect, true};
}

std::size_t Painter::GroupBefore(const TurnedGroup& group) const {
  const std::size_t first = m_twins[group.first];
  if (first == NONE || m_lastGroupOf[first] == NONE) return NONE;
  const std::size_t before = m_lastGroupOf[first];
  if (m_lastGroups[before].count != group.count) return NONE;
  // Twins keep their order, so the same count of twins in one group is all of it.
  for (std::size_t k = group.first; k < group.first + group.count; ++k) {
    if (m_twins[k] == NONE || m_lastGroupOf[m_twins[k]] != before) return NONE;
  }
  return before;
}

void Painter::DrawGroup(cairo_t* cr, const TurnedGroup& group, const PixelRect& area) {
  const std::span<const DrawCommand* const> members(m_drawn.data() + group.first, group.count);
  auto sprite = [](const DrawCommand* command) -> const SpriteDraw& { return std::get<SpriteDraw>(command->shape); };
  auto oneByOne = [&] {
    for (const DrawCommand* member : members) {
      cairo_save(cr);
      Draw(cr, sprite(member));
      cairo_restore(cr);
    }
  };
  const std::optional<Pixels> target = PixelsOf(cairo_get_target(cr));
  if (!target) return oneByOne();
  const double angle = std::atan2(sprite(members[0]).transform.yx, sprite(members[0]).transform.xx);
  const Affine back = Affine::Rotation(-angle);

  // The upright box the members fill, cut to the frame and the clip; and where on the frame
  // the group may paint, the reach its damage reckons with.
  constexpr double INF = std::numeric_limits<double>::infinity();
  std::array<double, 4> box{INF, INF, -INF, -INF};
  PixelRect reach;
  for (const DrawCommand* member : members) {
    const std::optional<LocalRect> rect = SpriteRect(sprite(member));
    if (!rect) continue;
    const auto [left, top, right, bottom] =
        Extent(*Unturned(back, sprite(member).transform), rect->left, rect->bottom, rect->w, rect->h);
    box = {std::min(box[0], left), std::min(box[1], top), std::max(box[2], right), std::max(box[3], bottom)};
    reach = reach.Union(Bounds(*member).rect);
  }
  reach = reach.Intersection(area);
  auto cut = [&box](const std::array<double, 4>& limit) {
    box = {std::max(box[0], limit[0] - SCRATCH_MARGIN), std::max(box[1], limit[1] - SCRATCH_MARGIN),
           std::min(box[2], limit[2] + SCRATCH_MARGIN), std::min(box[3], limit[3] + SCRATCH_MARGIN)};
  };
  cut(Extent(back, 0, 0, m_frameWidth, m_frameHeight));
  const std::optional<ClipRect>& clip = members[0]->clip;
  if (clip) cut(Extent(back * clip->transform, -clip->width * 0.5, -clip->height * 0.5, clip->width, clip->height));
  if (!(box[0] < box[2] && box[1] < box[3]) || reach.Empty()) return;  // nothing on the frame
  const double x0 = std::floor(box[0] - SCRATCH_MARGIN);
  const double y0 = std::floor(box[1] - SCRATCH_MARGIN);
  const double width = std::ceil(box[2] + SCRATCH_MARGIN) - x0;
  const double height = std::ceil(box[3] + SCRATCH_MARGIN) - y0;
  if (width > SpriteCache::MAX_PIXEL_SIZE || height > SpriteCache::MAX_PIXEL_SIZE ||
      width * height > static_cast<double>(MAX_SCRATCH_PIXELS)) {
    return oneByOne();
  }
  const Pixels scratch{nullptr, static_cast<int>(width), static_cast<int>(height), static_cast<int>(width)};
  m_scratch.assign(static_cast<std::size_t>(scratch.width) * static_cast<std::size_t>(scratch.height), 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_scratch.data()),
                                                                 CAIRO_FORMAT_ARGB32, scratch.width, scratch.height,
                                                                 scratch.stride * 4);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return oneByOne();
  }

  // Culling and snapping reckon with the surface being drawn on: the scratch picture for now.
  const int frameWidth = m_frameWidth;
  const int frameHeight = m_frameHeight;
  m_frameWidth = scratch.width;
  m_frameHeight = scratch.height;
  cairo_t* upright = cairo_create(surface);
  const Affine toScratch = Affine::Translation(-x0, -y0);
  for (const DrawCommand* member : members) {
    SpriteDraw draw = sprite(member);
    draw.transform = toScratch * *Unturned(back, draw.transform);
    cairo_save(upright);
    Draw(upright, draw);
    cairo_restore(upright);
  }
  // The mask is reckoned pixel by pixel on the frame; one it cannot reckon is laid into the
  // upright picture, once for the whole group.
  const std::optional<RoundedMask> mask = clip ? MaskOf(*clip) : std::nullopt;
  if (clip && !mask) {
    const cairo_matrix_t matrix = ToCairo(toScratch * back * clip->transform);
    cairo_set_matrix(upright, &matrix);
    ClipPath(upright, *clip);
    cairo_identity_matrix(upright);
    cairo_set_operator(upright, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_rgba(upright, 0, 0, 0, 1);
    cairo_fill(upright);
  }
  cairo_destroy(upright);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  m_frameWidth = frameWidth;
  m_frameHeight = frameHeight;

  const Pixels picture{m_scratch.data(), scratch.width, scratch.height, scratch.stride};
  BlendTurned(*target, reach, picture, Affine::Rotation(angle) * Affine::Translation(x0, y0), 1.0,
              mask ? &*mask : nullptr);
  cairo_surface_mark_dirty_rectangle(cairo_get_target(cr), reach.x0, reach.y0, reach.x1 - reach.x0, reach.y1 - reach.y0);
}

bool Painter::DrawTurned(cairo_t* cr, const DrawCommand& command, const PixelRect& area) {
  const auto& draw = std::get<SpriteDraw>(command.shape);
  const std::optional<PicturePlacement> place = PlaceSprite(draw);
  if (!place) return true;
  // A picture shrunk to less than half needs the averaging filter: Cairo's.
  if (std::min(place->matrix.ScaleX(), place->matrix.ScaleY()) < 0.5) return false;
  const std::optional<Pixels> target = PixelsOf(cairo_get_target(cr));
  if (!target) return false;
  const CairoSurface surface = m_sprites.Get(*draw.sprite, place->rw, place->rh, draw.color);
  const std::optional<Pixels> picture = PixelsOf(surface.Get());
  if (!surface.Ok() || !picture) return false;
  const PixelRect reach = Bounds(command).rect.Intersection(area);
  if (reach.Empty()) return true;
  BlendTurned(*target, reach, *picture, place->matrix, draw.color.a, nullptr);
  cairo_surface_mark_dirty_rectangle(cairo_get_target(cr), reach.x0, reach.y0, reach.x1 - reach.x0, reach.y1 - reach.y0);
  return true;
}

// [SECTION] bounds

Painter::Reach Painter::Bounds(const DrawCommand& command) {
  const PixelRect frame{0, 0, m_frameWidth, m_frameHeight};
  Reach reach = std::visit([&](const auto& shape) { return ShapeBounds(shape); }, command.shape);
  if (command.clip) {
    const ClipRect& clip = *command.clip;
    if (!ClipDrawable(clip)) return {};
    reach.rect = reach.rect.Intersection(
        QuadBounds(clip.transform, -clip.width * 0.5, -clip.height * 0.5, clip.width, clip.height, BOUNDS_SLACK));
    reach.whole = true;  // the mask is a path
  }
  reach.rect = reach.rect.Intersection(frame);
  return reach;
}

namespace {
Painter::Reach PictureReach(const PicturePlacement& place) {
  return {QuadBounds(place.matrix, 0, 0, place.rw, place.rh, BOUNDS_SLACK), !place.snapped};
}
}  // namespace

Painter::Reach Painter::ShapeBounds(const SpriteDraw& draw) {
  const std::optional<PicturePlacement> place = PlaceSprite(draw);
  return place ? PictureReach(*place) : Reach{};
}

Painter::Reach Painter::ShapeBounds(const LineDraw& line) {
  if (!line.transform.IsDrawable() || !(line.width > 0.0) || !std::isfinite(line.width)) return {};
  if (line.from.x == line.to.x && line.from.y == line.to.y && !line.roundCaps) return {};
  // Half the width on every side of both ends holds the stroke and either cap.
  const double half = line.width * 0.5;
  const double left = std::min(line.from.x, line.to.x) - half;
  const double bottom = std::min(line.from.y, line.to.y) - half;
  return {QuadBounds(line.transform, left, bottom, std::abs(line.to.x - line.from.x) + line.width,
                     std::abs(line.to.y - line.from.y) + line.width, BOUNDS_SLACK),
          true};
}

Painter::Reach Painter::ShapeBounds(const ParticlesDraw& draw) {
  if (!draw.transform.IsDrawable() || draw.particles.empty()) return {};
  const Sprite& sprite = draw.sprite ? *draw.sprite : *m_softDisc;
  Reach reach;
  for (const Particle& particle : draw.particles) {
    if (const std::optional<PicturePlacement> place = PlaceParticle(draw, sprite, particle)) {
      const Reach one = PictureReach(*place);
      reach.rect = reach.rect.Union(one.rect);
      reach.whole = reach.whole || one.whole;
    }
  }
  return reach;
}

Painter::Reach Painter::ShapeBounds(const TextDraw& draw) {
  const std::optional<TextPlacement> place = PlaceText(draw);
  return place ? PictureReach(place->place) : Reach{};
}

Painter::Reach Painter::ShapeBounds(const PathDraw& path) {
  const std::optional<PixelRect> rect = PathBounds(path, BOUNDS_SLACK);
  // Copied from its picture whole pixel for whole pixel, any pass paints its part the same; one
  // moving or too large for a picture is filled in place, anti-aliased along the pass.
  PixelRect cut;
  return rect ? Reach{*rect, path.moving || !KeyPath(path, m_pathKey, cut)} : Reach{};
}

// [SECTION] sprites

std::optional<PicturePlacement> Painter::PlaceSprite(const SpriteDraw& draw) const {
  const std::optional<LocalRect> rect = SpriteRect(draw);
  if (!rect) return std::nullopt;
  const auto [left, bottom, w, h] = *rect;
  const Affine& t = draw.transform;
  // Off the frame: not worth a rasterisation (a dialog parked off screen, a far scroll).
  if (!OnFrame(t, left, bottom, w, h)) return std::nullopt;
  if (!draw.sizeAnimated && std::abs(t.xy) < 1e-9 && std::abs(t.yx) < 1e-9 && t.xx > 0 && t.yy < 0) {
    // Upright and not mirrored: round the picture's edges (not its size) to the pixel grid, so
    // sprites that abut in local space (stacked liquid layers) abut on screen without a seam.
    const Point2 topLeft = t.Apply({left, bottom + h});
    const Point2 bottomRight = t.Apply({left + w, bottom});
    const double x0 = std::round(topLeft.x);
    const double y0 = std::round(topLeft.y);
    const int rw = std::max(1, static_cast<int>(std::round(bottomRight.x) - x0));
    const int rh = std::max(1, static_cast<int>(std::round(bottomRight.y) - y0));
    if (rw <= SpriteCache::MAX_PIXEL_SIZE && rh <= SpriteCache::MAX_PIXEL_SIZE) {
      return PicturePlacement{Affine::Translation(x0, y0), rw, rh, true};
    }
  }
  const double pw = w * t.ScaleX();
  const double ph = h * t.ScaleY();
  const int rw = draw.sizeAnimated ? std::min(BucketSize(pw, 8), SpriteCache::MAX_PIXEL_SIZE) : PixelSize(pw);
  const int rh = draw.sizeAnimated ? std::min(BucketSize(ph, 8), SpriteCache::MAX_PIXEL_SIZE) : PixelSize(ph);
  // Picture row 0 is the rectangle's top edge, at local y = bottom + h.
  return PlacePicture(t * Affine::Translation(left, bottom + h) * Affine::Scaling(w / rw, -h / rh), rw, rh);
}

void Painter::Draw(cairo_t* cr, const SpriteDraw& draw) {
  const std::optional<PicturePlacement> place = PlaceSprite(draw);
  if (!place) return;
  const CairoSurface picture = m_sprites.Get(*draw.sprite, place->rw, place->rh, draw.color);
  if (!picture.Ok()) return;
  SetPictureSource(cr, *place, picture.Get());
  PaintWithAlpha(cr, draw.color.a);
}

// [SECTION] lines

void Painter::Draw(cairo_t* cr, const LineDraw& line) {
  if (!line.transform.IsDrawable() || !(line.width > 0.0) || !std::isfinite(line.width)) return;
  const bool point = line.from.x == line.to.x && line.from.y == line.to.y;
  if (point && !line.roundCaps) return;
  const cairo_matrix_t matrix = ToCairo(line.transform);
  cairo_set_matrix(cr, &matrix);
  cairo_move_to(cr, line.from.x, line.from.y);
  cairo_line_to(cr, line.to.x, line.to.y);
  cairo_set_line_width(cr, line.width);
  cairo_set_line_cap(cr, line.roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  // One segment has no joins; a round join keeps the stroke's extents to half its width
  // (a miter would have Cairo reckon with ten widths), so its damage pass stays small.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (point) {
    cairo_set_source_rgba(cr, line.fromColor.r, line.fromColor.g, line.fromColor.b, line.fromColor.a);
    cairo_stroke(cr);
    return;
  }
  cairo_pattern_t* gradient = cairo_pattern_create_linear(line.from.x, line.from.y, line.to.x, line.to.y);
  cairo_pattern_add_color_stop_rgba(gradient, 0, line.fromColor.r, line.fromColor.g, line.fromColor.b,
                                    line.fromColor.a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, line.toColor.r, line.toColor.g, line.toColor.b, line.toColor.a);
  cairo_set_source(cr, gradient);
  cairo_stroke(cr);
  cairo_pattern_destroy(gradient);
}

// [SECTION] paths

namespace {

// Fills the path in the user space the context has now, its transform on top.
void FillPath(cairo_t* cr, const PathDraw& path) {
  const cairo_matrix_t matrix = ToCairo(path.transform);
  cairo_transform(cr, &matrix);
  cairo_new_path(cr);
  cairo_move_to(cr, path.points[0].x, path.points[0].y);
  for (std::size_t i = 1; i < path.points.size(); ++i) cairo_line_to(cr, path.points[i].x, path.points[i].y);
  cairo_close_path(cr);
  if (path.stops.empty()) {
    cairo_set_source_rgba(cr, path.color.r, path.color.g, path.color.b, path.color.a);
    cairo_fill(cr);
    return;
  }
  cairo_pattern_t* gradient =
      cairo_pattern_create_linear(path.gradientFrom.x, path.gradientFrom.y, path.gradientTo.x, path.gradientTo.y);
  for (const GradientStop& stop : path.stops) {
    cairo_pattern_add_color_stop_rgba(gradient, stop.offset, stop.color.r, stop.color.g, stop.color.b, stop.color.a);
  }
  cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
}

// FNV-1a over the numbers' bits.
std::size_t HashOf(const std::vector<double>& data) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (const double value : data) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ULL;
  }
  return static_cast<std::size_t>(hash);
}

}  // namespace

bool Painter::KeyPath(const PathDraw& path, PathKey& key, PixelRect& rect) const {
  // One pixel round the outline holds its anti-aliased edge.
  const std::optional<PixelRect> bounds = PathBounds(path, 1.0);
  if (!bounds) return false;
  rect = bounds->Intersection({0, 0, m_frameWidth, m_frameHeight});
  if (rect.Empty() || rect.Area() > MAX_SCRATCH_PIXELS) return false;
  const auto x0 = static_cast<double>(rect.x0);
  const auto y0 = static_cast<double>(rect.y0);
  std::vector<double>& data = key.data;
  data.clear();
  data.insert(data.end(), {static_cast<double>(rect.x1 - rect.x0), static_cast<double>(rect.y1 - rect.y0),
                           path.color.r, path.color.g, path.color.b, path.color.a});
  auto add = [&data, x0, y0](Point2 p) { data.insert(data.end(), {p.x - x0, p.y - y0}); };
  for (const Point2& point : path.points) add(path.transform.Apply(point));
  if (!path.stops.empty()) {
    add(path.transform.Apply(path.gradientFrom));
    add(path.transform.Apply(path.gradientTo));
    for (const GradientStop& stop : path.stops) {
      data.insert(data.end(), {stop.offset, stop.color.r, stop.color.g, stop.color.b, stop.color.a});
    }
  }
  key.hash = HashOf(data);
  return true;
}

const CairoSurface* Painter::PathPicture(cairo_t* cr, const PathDraw& path, PixelRect& rect) {
  if (path.moving || !KeyPath(path, m_pathKey, rect)) {
    // Moving on, or too large for a picture: filled in place (and painted whole, see ShapeBounds).
    cairo_save(cr);
    cairo_identity_matrix(cr);
    FillPath(cr, path);
    cairo_restore(cr);
    return nullptr;
  }
  // A path that stays (a still tube's liquid) is painted once into a picture, copied from then on.
  if (const CairoSurface* kept = m_paths.Find(m_pathKey)) return kept;
  CairoSurface made = CairoSurface::CreateImage(rect.x1 - rect.x0, rect.y1 - rect.y0);
  if (!made.Ok()) return nullptr;
  cairo_t* drawing = cairo_create(made.Get());
  cairo_translate(drawing, -rect.x0, -rect.y0);
  FillPath(drawing, path);
  cairo_destroy(drawing);
  cairo_surface_flush(made.Get());
  m_paths.Store(m_pathKey, made);
  m_pathMade = made;
  return &m_pathMade;
}

void Painter::Draw(cairo_t* cr, const PathDraw& path) {
  PixelRect rect;
  const CairoSurface* picture = PathPicture(cr, path, rect);
  if (picture == nullptr) return;
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, picture->Get(), rect.x0, rect.y0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
}

void Painter::DrawPath(cairo_t* cr, const PathDraw& path, const PixelRect& area) {
  PixelRect rect;
  const CairoSurface* picture = PathPicture(cr, path, rect);
  if (picture == nullptr) return;
  const PixelRect painted = rect.Intersection(area);
  cairo_surface_t* target = cairo_get_target(cr);
  if (painted.Empty() || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
  // Straight through pixman: a whole-pixel copy needs none of Cairo's clipping and patterns.
  cairo_surface_flush(target);
  pixman_image_t* to = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target),
      reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target)), cairo_image_surface_get_stride(target));
  cairo_surface_t* source = picture->Get();
  pixman_image_t* from = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, cairo_image_surface_get_width(source), cairo_image_surface_get_height(source),
      reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(source)), cairo_image_surface_get_stride(source));
  if (to != nullptr && from != nullptr) {
    pixman_image_composite32(PIXMAN_OP_OVER, from, nullptr, to, painted.x0 - rect.x0, painted.y0 - rect.y0, 0, 0,
                             painted.x0, painted.y0, painted.x1 - painted.x0, painted.y1 - painted.y0);
  }
  if (from != nullptr) pixman_image_unref(from);
  if (to != nullptr) pixman_image_unref(to);
  cairo_surface_mark_dirty_rectangle(target, painted.x0, painted.y0, painted.x1 - painted.x0, painted.y1 - painted.y0);
}

// [SECTION] particles

std::optional<PicturePlacement> Painter::PlaceParticle(const ParticlesDraw& draw, const Sprite& sprite,
                                                        const Particle& particle) const {
  if (!(particle.color.a > 0.0F) || !(particle.size > 0.0) || !std::isfinite(particle.size)) return std::nullopt;
  if (!std::isfinite(particle.position.x) || !std::isfinite(particle.position.y) || !std::isfinite(particle.rotation)) {
    return std::nullopt;
  }
  const double aspect = sprite.Aspect();
  const double w = particle.size;
  const double h = particle.size / aspect;
  const double reach = std::max(w, h);  // covers any rotation
  if (!OnFrame(draw.transform, particle.position.x - reach * 0.5, particle.position.y - reach * 0.5, reach, reach)) {
    return std::nullopt;
  }
  // Particles grow and shrink over their life. Small ones are rasterised at their whole pixel
  // size, so they blit without resampling; larger ones share four rungs per doubling.
  const double pixels = w * std::sqrt(std::abs(draw.transform.Determinant()));
  const int rw = pixels <= SMALL_PARTICLE ? PixelSize(pixels) : std::min(BucketSize(pixels, 4), SpriteCache::MAX_PIXEL_SIZE);
  const int rh = std::max(1, std::min(static_cast<int>(std::lround(rw / aspect)), SpriteCache::MAX_PIXEL_SIZE));
  const Affine m = draw.transform * Affine::Translation(particle.position.x, particle.position.y) *
                   Affine::Rotation(particle.rotation) * Affine::Translation(-w * 0.5, h * 0.5) *
                   Affine::Scaling(w / rw, -h / rh);
  return PlacePicture(m, rw, rh);
}

void Painter::Draw(cairo_t* cr, const ParticlesDraw& draw) {
  if (!draw.transform.IsDrawable() || draw.particles.empty()) return;
  const Sprite& sprite = draw.sprite ? *draw.sprite : *m_softDisc;
  for (const Particle& particle : draw.particles) {
    const std::optional<PicturePlacement> place = PlaceParticle(draw, sprite, particle);
    if (!place) continue;
    const CairoSurface picture = m_sprites.Get(sprite, place->rw, place->rh, particle.color);
    if (!picture.Ok()) continue;
    SetPictureSource(cr, *place, picture.Get());
    PaintWithAlpha(cr, particle.color.a);
  }
}

// [SECTION] text

std::optional<Painter::TextPlacement> Painter::PlaceText(const TextDraw& draw) {
  if (draw.text.empty() || !draw.transform.IsDrawable() || !(draw.style.color.a > 0.0F)) return std::nullopt;
  if (!(draw.width >= 0.0) || !(draw.height >= 0.0)) return std::nullopt;
  const double left = -draw.pivot.x * draw.width;
  const double top = (1.0 - draw.pivot.y) * draw.height;
  // Lines may overflow the box; a margin of two em sizes keeps them from being culled.
  const double margin = 2.0 * draw.style.size + draw.style.outlineWidth + std::abs(draw.style.shadowOffset.x) +
                        std::abs(draw.style.shadowOffset.y);
  if (!OnFrame(draw.transform, left - margin, top - draw.height - margin, draw.width + 2 * margin,
               draw.height + 2 * margin)) {
    return std::nullopt;
  }
  const double scale = std::sqrt(std::abs(draw.transform.Determinant()));
  TextRenderer::Block block = m_text.Render(draw.text, draw.style, draw.width, draw.height, scale);
  if (!block.surface.Ok()) return std::nullopt;
  const Affine m = draw.transform * Affine::Translation(left, top) * Affine::Scaling(1.0 / scale, -1.0 / scale) *
                   Affine::Translation(block.x, block.y);
  const PicturePlacement place = PlacePicture(m, block.surface.Width(), block.surface.Height());
  return TextPlacement{std::move(block), place};
}

void Painter::Draw(cairo_t* cr, const TextDraw& draw) {
  const std::optional<TextPlacement> place = PlaceText(draw);
  if (!place) return;
  SetPictureSource(cr, place->place, place->block.surface.Get());
  PaintWithAlpha(cr, draw.style.color.a);
}

}  // namespace vials
