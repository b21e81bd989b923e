#pragma once
// Node: where a scene object is — its parent, its ordered children (the sibling order, which is
// also the drawing order among equals) and its placement relative to the parent. Every scene
// object has exactly one. RectNode: the extra placement of a UI object, a rectangle laid out in
// its parent's rectangle.
//
// World values are computed from the parents on each read (hierarchies are shallow); setting a
// world value stores the equivalent local one. A node without a parent is a root of its scene.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/ref.h"

namespace vials {

class SceneObject;
class RectNode;
class Node;

// The live nodes of a child list (or of the scene's roots). It walks the list by index, so a
// loop may destroy, add or move nodes as it goes: destroyed nodes are skipped, added ones are
// reached, and nothing dangles.
class NodeRange {
 public:
  struct End {};
  class Iterator {
   public:
    Iterator(const std::vector<Node*>* nodes, std::size_t index) : m_nodes(nodes), m_index(index) { SkipDestroyed(); }
    Node* operator*() const { return (*m_nodes)[m_index]; }
    Iterator& operator++() {
      ++m_index;
      SkipDestroyed();
      return *this;
    }
    bool operator==(End) const { return m_index >= m_nodes->size(); }

   private:
    void SkipDestroyed();
    const std::vector<Node*>* m_nodes;
    std::size_t m_index;
  };

  explicit NodeRange(const std::vector<Node*>& nodes) : m_nodes(&nodes) {}
  Iterator begin() const { return Iterator(m_nodes, 0); }
  End end() const { return {}; }
  int Count() const;
  bool Empty() const { return Count() == 0; }
  // The index-th live node; an index outside is an index-out-of-range error.
  Node& At(int index) const;

 private:
  const std::vector<Node*>* m_nodes;
};

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  SceneObject& Object() const { return m_object; }

  // hierarchy
  Node* Parent() const { return m_parent; }
  // Moves this node under `parent` (none: a root), as its last child. With
  // `worldPositionStays` the world position, rotation and (approximately) scale are kept;
  // otherwise the local values are. A parent below this node, a destroyed parent or one of
  // another scene is an argument error.
  void SetParent(Node* parent, bool worldPositionStays = true);
  int ChildCount() const { return Children().Count(); }
  Node& Child(int index) const { return Children().At(index); }
  NodeRange Children() const { return NodeRange(m_children); }
  // Place among the parent's children (or the scene's roots), 0 first.
  int SiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the list
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // The descendant at a path of child names ("Panel/Button"), or none.
  Node* Find(std::string_view path) const;
  // True when `ancestor` is this node or one above it.
  bool IsChildOf(const Node& ancestor) const;

  // placement relative to the parent
  Vector3 LocalPosition() const;
  void SetLocalPosition(const Vector3& position);
  const Quaternion& LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(const Quaternion& rotation) { m_localRotation = rotation.Normalized(); }
  Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { m_localRotation = Quaternion::Euler(degrees); }
  const Vector3& LocalScale() const { return m_localScale; }
  void SetLocalScale(const Vector3& scale) { m_localScale = scale; }
  // Turns the node about its own axes by Euler angles (degrees).
  void Rotate(const Vector3& eulerDegrees);

  // placement in the world
  Vector3 WorldPosition() const;
  void SetWorldPosition(const Vector3& position);
  Quaternion WorldRotation() const;
  void SetWorldRotation(const Quaternion& rotation);
  Vector3 WorldEulerAngles() const { return WorldRotation().EulerAngles(); }
  void SetWorldEulerAngles(const Vector3& degrees) { SetWorldRotation(Quaternion::Euler(degrees)); }
  void SetWorldPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  // The product of the local scales up to the root (exact without rotated non-uniform scales).
  Vector3 LossyScale() const;

  // transforms
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Matrix4x4 LocalMatrix() const;
  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().InverseAffine(); }

  bool IsDestroyed() const { return m_destroyed; }

  // UI: the rectangle extension, or none for a plain node.
  RectNode* AsRect() const { return m_rect.get(); }
  RectNode& MakeRect();

  // Shared with the scene object, so a Ref<Node> reads none once the object is destroyed.
  const std::shared_ptr<LifeToken>& Life() const;

 private:
  friend class SceneObject;
  friend class Scene;
  friend class RectNode;
  friend class NodeRange;
  explicit Node(SceneObject& object);

  std::vector<Node*>& Siblings() const;
  void Unlink();  // out of the parent's (or the roots') list

  SceneObject& m_object;
  Node* m_parent = nullptr;
  std::vector<Node*> m_children;  // in sibling order; destroyed ones stay until freed
  bool m_destroyed = false;       // mirrors the object's flag, for the walks
  Vector3 m_localPosition;        // only z counts for a rectangle: its anchored position holds x, y
  Quaternion m_localRotation;
  Vector3 m_localScale = Vector3::One();
  std::unique_ptr<RectNode> m_rect;
};

// The rectangle of a UI object. Its anchors are fractions of the parent's rectangle; the
// rectangle's size is the anchors' span plus the size delta, and its pivot (a fraction of its
// own size) stands at the anchors' reference point plus the anchored position. Under a parent
// without a rectangle, the parent rectangle is an empty one at the parent's origin, so the size is
// the size delta and the anchored position is the local position.
class RectNode {
 public:
  explicit RectNode(Node& node) : m_node(node) {}

  Node& GetNode() const { return m_node; }

  const Vector2& AnchorMin() const { return m_anchorMin; }
  void SetAnchorMin(const Vector2& anchor) { m_anchorMin = anchor; }
  const Vector2& AnchorMax() const { return m_anchorMax; }
  void SetAnchorMax(const Vector2& anchor) { m_anchorMax = anchor; }
  const Vector2& Pivot() const { return m_pivot; }
  void SetPivot(const Vector2& pivot) { m_pivot = pivot; }
  const Vector2& AnchoredPosition() const { return m_anchoredPosition; }
  void SetAnchoredPosition(const Vector2& position) { m_anchoredPosition = position; }
  const Vector2& SizeDelta() const { return m_sizeDelta; }
  void SetSizeDelta(const Vector2& size) { m_sizeDelta = size; }

  // The rectangle in the node's own space: the pivot at the origin.
  Rect LocalRect() const;
  Vector2 Size() const;
  // The pivot's position in the parent's space (the node's local x and y).
  Vector2 PivotInParent() const;
  // Corners in world space: bottom left, top left, top right, bottom right.
  void WorldCorners(Vector3 (&corners)[4]) const;

 private:
  Rect ParentRect() const;

  Node& m_node;
  Vector2 m_anchorMin{0.5F, 0.5F};
  Vector2 m_anchorMax{0.5F, 0.5F};
  Vector2 m_pivot{0.5F, 0.5F};
  Vector2 m_anchoredPosition;
  Vector2 m_sizeDelta{100.0F, 100.0F};
};

}  // namespace vials

namespace vials {
inline void NodeRange::Iterator::SkipDestroyed() {
  while (m_index < m_nodes->size() && (*m_nodes)[m_index]->IsDestroyed()) ++m_index;
}
}  // namespace vials
