#include "platform/scene/scene.h"

#include <algorithm>
#include <stdexcept>

namespace vials {

namespace {
// Resets a flag however the frame ends (a hook may throw).
struct FlagScope {
  bool& flag;
  explicit FlagScope(bool& f) : flag(f) { flag = true; }
  ~FlagScope() { flag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
};

// Collects the live subtree of `object`, root first.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (Node* child : object.GetNode().Children()) CollectSubtree(child->Object(), out);
}
}  // namespace

Scene::Scene() { m_clock.MakeCurrent(); }

Scene::~Scene() {
  m_delayed.Clear();
  // Everything gets OnDisable and OnDestroy as if destroyed in a last frame. Handlers that make
  // new objects during teardown see them destroyed too, a bounded number of times.
  for (int round = 0; round < 8 && (!m_roots.empty() || !m_destroyed.empty()); ++round) {
    while (!Roots().Empty()) Destroy(Roots().At(0).Object());
    FreeDestroyed();
  }
  m_routines.StopEverything();
  m_clock.Release();
}

// [SECTION] objects

SceneObject& Scene::CreateObject(std::string name, Node* parent) {
  if (parent != nullptr) {
    if (&parent->Object().GetScene() != this) throw ArgumentError("The parent belongs to another scene.", "parent");
    if (parent->IsDestroyed()) throw ArgumentError("The parent is destroyed.", "parent");
  }
  // The constructor is private to the scene, so make_unique cannot reach it.
  std::unique_ptr<SceneObject> owned(new SceneObject(*this, ++m_lastId, std::move(name)));
  SceneObject& object = *owned;
  m_objects.push_back(std::move(owned));
  Node& node = object.GetNode();
  node.m_parent = parent;
  node.Siblings().push_back(&node);
  object.m_activeInHierarchy = parent == nullptr || parent->Object().ActiveInHierarchy();
  ++m_liveObjects;
  return object;
}

SceneObject& Scene::CreateUiObject(std::string name, Node* parent) {
  SceneObject& object = CreateObject(std::move(name), parent);
  object.GetNode().MakeRect();
  return object;
}

SceneObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Node* root : Roots()) {
    if (root->Object().Name() != rootName) continue;
    if (slash == std::string_view::npos) return &root->Object();
    if (Node* found = root->Find(path.substr(slash + 1))) return &found->Object();
  }
  return nullptr;
}

void Scene::EndBuild() {
  if (--m_buildDepth > 0) return;
  // Swapped out: an Awake that instantiates another template collects into a fresh list.
  std::vector<Component*> built;
  built.swap(m_deferredAwake);
  for (Component* component : built) {
    component->m_awakeDeferred = false;
    if (component->IsAlive()) RefreshComponent(*component);
  }
}

// [SECTION] lifecycle

void Scene::AttachComponent(SceneObject& object, std::unique_ptr<Component> owned) {
  if (object.IsDestroyed()) throw std::logic_error("A component cannot be added to a destroyed object.");
  Component& component = *owned;
  component.m_object = &object;
  object.m_components.push_back(std::move(owned));
  m_components.push_back(&component);
  m_pendingStart.push_back(&component);
  if (m_buildDepth > 0) {
    component.m_awakeDeferred = true;
    m_deferredAwake.push_back(&component);
    return;
  }
  RefreshComponent(component);
}

void Scene::RefreshComponent(Component& component) {
  SceneObject& object = *component.m_object;
  if (object.ActiveInHierarchy() && !component.m_awoken && !component.m_awakeDeferred) {
    component.m_awoken = true;
    component.Awake();
  }
  // read again: Awake may have changed the object
  const bool live = component.m_awoken && component.m_enabled && object.ActiveInHierarchy();
  if (live && !component.m_live) {
    component.m_live = true;
    component.OnEnable();
  } else if (!live && component.m_live) {
    component.m_live = false;
    component.OnDisable();
  }
  if (!object.ActiveInHierarchy()) m_routines.StopAll(component);
}

void Scene::UpdateActivity(SceneObject& object) {
  // First every flag of the subtree, then the hooks: a handler sees the whole change.
  std::vector<SceneObject*> changed;
  auto visit = [&changed](auto& self, SceneObject& current) -> void {
    const Node* parent = current.GetNode().Parent();
    const bool active = current.m_activeSelf && !current.m_destroyed &&
                        (parent == nullptr || parent->Object().m_activeInHierarchy);
    if (active == current.m_activeInHierarchy) return;  // nothing below changes either
    current.m_activeInHierarchy = active;
    changed.push_back(&current);
    for (Node* child : current.GetNode().Children()) self(self, child->Object());
  };
  visit(visit, object);
  for (SceneObject* current : changed) {
    for (std::size_t i = 0; i < current->m_components.size(); ++i) {
      Component& component = *current->m_components[i];
      if (component.IsAlive()) RefreshComponent(component);
    }
  }
}

void Scene::Destroy(SceneObject& object) {
  if (object.m_destroyed) return;
  DestroyedTree tree;
  tree.root = &object;
  CollectSubtree(object, tree.objects);
  for (SceneObject* current : tree.objects) {
    current->m_destroyed = true;
    current->m_node.m_destroyed = true;
    current->m_activeInHierarchy = false;
  }
  m_liveObjects -= static_cast<int>(tree.objects.size());
  // OnDisable while Refs still resolve, so handlers can unsubscribe from their peers.
  for (SceneObject* current : tree.objects) {
    for (std::size_t i = 0; i < current->m_components.size(); ++i) RefreshComponent(*current->m_components[i]);
  }
  for (SceneObject* current : tree.objects) {
    current->m_life->alive = false;
    for (const auto& component : current->m_components) component->MarkDestroyed();
  }
  m_destroyed.push_back(std::move(tree));
}

void Scene::Destroy(SceneObject& object, float seconds) {
  if (object.m_destroyed) return;
  SceneObject* target = &object;
  m_delayed.Schedule(target, object.Life(), "Destroy", seconds, [this, target] { Destroy(*target); });
}

// [SECTION] frame

std::optional<double> Scene::NextTimer() const {
  std::optional<double> next = m_delayed.NextDue();
  if (const std::optional<double> routine = m_routines.NextDeadline(); routine && (!next || *routine < *next)) next = routine;
  if (next) *next -= m_clock.Elapsed();
  return next;
}

void Scene::Step(double deltaTime) {
  if (m_inStep) throw std::logic_error("Scene::Step was called from inside a frame.");
  FlagScope inStep(m_inStep);
  m_clock.MakeCurrent();
  m_clock.Advance(deltaTime);
  RunStarts();
  if (m_pointerDispatcher) m_pointerDispatcher(*this);
  RunUpdates();
  m_routines.ResumeDue();
  m_delayed.RunDue();
  RunLateUpdates();
  FreeDestroyed();
  if (m_drawer) m_drawer(*this);
}

void Scene::RunStarts() {
  // By index: a Start may add components, which then start in this same pass.
  for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
    Component* component = m_pendingStart[i];
    if (!component->IsAlive() || component->m_started) continue;
    if (component->m_live) {
      component->m_started = true;
      component->Start();
    } else {
      m_pendingStartNext.push_back(component);
    }
  }
  m_pendingStart.swap(m_pendingStartNext);
  m_pendingStartNext.clear();
}

void Scene::RunUpdates() {
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    Component* component = m_components[i];
    if (component->m_live && component->m_started) component->Update();
  }
}

void Scene::RunLateUpdates() {
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    Component* component = m_components[i];
    if (component->m_live && component->m_started) component->LateUpdate();
  }
}

void Scene::FreeDestroyed() {
  if (m_destroyed.empty()) return;
  // OnDestroy may destroy more: the list grows while it is walked.
  for (std::size_t t = 0; t < m_destroyed.size(); ++t) {
    for (std::size_t o = 0; o < m_destroyed[t].objects.size(); ++o) {
      SceneObject* current = m_destroyed[t].objects[o];
      for (std::size_t i = 0; i < current->m_components.size(); ++i) {
        Component& component = *current->m_components[i];
        if (component.m_awoken) component.OnDestroy();
      }
    }
  }
  std::vector<DestroyedTree> trees;
  trees.swap(m_destroyed);
  m_routines.CutDestroyedSteps();  // before any memory goes

  auto freed = [](const Component* component) { return component->m_object->m_destroyed; };
  std::erase_if(m_components, freed);
  std::erase_if(m_pendingStart, freed);
  std::erase_if(m_deferredAwake, freed);
  for (const DestroyedTree& tree : trees) {
    Node& node = tree.root->GetNode();
    // a root whose parent went too is dropped with that parent's list
    if (node.Parent() == nullptr || !node.Parent()->IsDestroyed()) node.Unlink();
  }
  std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& object) { return object->m_destroyed; });
}

}  // namespace vials
