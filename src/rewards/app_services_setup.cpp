/*
 * Awake starts the dependency check; its handler then stores the application instance under
 * m_appMutex, the lock App takes to read it.
 */
#include "rewards/app_services_setup.h"

#include <string>

#include "platform/base/log.h"

namespace vials {

// Waits here as well as in OnDestroy, so deletion without that call still lets the handler finish.
AppServicesSetup::~AppServicesSetup() { m_check.Wait(); }

const AppServicesApp* AppServicesSetup::App() const {
  const std::lock_guard lock(m_appMutex);
  return m_app;
}

void AppServicesSetup::Awake() {
  m_check = AnalyticsServices::Current().AppServices().CheckAndFixDependenciesAsync(
      [this](DependencyStatus status) { OnDependenciesChecked(status); });
}

void AppServicesSetup::OnDestroy() { m_check.Wait(); }

void AppServicesSetup::OnDependenciesChecked(DependencyStatus status) {
  // After a failed check m_app stays null, and App keeps returning null.
  if (status != DependencyStatus::Available) {
    Log::Error(std::string("Could not resolve all app services dependencies: ") + DependencyStatusName(status));
    return;
  }
  const std::lock_guard lock(m_appMutex);
  m_app = &AppServicesPlatform::DefaultInstance();
}

}  // namespace vials
