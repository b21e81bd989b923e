#include "presentation/board_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/screen_rect.h"

namespace vials {

namespace {

// The least gap between two glasses of a row, as a share of a glass's width.
constexpr float MIN_GAP = 0.15F;
// Off the reference shape a row of fewer tubes stands as close as a row of this many.
constexpr int SHORT_ROW = 5;
// ... and never fewer pixels than this.
constexpr float MIN_GAP_PIXELS = 6.0F;
// Arrangements whose tubes differ in size by less than this share count as equal.
constexpr float ROW_TIE = 0.03F;
// The table's rows are kept when the tubes they show are at most this share smaller.
constexpr float TABLE_TIE = 0.10F;
// On a screen wider than tall one row is kept when its tubes are at most this share smaller.
constexpr float WIDE_ONE_ROW = 0.10F;

// Grows `bounds` (world, y up) to hold the world corners of every visible UI piece under `node`:
// the pieces beside the board when `aside`, the others when not.
void AddUiBounds(const Node& node, std::optional<Rect>& bounds, bool aside, bool within = false) {
  if (!node.Object().ActiveInHierarchy()) return;
  within = within || node.Object().GetComponent<BoardAside>() != nullptr;
  if (const RectNode* rect = node.AsRect();
      rect != nullptr && within == aside && node.Object().GetComponent<Graphic>() != nullptr) {
    Vector3 corners[4];
    rect->WorldCorners(corners);
    for (const Vector3& c : corners) {
      const Rect point{c.x, c.y, 0.0F, 0.0F};
      if (!bounds) {
        bounds = point;
      } else {
        const float left = std::min(bounds->x, c.x);
        const float bottom = std::min(bounds->y, c.y);
        const float right = std::max(bounds->x + bounds->width, c.x);
        const float top = std::max(bounds->y + bounds->height, c.y);
        bounds = Rect{left, bottom, right - left, top - bottom};
      }
    }
  }
  for (const Node* child : node.Children()) AddUiBounds(*child, bounds, aside, within);
}

}  // namespace

BoardFit::Signature BoardFit::Sign() const {
  Signature sign;
  if (const vials::Camera* camera = m_camera.Get()) {
    sign.width = camera->PixelWidth();
    sign.height = camera->PixelHeight();
  }
  if (const vials::LayoutView* layout = m_layoutView.Get()) {
    sign.targets = static_cast<int>(layout->Targets().size());
    sign.perRow = layout->ItemPerRow();
    sign.itemWidth = layout->ItemWidth();
    sign.itemHeight = layout->ItemHeight();
    sign.spaceMax = layout->HorizontalSpaceMax();
    if (const Node* root = layout->Root().Get()) sign.root = root->WorldPosition();
  }
  sign.insets = vials::SafeArea::Current();
  return sign;
}

float BoardFit::MaxScale(int frameWidth, int frameHeight) const {
  // The base view's on the reference shape; on any other, never larger against the screen's
  // height or its width than there (a wider screen than 9:16 may zoom in past the base view).
  const float byWidth = static_cast<float>(frameWidth) * 16.0F / 9.0F;
  return std::max(static_cast<float>(frameHeight), byWidth) / (2.0F * m_baseSize);
}

BoardFit::ControlBands BoardFit::PlaceControls(int frameWidth, int frameHeight) const {
  return m_placeControls ? m_placeControls(frameWidth, frameHeight) : ControlBands::TopAndBottom;
}

Rect BoardFit::BoardArea(int frameWidth, int frameHeight, Rect* open) const {
  const Rect frame = vials::SafeArea::InFrame(frameWidth, frameHeight);
  float left = frame.x;
  float right = frame.x + frame.width;
  float top = frame.y;
  float bottom = frame.y + frame.height;
  const bool sides = PlaceControls(frameWidth, frameHeight) == ControlBands::Sides;
  // Pixels a reference canvas unit spans: the controls' canvas scale, else the frame's height.
  double unit = static_cast<double>(frameHeight) / Canvas::REFERENCE_HEIGHT;
  const float middleX = frame.x + frame.width * 0.5F;
  const float middleY = frame.y + frame.height * 0.5F;
  for (const Ref<Node>& control : m_controls) {
    const Node* node = control.Get();
    if (node == nullptr || !node->Object().ActiveInHierarchy()) continue;
    const std::optional<Rect> rect = UiRectInPixels(*node, frameWidth, frameHeight);
    if (!rect) continue;
    if (const Canvas* canvas = EnclosingUiCanvas(*node)) unit = canvas->Scale().scale;
    if (sides) {
      if (rect->Center().x < middleX) {
        left = std::max(left, rect->x + rect->width);
      } else {
        right = std::min(right, rect->x);
      }
    } else if (rect->Center().y < middleY) {
      top = std::max(top, rect->y + rect->height);
    } else {
      bottom = std::min(bottom, rect->y);
    }
  }
  if (open != nullptr) {
    const auto width = static_cast<float>(frameWidth);
    const auto height = static_cast<float>(frameHeight);
    *open = sides ? Rect{left, 0.0F, std::max(0.0F, right - left), height}
                  : Rect{0.0F, top, width, std::max(0.0F, bottom - top)};
  }
  const float margin = m_margin * static_cast<float>(unit);
  left += margin;
  right -= margin;
  top += margin;
  bottom -= margin;
  if (right < left) right = left;
  if (bottom < top) bottom = top;
  return {left, top, right - left, bottom - top};
}

void BoardFit::Arrange(vials::LayoutView& layout, int count, int tablePerRow) {
  m_tablePerRow = std::max(1, tablePerRow);
  m_tableCount = count;
  if (m_tableSpan < 0.0F) m_tableSpan = layout.HorizontalSpaceMax();
  layout.SetItemPerRow(m_tablePerRow);
  layout.SetHorizontalSpaceMax(m_tableSpan);
  const vials::Camera* camera = m_camera.Get();
  if (camera == nullptr || count <= 0 || !(m_baseSize > 0.0F)) return;
  const int frameWidth = camera->PixelWidth();
  const int frameHeight = camera->PixelHeight();
  // The reference shape keeps the table's rows, as its pictures have always shown them.
  if (frameWidth <= 0 || frameHeight <= 0 || frameWidth * 16 == frameHeight * 9) return;
  const Rect area = BoardArea(frameWidth, frameHeight);
  if (!(area.width > 0.0F) || !(area.height > 0.0F)) return;

  const float cell = layout.ItemWidth();
  const float glass = std::max(cell, m_glassWidth);
  const float minPitch = glass * (1.0F + MIN_GAP);
  const float baseScale = MaxScale(frameWidth, frameHeight);
  struct Candidate {
    int perRow = 1, rows = 1;
    float pitch = 1.0F, scale = 0.0F;
  };
  auto measure = [&](int perRow, float leastPitch) {
    Candidate c;
    c.perRow = perRow;
    c.rows = (count + perRow - 1) / perRow;
    const int widest = std::min(perRow, count);
    // As far apart as the table's row of that many would stand, never wider than its own row,
    // and a short row as close as the table's row of five: a few tubes stand together.
    const int apart = std::max({perRow, m_tablePerRow, SHORT_ROW});
    const float maxPitch = std::max(leastPitch, m_tableSpan / static_cast<float>(apart));
    const float height = static_cast<float>(c.rows) * layout.ItemHeight() +
                         static_cast<float>(c.rows - 1) * layout.VerticalSpacing() + m_reachAbove + m_reachBelow;
    const float fixed = cell + 2.0F * m_reachBeside;  // the row's width beside its pitches
    const float byHeight = std::min(baseScale, area.height / height);
    float pitch = maxPitch;
    if (widest > 1) {
      const float fill = (area.width / byHeight - fixed) / static_cast<float>(widest - 1);
      pitch = std::clamp(fill, leastPitch, maxPitch);
    }
    const float width = fixed + static_cast<float>(widest - 1) * pitch;
    c.pitch = pitch;
    c.scale = std::min(byHeight, area.width / width);
    return c;
  };
  // The least gap holds on screen too: on a small screen a share of a glass may be a pixel or two.
  auto arrange = [&](int perRow) {
    Candidate c = measure(perRow, minPitch);
    for (int pass = 0; pass < 3 && c.scale > 0.0F && (c.pitch - glass) * c.scale < MIN_GAP_PIXELS; ++pass) {
      c = measure(perRow, std::max(minPitch, glass + MIN_GAP_PIXELS / c.scale) + 0.01F);
    }
    return c;
  };
  const Candidate table = arrange(m_tablePerRow);
  Candidate best = table;
  const Candidate oneRow = arrange(count);
  for (int rows = 1; rows <= count; ++rows) {
    const int perRow = (count + rows - 1) / rows;
    const Candidate c = arrange(perRow);
    // Larger tubes win; within a few hundredths, fewer rows.
    if (c.scale > best.scale * (1.0F + ROW_TIE) || (c.scale >= best.scale * (1.0F - ROW_TIE) && c.rows < best.rows)) {
      best = c;
    }
  }
  // The table's rows where they show the tubes as large; one row on a wide screen where it shows
  // them nearly as large as the best.
  if (table.scale >= best.scale * (1.0F - TABLE_TIE)) best = table;
  if (frameWidth > frameHeight && oneRow.scale >= best.scale * (1.0F - WIDE_ONE_ROW)) best = oneRow;
  layout.SetItemPerRow(best.perRow);
  layout.SetHorizontalSpaceMax(best.pitch * static_cast<float>(best.perRow));
}

std::optional<Rect> BoardFit::BoardBounds() const {
  const vials::LayoutView* layout = m_layoutView.Get();
  if (layout == nullptr) return std::nullopt;
  std::optional<Rect> bounds;
  const int count = static_cast<int>(layout->Targets().size());
  if (count > 0) {
    // The layout's block of cells: its widest row and its rows, centred on the root.
    const int perRow = std::max(1, layout->ItemPerRow());
    const int rows = (count + perRow - 1) / perRow;
    const int widest = std::min(perRow, count);
    const float w = layout->ItemWidth();
    const float h = layout->ItemHeight();
    const float spare = layout->HorizontalSpaceMax() - w * static_cast<float>(perRow);
    const float spacing = spare > 0.0F ? spare / static_cast<float>(perRow) : layout->HorizontalSpacing();
    const float rowWidth = static_cast<float>(widest) * w + static_cast<float>(widest - 1) * spacing;
    const float blockHeight = static_cast<float>(rows) * h + static_cast<float>(rows - 1) * layout->VerticalSpacing();
    const Node* root = layout->Root().Get();
    const Vector3 centre = root != nullptr ? root->LocalPosition() : Vector3{};
    const Node* space = root != nullptr ? root->Parent() : nullptr;
    const Vector3 low{centre.x - rowWidth * 0.5F - m_reachBeside, centre.y - blockHeight * 0.5F - m_reachBelow, 0};
    const Vector3 high{centre.x + rowWidth * 0.5F + m_reachBeside, centre.y + blockHeight * 0.5F + m_reachAbove, 0};
    const Vector3 a = space != nullptr ? space->TransformPoint(low) : low;
    const Vector3 b = space != nullptr ? space->TransformPoint(high) : high;
    bounds = Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  if (const Node* extras = m_extras.Get()) AddUiBounds(*extras, bounds, false);
  if (!bounds) return bounds;
  // As wide on both sides of the board's middle: a hint beside the first tube and the one that
  // follows it beside the last both find room, and the rows stay centred on the screen.
  const Node* root = layout->Root().Get();
  const float middle = root != nullptr ? root->WorldPosition().x : m_baseCentre.x;
  const float half = std::max(middle - bounds->x, bounds->x + bounds->width - middle);
  bounds->x = middle - half;
  bounds->width = 2.0F * half;
  if (const Node* extras = m_extras.Get()) AddUiBounds(*extras, bounds, true);
  return bounds;
}

float BoardFit::BlockRight() const {
  const vials::LayoutView* layout = m_layoutView.Get();
  if (layout == nullptr) return 0.0F;
  const int count = static_cast<int>(layout->Targets().size());
  const int perRow = std::max(1, layout->ItemPerRow());
  const int widest = std::max(1, std::min(perRow, count));
  const float w = layout->ItemWidth();
  const float spare = layout->HorizontalSpaceMax() - w * static_cast<float>(perRow);
  const float spacing = spare > 0.0F ? spare / static_cast<float>(perRow) : layout->HorizontalSpacing();
  const float rowWidth = static_cast<float>(widest) * w + static_cast<float>(widest - 1) * spacing;
  const Node* root = layout->Root().Get();
  const float middle = root != nullptr ? root->WorldPosition().x : 0.0F;
  return middle + rowWidth * 0.5F + m_reachBeside;
}

BoardFit::View BoardFit::Compute(int frameWidth, int frameHeight) const {
  View view;
  view.orthographicSize = m_baseSize;
  view.centre = m_baseCentre;
  view.safeArea = BoardArea(frameWidth, frameHeight, &view.open);
  const std::optional<Rect> board = BoardBounds();
  if (!board || frameWidth <= 0 || frameHeight <= 0 || !(m_baseSize > 0.0F)) return view;
  view.board = *board;
  const Rect& safe = view.safeArea;
  // Pixels a world unit spans: the base view's, or less where the board needs it.
  float k = MaxScale(frameWidth, frameHeight);
  if (board->width > 0.0F && safe.width > 0.0F) k = std::min(k, safe.width / board->width);
  if (board->height > 0.0F && safe.height > 0.0F) k = std::min(k, safe.height / board->height);
  view.orthographicSize = static_cast<float>(frameHeight) / (2.0F * k);
  // The camera's centre moves from the base centre only as far as the board needs.
  const float halfW = static_cast<float>(frameWidth) * 0.5F;
  const float halfH = static_cast<float>(frameHeight) * 0.5F;
  auto clampInto = [](float value, float low, float high) {
    return low <= high ? std::clamp(value, low, high) : (low + high) * 0.5F;
  };
  const float xLow = board->x + board->width + (halfW - (safe.x + safe.width)) / k;
  const float xHigh = board->x + (halfW - safe.x) / k;
  const float yLow = board->y + board->height - (halfH - safe.y) / k;
  const float yHigh = board->y + (safe.y + safe.height - halfH) / k;
  view.centre = {clampInto(m_baseCentre.x, xLow, xHigh), clampInto(m_baseCentre.y, yLow, yHigh)};
  return view;
}

void BoardFit::Apply(const View& view) {
  m_current = view;
  vials::Camera* camera = m_camera.Get();
  if (camera == nullptr) return;
  if (camera->OrthographicSize() != view.orthographicSize) camera->SetOrthographicSize(view.orthographicSize);
  Node& node = camera->GetNode();
  const Vector3 p = node.WorldPosition();
  if (p.x != view.centre.x || p.y != view.centre.y) node.SetWorldPosition({view.centre.x, view.centre.y, p.z});
  const float viewHeight = 2.0F * view.orthographicSize;
  const float aspect = camera->PixelHeight() > 0
                           ? static_cast<float>(camera->PixelWidth()) / static_cast<float>(camera->PixelHeight())
                           : 9.0F / 16.0F;
  const float frameWidth = static_cast<float>(camera->PixelWidth());
  const float frameHeight = static_cast<float>(camera->PixelHeight());
  const float unitsPerPixel = frameHeight > 0.0F ? viewHeight / frameHeight : 0.0F;
  // The reference shape keeps its pictures as they have always been drawn.
  const bool reference = camera->PixelWidth() * 16 == camera->PixelHeight() * 9;
  for (const Backdrop& backdrop : m_backdrops) {
    SpriteRenderer* renderer = backdrop.renderer.Get();
    if (renderer == nullptr) continue;
    Vector2 size{viewHeight * aspect * backdrop.overscan, viewHeight * backdrop.overscan};
    Vector2 middle = view.centre;
    if (backdrop.clearOfControls && !reference && view.open.width > 0.0F && view.open.height > 0.0F) {
      size = {view.open.width * unitsPerPixel, view.open.height * unitsPerPixel};
      middle.x = view.centre.x + (view.open.Center().x - frameWidth * 0.5F) * unitsPerPixel;
      middle.y = view.centre.y - (view.open.Center().y - frameHeight * 0.5F) * unitsPerPixel;
    }
    if (renderer->Size() != size) renderer->SetSize(size);
    Node& place = renderer->GetNode();
    const Vector3 at = place.WorldPosition();
    if (at.x != middle.x || at.y != middle.y) place.SetWorldPosition({middle.x, middle.y, at.z});
  }
}

void BoardFit::Refit() {
  const vials::Camera* camera = m_camera.Get();
  if (camera == nullptr) {
    m_signature = Sign();
    return;
  }
  const int width = camera->PixelWidth();
  const int height = camera->PixelHeight();
  PlaceControls(width, height);
  // A screen of another shape (a turned phone, a resized window) arranges the same tubes anew.
  const Signature before = Sign();
  vials::LayoutView* layout = m_layoutView.Get();
  if (layout != nullptr && m_tableCount >= 0 && static_cast<int>(layout->Targets().size()) == m_tableCount &&
      (before.width != m_signature.width || before.height != m_signature.height || before.insets != m_signature.insets)) {
    Arrange(*layout, m_tableCount, m_tablePerRow);
    layout->Refresh();
  }
  m_signature = Sign();
  Apply(Compute(width, height));
}

std::optional<Vector3> BoardFit::AsidePlace() const {
  const Node* extras = m_extras.Get();
  if (extras == nullptr || !extras->Object().ActiveInHierarchy()) return std::nullopt;
  for (const Node* child : extras->Children()) {
    if (child->Object().ActiveInHierarchy() && child->Object().GetComponent<BoardAside>() != nullptr) {
      return child->WorldPosition();
    }
  }
  return std::nullopt;
}

void BoardFit::LateUpdate() {
  // A piece beside the board that moved (the colour hint following a turned screen) is fitted
  // again; one that comes or goes leaves the board where it is.
  const std::optional<Vector3> aside = AsidePlace();
  const bool asideMoved = aside && m_asidePlace && *aside != *m_asidePlace;
  if (Sign() != m_signature || asideMoved) Refit();
  m_asidePlace = AsidePlace();
}

}  // namespace vials
