#pragma once
// Test helpers: a component that writes each hook it receives into a shared log, with optional
// actions to run inside the hooks.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace vials::testing {

struct CallLog {
  std::vector<std::string> lines;
  bool withFrame = false;  // prefix each line with the frame number

  void Add(const std::string& line) { lines.push_back(withFrame ? std::to_string(Time::FrameCount()) + ":" + line : line); }
  std::string Joined() const {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : " ") + line;
    return all;
  }
  void Clear() { lines.clear(); }
};

class Recorder : public Component {
 public:
  using Action = std::function<void(Recorder&)>;

  Recorder(CallLog& log, std::string label) : m_log(log), m_label(std::move(label)) {}

  Action onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
  int updates = 0;
  int starts = 0;

  const std::string& Label() const { return m_label; }
  void Note(const std::string& what) { m_log.Add(m_label + "." + what); }

 protected:
  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void Start() override {
    ++starts;
    Hook("Start", onStart);
  }
  void Update() override {
    ++updates;
    Hook("Update", onUpdate);
  }
  void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
  void OnDisable() override { Hook("OnDisable", onDisable); }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }

 private:
  void Hook(const char* name, const Action& action) {
    m_log.Add(m_label + "." + name);
    if (action) action(*this);
  }

  CallLog& m_log;
  std::string m_label;
};

// An object named `name` with one Recorder labelled the same.
inline Recorder* MakeRecorder(Scene& scene, CallLog& log, const std::string& name, Node* parent = nullptr) {
  return scene.CreateObject(name, parent).AddComponent<Recorder>(log, name);
}

}  // namespace vials::testing
