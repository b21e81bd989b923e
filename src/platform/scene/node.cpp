/*
 * Holds the tree links and the placement arithmetic of nodes and UI rectangles. Sibling lists keep
 * destroyed nodes until they are freed, so positions are counted over live nodes. World values are
 * built by recursion through the parents and nothing is cached, so a change higher up shows at the
 * next read. For a node with a rectangle, local x and y come from RectNode, which in turn asks the
 * parent's rectangle for its size.
 */
#include "platform/scene/node.h"

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {

// [SECTION] NodeRange

int NodeRange::Count() const {
  return static_cast<int>(std::count_if(m_nodes->begin(), m_nodes->end(), [](const Node* n) { return !n->IsDestroyed(); }));
}

// Counts live nodes from the front, so each lookup is linear. With a destroyed node followed by A
// and B, At(1) skips the first, counts A as 0 and returns B.
Node& NodeRange::At(int index) const {
  if (index >= 0) {
    int live = 0;
    for (Node* node : *m_nodes) {
      if (node->IsDestroyed()) continue;
      if (live++ == index) return *node;
    }
  }
  throw IndexOutOfRange();
}

// [SECTION] hierarchy

Node::Node(SceneObject& object) : m_object(object) {}

Node::~Node() = default;

const std::shared_ptr<LifeToken>& Node::Life() const { return m_object.Life(); }

// The list is chosen by the current m_parent, so Unlink has to run before m_parent changes and the
// insertion after it.
std::vector<Node*>& Node::Siblings() const {
  return m_parent != nullptr ? m_parent->m_children : m_object.GetScene().m_roots;
}

// Leaves m_parent as it is; callers put the node back into a list right away.
void Node::Unlink() {
  std::vector<Node*>& siblings = Siblings();
  auto found = std::find(siblings.begin(), siblings.end(), this);
  if (found != siblings.end()) siblings.erase(found);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (m_destroyed || parent == m_parent) return;
  // All checks come before the first change, so a refused move leaves the tree as it was.
  // IsChildOf counts the node itself, which also rules out making it its own parent.
  if (parent != nullptr) {
    if (&parent->m_object.GetScene() != &m_object.GetScene()) throw ArgumentError("The parent belongs to another scene.", "parent");
    if (parent->m_destroyed) throw ArgumentError("The parent is destroyed.", "parent");
    if (parent->IsChildOf(*this)) throw ArgumentError("A node cannot be moved below itself.", "parent");
  }
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  // Read while the old parent is still linked; after the move the same calls would answer for the
  // new one.
  if (worldPositionStays) {
    position = WorldPosition();
    rotation = WorldRotation();
    scale = LossyScale();
  }
  Unlink();
  m_parent = parent;
  Siblings().push_back(this);
  if (worldPositionStays) {
    Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
    // World scale 2 under a parent of scale 4 gives a local 0.5. An axis on which the parent has
    // scale 0 cannot be divided, so it takes the world scale unchanged.
    auto divide = [](float a, float b) { return b != 0.0F ? a / b : a; };
    m_localScale = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
    SetWorldPositionAndRotation(position, rotation);
  }
  // Activity depends on the parents, so it is worked out again once the node is linked and placed.
  m_object.GetScene().UpdateActivity(m_object);
}

// Destroyed siblings still in the list do not count.
int Node::SiblingIndex() const {
  int index = 0;
  for (const Node* sibling : Siblings()) {
    if (sibling == this) return index;
    if (!sibling->m_destroyed) ++index;
  }
  return index;
}

// The index refers to the list without this node: moving A to 1 in A, B, C leaves B, C, and
// inserting before C gives B, A, C. Negative values go to the front, values past the end to the
// back.
void Node::SetSiblingIndex(int index) {
  if (m_destroyed) return;
  std::vector<Node*>& siblings = Siblings();
  Unlink();
  // insert before the index-th live sibling, or last
  auto position = siblings.begin();
  int live = 0;
  for (; position != siblings.end(); ++position) {
    if ((*position)->m_destroyed) continue;
    if (live == index) break;
    ++live;
  }
  siblings.insert(index < 0 ? siblings.begin() : position, this);
}

void Node::SetAsLastSibling() {
  if (m_destroyed) return;
  Unlink();
  Siblings().push_back(this);
}

// Takes the first live child of each name and does not backtrack: if two children are called
// "Panel" and only the second has a "Button", "Panel/Button" finds none. An empty path gives this
// node, and a trailing slash is ignored.
Node* Node::Find(std::string_view path) const {
  const Node* node = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Node* next = nullptr;
    for (const Node* child : node->Children()) {
      if (child->m_object.Name() == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(node);
}

bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* node = this; node != nullptr; node = node->m_parent) {
    if (node == &ancestor) return true;
  }
  return false;
}

// [SECTION] placement

Vector3 Node::LocalPosition() const {
  if (m_rect) {
    const Vector2 xy = m_rect->PivotInParent();
    return {xy.x, xy.y, m_localPosition.z};
  }
  return m_localPosition;
}

void Node::SetLocalPosition(const Vector3& position) {
  if (m_rect) {
    // keep the anchors: the anchored position absorbs the move
    const Vector2 offset = m_rect->PivotInParent() - m_rect->AnchoredPosition();
    m_rect->SetAnchoredPosition(position.XY() - offset);
    m_localPosition.z = position.z;
    return;
  }
  m_localPosition = position;
}

// Multiplying on the right applies the turn in the node's own axes; on the left it would turn
// about the parent's.
void Node::Rotate(const Vector3& eulerDegrees) { SetLocalRotation(m_localRotation * Quaternion::Euler(eulerDegrees)); }

Vector3 Node::WorldPosition() const { return m_parent != nullptr ? m_parent->TransformPoint(LocalPosition()) : LocalPosition(); }

void Node::SetWorldPosition(const Vector3& position) {
  SetLocalPosition(m_parent != nullptr ? m_parent->InverseTransformPoint(position) : position);
}

Quaternion Node::WorldRotation() const {
  return m_parent != nullptr ? m_parent->WorldRotation() * m_localRotation : m_localRotation;
}

// Solves parent * local = rotation for the local part, hence the inverse on the left.
void Node::SetWorldRotation(const Quaternion& rotation) {
  SetLocalRotation(m_parent != nullptr ? Quaternion::Inverse(m_parent->WorldRotation()) * rotation : rotation);
}

void Node::SetWorldPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetWorldRotation(rotation);
  SetWorldPosition(position);
}

Vector3 Node::LossyScale() const {
  return m_parent != nullptr ? Vector3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

Vector3 Node::TransformPoint(const Vector3& local) const { return LocalToWorldMatrix().MultiplyPoint(local); }

Vector3 Node::InverseTransformPoint(const Vector3& world) const { return WorldToLocalMatrix().MultiplyPoint(world); }

Matrix4x4 Node::LocalMatrix() const { return Matrix4x4::TRS(LocalPosition(), m_localRotation, m_localScale); }

Matrix4x4 Node::LocalToWorldMatrix() const {
  return m_parent != nullptr ? m_parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

RectNode& Node::MakeRect() {
  if (!m_rect) {
    // Saved before the rectangle exists; the call below must come after it, so that x and y go
    // into the anchored position. Repeated calls return the same rectangle unchanged.
    const Vector3 position = m_localPosition;
    m_rect = std::make_unique<RectNode>(*this);
    SetLocalPosition(position);  // the rectangle starts where the node stood
  }
  return *m_rect;
}

// [SECTION] RectNode

Rect RectNode::ParentRect() const {
  const Node* parent = m_node.Parent();
  if (parent != nullptr && parent->AsRect() != nullptr) return parent->AsRect()->LocalRect();
  return {};
}

// In a parent 200 wide, anchors 0 and 1 with a size delta of -20 give 180. With equal anchors the
// span is 0 and the delta alone is the size. The result is not clamped and can be negative.
Vector2 RectNode::Size() const {
  const Rect parent = ParentRect();
  const Vector2 span = Vector2::Scale(m_anchorMax - m_anchorMin, parent.Size());
  return span + m_sizeDelta;
}

Rect RectNode::LocalRect() const {
  // A width of 100 with pivot 0.5 starts at x = -50, with pivot 0 at x = 0.
  const Vector2 size = Size();
  return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectNode::PivotInParent() const {
  const Rect parent = ParentRect();
  const Vector2 anchorMin = parent.Min() + Vector2::Scale(m_anchorMin, parent.Size());
  const Vector2 anchorMax = parent.Min() + Vector2::Scale(m_anchorMax, parent.Size());
  // For a parent from -100 to 100, anchors 0.25 and 0.75 lie at -50 and 50. Pivot 0 takes -50 as
  // the reference, and an anchored x of 10 puts the pivot at -40.
  const Vector2 reference = anchorMin + Vector2::Scale(anchorMax - anchorMin, m_pivot);
  return reference + m_anchoredPosition;
}

void RectNode::WorldCorners(Vector3 (&corners)[4]) const {
  const Rect rect = LocalRect();
  // Computed once for the four corners, since each call walks all the parents.
  const Matrix4x4 toWorld = m_node.LocalToWorldMatrix();
  corners[0] = toWorld.MultiplyPoint({rect.x, rect.y, 0.0F});
  corners[1] = toWorld.MultiplyPoint({rect.x, rect.y + rect.height, 0.0F});
  corners[2] = toWorld.MultiplyPoint({rect.x + rect.width, rect.y + rect.height, 0.0F});
  corners[3] = toWorld.MultiplyPoint({rect.x + rect.width, rect.y, 0.0F});
}

}  // namespace vials
