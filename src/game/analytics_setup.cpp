#include "game/analytics_setup.h"

#include <memory>

#include "platform/services/analytics_services.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "rewards/app_services_setup.h"
#include "rewards/attribution_setup.h"
#include "rewards/init_progression_analytics.h"
#include "rewards/product_analytics_setup.h"

namespace vials {

namespace {

// Plays the platform's part: the services exist while the scene does, and the product session
// ends when it goes.
class AnalyticsServicesScope : public Component {
 public:
  explicit AnalyticsServicesScope(bool writeFiles) : m_writeFiles(writeFiles) {}

 protected:
  void Awake() override {
    std::filesystem::path folder;
    if (m_writeFiles) {
      folder = DefaultAnalyticsFolder();
      if (folder.empty()) Log::Warning("analytics: no data folder (neither XDG_DATA_HOME nor HOME is set); events go to the trace only");
    }
    m_previous = AnalyticsServices::Install(std::make_shared<AnalyticsServices>(folder));
    m_installed = true;
  }
  void OnDestroy() override {
    if (!m_installed) return;
    m_installed = false;
    AnalyticsServices::Install(std::move(m_previous));
  }

 private:
  bool m_writeFiles;
  bool m_installed = false;
  std::shared_ptr<AnalyticsServices> m_previous;
};

}  // namespace

void AddAnalyticsSetup(Scene& scene, bool writeFiles) {
  SceneObject& object = scene.CreateObject("Analytics");
  // The services first: the set-up components reach them from their first hook on.
  object.AddComponent<AnalyticsServicesScope>(writeFiles);
  object.AddComponent<InitProgressionAnalytics>();
  object.AddComponent<ProductAnalyticsSetup>();
  object.AddComponent<AttributionSetup>();
  object.AddComponent<AppServicesSetup>();
}

}  // namespace vials
