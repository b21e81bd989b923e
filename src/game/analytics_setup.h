#pragma once
// The analytics part of a game scene: the services and the four set-up components.

namespace vials {

class Scene;

// Adds a root object "Analytics" to `scene` that installs the analytics services for as long as
// it lives and carries the four set-up components (InitProgressionAnalytics, ProductAnalyticsSetup,
// AttributionSetup, AppServicesSetup). With `writeFiles` each service appends to its file in the
// player's data folder (DefaultAnalyticsFolder); without, nothing is written and the trace is
// the only record (scripts and tests). Products and progressions sent before the set-up's first
// frame wait in their service, so the call may come before or after the rest of the scene is built.
void AddAnalyticsSetup(Scene& scene, bool writeFiles);

}  // namespace vials
