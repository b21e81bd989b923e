// One frame of a scene of 2,000 objects (200 groups of a parent and nine children, each with a
// component that updates every frame) while 200 routines run: 100 move a node a step each frame,
// 50 wait in 0.1 s steps, 50 run a child step that moves a node. Target: under 0.2 ms a frame.
//
//   build/bench_engine_frame --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "platform/scene/scene.h"

namespace vials {
namespace {

class Spinner : public Component {
 public:
  float angle = 0.0F;

 protected:
  void Update() override { angle += 90.0F * Time::DeltaTime(); }
};

Routine MoveForever(Node* node) {
  const Vector3 a(0, 0, 0);
  const Vector3 b(5, 3, 0);
  Vector3 target = b;
  for (;;) {
    node->SetLocalPosition(Vector3::MoveTowards(node->LocalPosition(), target, 2.0F * Time::DeltaTime()));
    if (node->LocalPosition() == target) target = target == a ? b : a;
    co_await NextFrame{};
  }
}

Routine TickEvery(float seconds, int* ticks) {
  for (;;) {
    co_await Seconds{seconds};
    ++*ticks;
  }
}

Routine MoveAsAStep(Node* node) {
  for (;;) {
    Routine step = MoveForever(node);
    co_await step;
  }
}

void BM_EngineFrame(benchmark::State& state) {
  Scene scene;
  std::vector<Spinner*> spinners;
  for (int group = 0; group < 200; ++group) {
    SceneObject& parent = scene.CreateObject("group");
    spinners.push_back(parent.AddComponent<Spinner>());
    for (int child = 0; child < 9; ++child) {
      spinners.push_back(scene.CreateObject("item", &parent.GetNode()).AddComponent<Spinner>());
    }
  }
  int ticks = 0;
  for (int i = 0; i < 200; ++i) {
    Spinner* owner = spinners[static_cast<std::size_t>(i) * 10];
    Node* moved = &spinners[static_cast<std::size_t>(i) * 10 + 1]->GetNode();
    if (i % 4 < 2) {
      owner->StartRoutine(MoveForever(moved));
    } else if (i % 4 == 2) {
      owner->StartRoutine(TickEvery(0.1F, &ticks));
    } else {
      owner->StartRoutine(MoveAsAStep(moved));
    }
  }
  for (int i = 0; i < 10; ++i) scene.Step(1.0 / 60);  // starts and first resumptions done

  for (auto _ : state) scene.Step(1.0 / 60);

  state.counters["objects"] = scene.ObjectCount();
  state.counters["routines"] = scene.Routines().RunningCount();
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vials

BENCHMARK_MAIN();
