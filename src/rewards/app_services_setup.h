#pragma once
// AppServicesSetup: when created, asks the app-services platform to check and, where it can, fix
// its dependencies. The check finishes on a worker thread; its handler only logs the one error
// line of the game's own, or keeps the platform's default application instance. The component
// waits for the check when it is destroyed, so the handler never outlives it.

#include <mutex>

#include "platform/services/analytics_services.h"
#include "platform/scene/component.h"

namespace vials {

class AppServicesSetup : public Component {
 public:
  ~AppServicesSetup() override;

  // The default application instance once the check found everything available; none before
  // that or otherwise. Safe to call while the check runs.
  const AppServicesApp* App() const;

  // Blocks until the check and its handler have finished (at once when none is running).
  void WaitForDependencyCheck() { m_check.Wait(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // On the check's worker thread.
  void OnDependenciesChecked(DependencyStatus status);

  mutable std::mutex m_appMutex;
  const AppServicesApp* m_app = nullptr;  // guarded by m_appMutex
  // Last, so that it is destroyed (and the worker joined) before the fields the handler writes.
  DependencyCheck m_check;
};

}  // namespace vials
