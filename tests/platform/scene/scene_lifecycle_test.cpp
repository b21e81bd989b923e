// The frame order and the component lifecycle: creation, activation, destruction, templates.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/headless/frame_runner.h"
#include "platform/base/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/recorder.h"

namespace vials {
namespace {

using testing::CallLog;
using testing::MakeRecorder;
using testing::Recorder;

// Holds a bare pointer, so it should be started on the recorder itself: the routine then stops
// when that component is destroyed.
Routine NoteEachFrame(Recorder* recorder) {
  for (;;) {
    co_await NextFrame{};
    recorder->Note("routine");
  }
}

TEST(SceneFrame, RunsStartInputUpdateRoutinesDelayedLateUpdateFreeingAndDrawingInThatOrder) {
  CallLog log;  // before the scene: its teardown still writes here
  Scene scene;
  Recorder* a = MakeRecorder(scene, log, "A");
  Recorder* b = MakeRecorder(scene, log, "B");
  EXPECT_EQ(log.Joined(), "A.Awake A.OnEnable B.Awake B.OnEnable") << "creation wakes and enables at once";
  log.Clear();

  // The routine runs to its first wait here, before any frame, so its first note falls in the
  // first step.
  a->StartRoutine(NoteEachFrame(a));
  // Even with a delay of 0 the call does not run here but in the next frame, after the routines.
  // It runs once, so the second step shows no "delayed".
  a->Invoke("call", 0.0F, [a] { a->Note("delayed"); });
  // B is destroyed before its turn: its Update and LateUpdate never come, OnDisable is written at
  // once inside A.Update, and OnDestroy waits until after LateUpdate but before drawing.
  a->onUpdate = [b](Recorder&) { b->Object().Destroy(); };
  scene.SetPointerDispatcher([&log](Scene&) { log.Add("input"); });
  scene.SetDrawer([&log](Scene&) { log.Add("draw"); });

  scene.Step(1.0 / 60);
  EXPECT_EQ(log.Joined(),
            "A.Start B.Start input A.Update B.OnDisable A.routine A.delayed A.LateUpdate B.OnDestroy draw");
  log.Clear();
  // B was freed at the end of the first step, and this action would use its pointer again.
  a->onUpdate = nullptr;
  scene.Step(1.0 / 60);
  EXPECT_EQ(log.Joined(), "input A.Update A.routine A.LateUpdate draw");
}

// Start comes once, before the first Update, whenever the component appears.
struct StartCase {
  const char* name;
  int expectedStartFrame;
  std::function<void(Scene&, CallLog&, Recorder& host)> create;  // makes a Recorder labelled "late"
};

Routine CreateAfterOneFrame(Scene* scene, CallLog* log) {
  // The new component appears while the routines of frame 1 run. The Updates of that frame are
  // over, so its Start falls in frame 2.
  co_await NextFrame{};
  MakeRecorder(*scene, *log, "late");
}

TEST(SceneFrame, StartRunsOnceBeforeTheFirstUpdateWheneverTheComponentAppears) {
  // What decides is whether the frame's Start phase is over. A component made during another's
  // Start still joins that phase, frame 1; one made in Update or by a routine waits for the next,
  // frame 2; one activated in LateUpdate of frame 3 starts in frame 4.
  const StartCase cases[] = {
      {"made before the first frame", 1, [](Scene& s, CallLog& l, Recorder&) { MakeRecorder(s, l, "late"); }},
      {"made during another's Update in frame 1", 2,
       [](Scene& s, CallLog& l, Recorder& host) {
         host.onUpdate = [&s, &l](Recorder&) {
           // The host updates every frame, so without the check each frame would make another
           // "late".
           if (Time::FrameCount() == 1) MakeRecorder(s, l, "late");
         };
       }},
      {"made during another's Start", 1,
       [](Scene& s, CallLog& l, Recorder& host) { host.onStart = [&s, &l](Recorder&) { MakeRecorder(s, l, "late"); }; }},
      {"made by a routine in frame 1", 2,
       [](Scene& s, CallLog& l, Recorder& host) { host.StartRoutine(CreateAfterOneFrame(&s, &l)); }},
      {"on an inactive object activated in frame 3", 4,
       [](Scene& s, CallLog& l, Recorder& host) {
         SceneObject& hidden = s.CreateObject("hidden");
         // Deactivated before the component is added, so the component does not wake until the
         // activation in frame 3.
         hidden.SetActive(false);
         hidden.AddComponent<Recorder>(l, "late");
         host.onLateUpdate = [&hidden](Recorder&) {
           if (Time::FrameCount() == 3) hidden.SetActive(true);
         };
       }},
  };
  for (const StartCase& c : cases) {
    CallLog log;
    Scene scene;
    log.withFrame = true;
    Recorder* host = MakeRecorder(scene, log, "host");
    c.create(scene, log, *host);
    FrameRunner(scene).RunFrames(6);

    std::vector<std::string> late;
    for (const std::string& line : log.lines) {
      // The dot matters: "late.LateUpdate" does not contain "late.Update", so each frame counts
      // once.
      if (line.find("late.Start") != std::string::npos || line.find("late.Update") != std::string::npos) late.push_back(line);
    }
    ASSERT_FALSE(late.empty()) << c.name;
    EXPECT_EQ(late.front(), std::to_string(c.expectedStartFrame) + ":late.Start") << c.name;
    // One Start plus an Update in every frame from the start to frame 6. For a start in frame 4
    // that is 1 + 3 = 4 lines, for frame 1 it is 1 + 6 = 7.
    EXPECT_EQ(late.size(), static_cast<std::size_t>(1 + 6 - c.expectedStartFrame + 1)) << c.name << ": one Start, then Updates";
    EXPECT_EQ(late[1], std::to_string(c.expectedStartFrame) + ":late.Update") << c.name;
  }
}

TEST(SceneFrame, UpdatesRunInCreationOrderAcrossObjects) {
  CallLog log;
  Scene scene;
  SceneObject& first = scene.CreateObject("first");
  SceneObject& second = scene.CreateObject("second");
  first.AddComponent<Recorder>(log, "1");
  second.AddComponent<Recorder>(log, "2");
  // The first object gets its second component after the other object's, so an order by object
  // would give 1, 3, 2 and fail.
  first.AddComponent<Recorder>(log, "3");
  log.Clear();
  scene.Step(0.1);
  EXPECT_EQ(log.Joined(), "1.Start 2.Start 3.Start 1.Update 2.Update 3.Update 1.LateUpdate 2.LateUpdate 3.LateUpdate");
}

TEST(SceneDestroy, AHandlerThatDestroysItsOwnObjectFinishesSafelyAndTheRestOfTheFrameGoesOn) {
  CallLog log;
  Scene scene;
  SceneObject& dialog = scene.CreateObject("dialog");
  Recorder* button = dialog.AddComponent<Recorder>(log, "button");
  dialog.AddComponent<Recorder>(log, "sibling");
  MakeRecorder(scene, log, "dialog/child", &dialog.GetNode());
  MakeRecorder(scene, log, "other");
  // Gets the Start lines out of the way, so the step under test shows only its own.
  scene.Step(0.1);
  log.Clear();

  button->onUpdate = [](Recorder& self) {
    self.Object().Destroy();
    self.Note("still here");  // the component lives until the end of the frame
    EXPECT_FALSE(self.IsAlive());
  };
  scene.Step(0.1);
  // Destroy disables the whole subtree at once, the object's own components before the child's.
  // The sibling and the child lose their Update in this frame, while "other" still gets its own.
  EXPECT_EQ(log.Joined(),
            "button.Update button.OnDisable sibling.OnDisable dialog/child.OnDisable button.still here other.Update "
            "other.LateUpdate button.OnDestroy sibling.OnDestroy dialog/child.OnDestroy");
  EXPECT_EQ(scene.ObjectCount(), 1);
}

TEST(SceneDestroy, EveryRefReadsNoneOnceDestroyReturnsButPeersStillResolveInOnDisable) {
  CallLog log;
  Scene scene;
  Recorder* parent = MakeRecorder(scene, log, "parent");
  Recorder* child = MakeRecorder(scene, log, "child", &parent->GetNode());
  Ref<Recorder> toChild(child);
  Ref<SceneObject> toObject(&child->Object());
  Ref<Node> toNode(&child->GetNode());
  bool peerSeenInOnDisable = false;
  // Runs inside Destroy, when the parent is disabled but the references to the child must still
  // resolve. The result is kept in a flag because it can only be seen at that moment.
  parent->onDisable = [&](Recorder&) { peerSeenInOnDisable = toChild != nullptr; };

  parent->Object().Destroy();
  EXPECT_TRUE(peerSeenInOnDisable);
  EXPECT_EQ(toChild.Get(), nullptr);
  EXPECT_FALSE(toObject);
  EXPECT_FALSE(toNode);
  // The bare pointer may still be used: the memory is freed at the end of the next step. After
  // that step only the Refs are read.
  EXPECT_TRUE(child->Object().IsDestroyed());
  EXPECT_FALSE(child->Object().ActiveInHierarchy());
  EXPECT_EQ(scene.Roots().Count(), 0);
  EXPECT_EQ(scene.Find("parent"), nullptr);
  scene.Step(0.1);
  EXPECT_EQ(toChild.Get(), nullptr) << "still none after the memory is freed";
  EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST(SceneDestroy, ADelayedDestroyHappensInTheFirstFrameAtOrAfterTheDelay) {
  CallLog log;
  Scene scene;
  log.withFrame = true;
  Recorder* doomed = MakeRecorder(scene, log, "doomed");
  // At 0.1 s a frame, frames 1 and 2 reach 0.1 and 0.2 s, short of 0.25 s, and frame 3 at 0.3 s is
  // the first past it.
  doomed->Object().Destroy(0.25F);
  FrameRunner runner(scene, 0.1);
  runner.RunFrames(2);
  EXPECT_TRUE(doomed->IsAlive());
  runner.RunFrames(1);
  // Checked through the log, since the doomed component is freed by now and its pointer must not
  // be used.
  EXPECT_EQ(log.lines.back(), "3:doomed.OnDestroy");
  EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST(SceneDestroy, DestroyingFromOnDestroyAndTwiceIsHarmless) {
  CallLog log;
  Scene scene;
  Recorder* first = MakeRecorder(scene, log, "first");
  Recorder* second = MakeRecorder(scene, log, "second");
  // Runs while the frame frees its objects, so the freeing must also take in what is destroyed
  // meanwhile. The call on self finds the object already destroyed and adds no hook.
  first->onDestroy = [second](Recorder& self) {
    second->Object().Destroy();
    self.Object().Destroy();
  };
  first->Object().Destroy();
  first->Object().Destroy();
  scene.Step(0.1);
  EXPECT_EQ(scene.ObjectCount(), 0);
  // Two Destroy calls give one first.OnDisable. The second object still lives through the frame
  // and is then disabled and destroyed within the same freeing, right after first.OnDestroy.
  EXPECT_EQ(log.Joined(), "first.Awake first.OnEnable second.Awake second.OnEnable first.OnDisable second.Start "
                          "second.Update second.LateUpdate first.OnDestroy second.OnDisable second.OnDestroy");
}

TEST(SceneActivation, DeactivatingAnObjectDisablesItsSubtreeAndReactivatingRestoresIt) {
  CallLog log;
  Scene scene;
  Recorder* root = MakeRecorder(scene, log, "root");
  Recorder* child = MakeRecorder(scene, log, "child", &root->GetNode());
  Recorder* hidden = MakeRecorder(scene, log, "hidden", &child->GetNode());
  // Already woken and enabled when it was made, but deactivated before any frame, so its Start is
  // still to come.
  hidden->Object().SetActive(false);
  scene.Step(0.1);
  log.Clear();

  root->Object().SetActive(false);
  EXPECT_EQ(log.Joined(), "root.OnDisable child.OnDisable");
  // Deactivating the root leaves the child's own flag alone and changes only the state derived
  // from its ancestors. That flag is what lets reactivation restore the child and leave "hidden"
  // off.
  EXPECT_TRUE(child->Object().ActiveSelf());
  EXPECT_FALSE(child->Object().ActiveInHierarchy());
  scene.Step(0.1);
  EXPECT_EQ(log.Joined(), "root.OnDisable child.OnDisable") << "no updates while inactive";

  log.Clear();
  root->Object().SetActive(true);
  EXPECT_EQ(log.Joined(), "root.OnEnable child.OnEnable") << "a child inactive itself stays so";
  log.Clear();
  hidden->Object().SetActive(true);
  // Only "hidden" gets a Start here; root and child had theirs in the first step, and reactivating
  // does not repeat it.
  scene.Step(0.1);
  EXPECT_EQ(log.Joined(), "hidden.OnEnable hidden.Start root.Update child.Update hidden.Update root.LateUpdate "
                          "child.LateUpdate hidden.LateUpdate");
}

TEST(SceneActivation, AComponentOnAnInactiveObjectWakesAtItsFirstActivation) {
  CallLog log;
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  parent.SetActive(false);
  SceneObject& object = scene.CreateObject("object", &parent.GetNode());
  Recorder* recorder = object.AddComponent<Recorder>(log, "r");
  EXPECT_EQ(log.Joined(), "");
  object.GetNode().SetParent(nullptr);  // out from under the inactive parent
  EXPECT_EQ(log.Joined(), "r.Awake r.OnEnable");
  // Switching the component itself calls OnDisable and OnEnable at once. Awake is not repeated.
  recorder->SetEnabled(false);
  recorder->SetEnabled(true);
  EXPECT_EQ(log.Joined(), "r.Awake r.OnEnable r.OnDisable r.OnEnable");
}

TEST(SceneActivation, ADisabledComponentSkipsStartAndUpdatesUntilEnabled) {
  CallLog log;
  Scene scene;
  Recorder* recorder = MakeRecorder(scene, log, "r");
  recorder->SetEnabled(false);
  // No Start is used up while the component is disabled; it is put off until the first frame after
  // enabling.
  FrameRunner(scene).RunFrames(2);
  EXPECT_EQ(recorder->starts, 0);
  recorder->SetEnabled(true);
  // A new runner on the same scene goes on with frames 3 and 4, so Start and the first Update fall
  // in frame 3 and updates ends at 2.
  FrameRunner(scene).RunFrames(2);
  EXPECT_EQ(recorder->starts, 1);
  EXPECT_EQ(recorder->updates, 2);
}

TEST(SceneObjects, IdsAreUniqueAmongLiveObjectsAndComponentsAreFoundInChildren) {
  CallLog log;
  Scene scene;
  std::set<int> ids;
  SceneObject& root = scene.CreateObject("root");
  for (int i = 0; i < 10; ++i) ids.insert(scene.CreateObject("o", &root.GetNode()).Id());
  ids.insert(root.Id());
  // The set drops duplicates, so 10 children and the root give 11 only if no two ids are the same.
  EXPECT_EQ(ids.size(), 11U);

  SceneObject& deep = scene.CreateObject("deep", &root.GetNode().Child(3));
  Recorder* found = deep.AddComponent<Recorder>(log, "deep");
  EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), found);
  EXPECT_EQ(found->GetComponent<Recorder>(), found);
  // Only the parent of "deep" is switched off. The search must go by the state in the hierarchy,
  // since the object's own flag is still on.
  root.GetNode().Child(3).Object().SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr) << "inactive ones are skipped";
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), found) << "unless asked";
  deep.Destroy();
  // A destroyed object is not found even when inactive ones are asked for, and this holds before
  // any frame has freed it.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), nullptr);
}

// A template of a "dialog" whose root component holds a reference to a button inside.
class Dialog : public Component {
 public:
  Ref<Recorder> button;
  bool buttonWiredInAwake = false;

 protected:
  // Records whether the reference was set at the moment of waking, which cannot be told
  // afterwards.
  void Awake() override { buttonWiredInAwake = button != nullptr; }
};

Template<Dialog> DialogTemplate(CallLog& log) {
  // Captures the log by reference, so the log must outlive both the template and the components it
  // makes.
  return [&log](Scene& scene) {
    SceneObject& root = scene.CreateObject("Dialog");
    root.GetNode().SetLocalPosition({1, 2, 0});
    Dialog* dialog = root.AddComponent<Dialog>();
    SceneObject& button = scene.CreateObject("Button", &root.GetNode());
    // Set after the dialog was added to its object. Elsewhere a component wakes within
    // AddComponent, so the Awake check holds only because Instantiate puts waking off until the
    // template has returned.
    dialog->button = button.AddComponent<Recorder>(log, "button");
    return dialog;
  };
}

TEST(SceneTemplates, InstantiateBuildsAFreshWiredTreeUnderAParentKeepingItsLocalPlacement) {
  CallLog log;
  Scene scene;
  Node& canvas = scene.CreateObject("Canvas").GetNode();
  canvas.SetLocalPosition({10, 0, 0});
  const Template<Dialog> dialogTemplate = DialogTemplate(log);

  Dialog* first = scene.Instantiate(dialogTemplate, &canvas);
  Dialog* second = scene.Instantiate(dialogTemplate, &canvas);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->buttonWiredInAwake) << "Awake runs after the template wired its references";
  EXPECT_EQ(first->GetNode().Parent(), &canvas);
  // The canvas at (10, 0, 0) plus the template's local (1, 2, 0) gives (11, 2, 0). If the world
  // placement were kept instead, it would stay at (1, 2, 0).
  EXPECT_TRUE(first->GetNode().WorldPosition() == Vector3(11, 2, 0));
  // Both dialogs have this path; the search returns the one made first.
  EXPECT_EQ(scene.Find("Canvas/Dialog/Button"), &first->button->Object());
  EXPECT_EQ(log.Joined(), "button.Awake button.OnEnable button.Awake button.OnEnable");
}

TEST(SceneTemplates, InstantiateAtAPositionAndRotationMakesAWorldRoot) {
  CallLog log;
  Scene scene;
  Dialog* dialog = scene.Instantiate(DialogTemplate(log), Vector3(-2.5F, -5, 0), Quaternion::Euler(0, 0, 90));
  EXPECT_EQ(dialog->GetNode().Parent(), nullptr);
  // The given position replaces the template's own (1, 2, 0) and is not added to it.
  EXPECT_TRUE(dialog->GetNode().WorldPosition() == Vector3(-2.5F, -5, 0));
  EXPECT_TRUE(dialog->GetNode().WorldRotation() == Quaternion::Euler(0, 0, 90));
  // An empty template has nothing to call and is refused with an exception.
  EXPECT_THROW(scene.Instantiate(Template<Dialog>{}, nullptr), ArgumentNullError);
}

TEST(SceneTime, EachSceneHasItsOwnClockAndTheRunnerStepsFixedFrames) {
  {
    // The inner block ends this scene before the next is made, so the Time values read below come
    // from the new one, including the target frame rate changed here.
    Scene scene;
    FrameRunner runner(scene);
    EXPECT_EQ(runner.RunSeconds(1.0), 60);
    EXPECT_EQ(Time::FrameCount(), 60);
    // Sixty additions of 1/60 need not give exactly 1, hence the tolerance.
    EXPECT_NEAR(Time::Elapsed(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0F / 60);
    Time::SetTargetFrameRate(30);
  }
  Scene fresh;
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::Elapsed(), 0.0);
  EXPECT_EQ(Time::TargetFrameRate(), -1);
  EXPECT_EQ(Time::ScreenRefreshRate(), 60);
  FrameRunner runner(fresh, 0.1);
  EXPECT_EQ(runner.RunSeconds(2.0), 20);
  EXPECT_EQ(runner.RunSeconds(0.05), 1) << "whole frames until at least the time has passed";
  EXPECT_THROW(runner.SetFrameTime(0.0), ArgumentOutOfRangeError);
}

TEST(SceneFrame, StepInsideAFrameIsRefused) {
  CallLog log;
  Scene scene;
  Recorder* recorder = MakeRecorder(scene, log, "r");
  // The inner Step throws inside the hook, and the exception passes through the outer Step to the
  // test.
  recorder->onUpdate = [&scene](Recorder&) { scene.Step(0.1); };
  EXPECT_THROW(scene.Step(0.1), std::logic_error);
  // Without this the next step would throw again.
  recorder->onUpdate = nullptr;
  scene.Step(0.1);  // the scene is still usable
  // The frame that was cut short had already been counted, so the full one after it is number 2.
  EXPECT_EQ(Time::FrameCount(), 2);
}

}  // namespace
}  // namespace vials
