#pragma once
// The analytics services of the platform. Each kind is a local sink: what it receives is appended
// as JSON lines to its own file in the analytics folder; nothing goes over the network. Without
// a folder (scripts and tests) nothing is written and EventLogger's trace is the only record.
//
//   platform.jsonl     the platform's own analytics: custom events with their parameters
//   product.jsonl      product analytics: the same events in a session, session start and end
//   progression.jsonl  game progression: Start / Complete of a named progression
//   attribution.jsonl  install attribution: each start and the conversion data it reported
//   appservices.jsonl  the app-services platform: the result of each dependency check
//
// Service keys are taken to initialise a service and then dropped: no service keeps, writes or
// logs one. Main thread only, except what the app-services dependency check says of itself.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/analytics.h"
#include "platform/services/analytics_journal.h"
#include "platform/base/ref.h"

namespace vials {

// $XDG_DATA_HOME/vials/analytics, else ~/.local/share/vials/analytics; empty without a data
// folder.
std::filesystem::path DefaultAnalyticsFolder();

// [SECTION] the platform's own analytics

class PlatformAnalytics {
 public:
  explicit PlatformAnalytics(std::shared_ptr<AnalyticsJournal> journal) : m_journal(std::move(journal)) {}

  // {"name", "params"}
  void CustomEvent(const std::string& name, const nlohmann::json& parameters);

 private:
  std::shared_ptr<AnalyticsJournal> m_journal;
};

// [SECTION] product analytics

// Events logged before Initialize wait (the newest MAX_PENDING of them) and are written after the
// session start, each with the time it was logged; if the service is never initialised (inside
// the editor) they are never written.
class ProductAnalytics {
 public:
  static constexpr std::size_t MAX_PENDING = 256;

  explicit ProductAnalytics(std::shared_ptr<AnalyticsJournal> journal) : m_journal(std::move(journal)) {}
  ~ProductAnalytics();  // ends the session
  ProductAnalytics(const ProductAnalytics&) = delete;
  ProductAnalytics& operator=(const ProductAnalytics&) = delete;

  // The service's own info lines ("product analytics: ...") in the platform log; off at first.
  void SetLogging(bool enabled) { m_logging = enabled; }
  bool Logging() const { return m_logging; }
  // Automatic "session_start" and "session_end" events; off at first.
  void SetTrackSessionEvents(bool enabled) { m_trackSessionEvents = enabled; }
  bool TrackSessionEvents() const { return m_trackSessionEvents; }

  // Opens the session. An empty key leaves the service uninitialised (said in its log when
  // logging is on); a second call does nothing.
  void Initialize(const std::string& apiKey);
  bool IsInitialized() const { return m_initialized; }

  // {"session", "event", "properties"}
  void LogEvent(const std::string& name, const nlohmann::json& properties);
  // Closes the session (with "session_end" when tracked); idempotent, also on destruction.
  void EndSession();

 private:
  void Write(nlohmann::json line);
  void Say(const std::string& message) const;

  std::shared_ptr<AnalyticsJournal> m_journal;
  bool m_logging = false;
  bool m_trackSessionEvents = false;
  bool m_initialized = false;
  bool m_sessionOpen = false;
  std::int64_t m_sessionId = -1;    // the session's start time in milliseconds
  std::vector<nlohmann::json> m_pending;  // logged before Initialize, oldest first
};

// [SECTION] game progression

// Progressions sent before Initialize wait, as product events do.
class ProgressionAnalytics {
 public:
  explicit ProgressionAnalytics(std::shared_ptr<AnalyticsJournal> journal) : m_journal(std::move(journal)) {}

  void Initialize();
  bool IsInitialized() const { return m_initialized; }

  // {"status": "Start" | "Complete", "progression"}
  void AddProgressionEvent(ProgressionStatus status, const std::string& progression);

 private:
  std::shared_ptr<AnalyticsJournal> m_journal;
  bool m_initialized = false;
  std::vector<nlohmann::json> m_pending;
};

// [SECTION] install attribution

// Receives what the attribution service learns about this install; each text is JSON (the data)
// or a plain message (the errors).
class ConversionDataListener {
 public:
  virtual ~ConversionDataListener() = default;
  virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void OnConversionDataFail(const std::string& error) = 0;
  virtual void OnAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

// With no network there is no campaign to match, so every install is organic. Nothing here opens
// the game from a link, so OnAppOpenAttribution is never called.
class AttributionService {
 public:
  explicit AttributionService(std::shared_ptr<AnalyticsJournal> journal) : m_journal(std::move(journal)) {}

  // Debug mode adds the service's own "debug" lines to its log; off at first.
  void SetIsDebug(bool debug) { m_debug = debug; }
  bool IsDebug() const { return m_debug; }

  // Keeps only whether a key and an id were given. The listener is held as a Ref: once its
  // component is destroyed it hears nothing.
  void Initialize(const std::string& devKey, const std::string& appId, Ref<ConversionDataListener> listener);
  bool IsInitialized() const { return m_initialized; }

  // Records {"op": "start", "debug"} and answers the listener at once: conversion data
  // {"install_status": "Organic", "is_first_launch"} (first: no start recorded before), or
  // OnConversionDataFail when the key or the id is missing. Before Initialize: refused with a
  // warning. Later calls do nothing.
  void Start();
  bool IsStarted() const { return m_started; }

  // The service's own log: an info line "attribution: <tag>: <text>" in the platform log.
  void LogMessage(const std::string& tag, const std::string& text) const;

 private:
  std::shared_ptr<AnalyticsJournal> m_journal;
  bool m_debug = false;
  bool m_initialized = false;
  bool m_credentials = false;  // a key and an id were given (their values are not kept)
  bool m_started = false;
  Ref<ConversionDataListener> m_listener;
};

// [SECTION] the app-services platform

enum class DependencyStatus {
  Available,
  UnavailableMissing,     // something it needs is absent and could not be made
  UnavailablePermission,  // present but not usable by this user
  UnavailableOther,
};

// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

// The platform's application instance.
class AppServicesApp {
 public:
  explicit AppServicesApp(std::string name) : m_name(std::move(name)) {}
  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
};

// A dependency check in flight. Wait blocks until the check and its handler have finished (the
// worker is joined); it is idempotent and also runs on destruction and before a move-assignment
// replaces a check, so no worker outlives its handle. Waited on from its own handler, it lets the
// thread finish on its own instead of joining itself.
class DependencyCheck {
 public:
  DependencyCheck() = default;
  explicit DependencyCheck(std::thread worker) : m_worker(std::move(worker)) {}
  DependencyCheck(DependencyCheck&&) noexcept = default;
  DependencyCheck& operator=(DependencyCheck&& other) noexcept;
  ~DependencyCheck() { Wait(); }

  void Wait();
  bool Pending() const { return m_worker.joinable(); }

 private:
  std::thread m_worker;
};

class AppServicesPlatform {
 public:
  explicit AppServicesPlatform(std::shared_ptr<AnalyticsJournal> journal) : m_journal(std::move(journal)) {}

  // Its one dependency is a writable folder for its files (none is needed without files). On a
  // worker thread: makes the folder where it can, records {"op": "dependencies", "status"} and
  // calls `done` with the status, still on that thread. The check holds what it needs, so it may
  // outlive this object; `done` must stay callable until the returned check is waited on. An
  // exception from `done` is logged. A null `done` is an argument error.
  DependencyCheck CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

  // The default application instance: one object for the whole run, safe to read from any thread.
  static const AppServicesApp& DefaultInstance();

 private:
  std::shared_ptr<AnalyticsJournal> m_journal;
};

// [SECTION] the set of services

class AnalyticsServices {
 public:
  static constexpr const char* PLATFORM_FILE = "platform.jsonl";
  static constexpr const char* PRODUCT_FILE = "product.jsonl";
  static constexpr const char* PROGRESSION_FILE = "progression.jsonl";
  static constexpr const char* ATTRIBUTION_FILE = "attribution.jsonl";
  static constexpr const char* APP_SERVICES_FILE = "appservices.jsonl";

  // Files under `folder`; an empty folder writes none. The first failure to write any of them is
  // logged, once for the whole set.
  explicit AnalyticsServices(std::filesystem::path folder = {});
  AnalyticsServices(const AnalyticsServices&) = delete;
  AnalyticsServices& operator=(const AnalyticsServices&) = delete;

  const std::filesystem::path& Folder() const { return m_folder; }

  PlatformAnalytics& Platform() { return m_platform; }
  ProductAnalytics& Product() { return m_product; }
  ProgressionAnalytics& Progression() { return m_progression; }
  AttributionService& Attribution() { return m_attribution; }
  AppServicesPlatform& AppServices() { return m_appServices; }

  // Puts `services` in place for the set-up components and routes EventLogger's deliveries to
  // them (platform and product events, progressions); none clears both. Returns the services it
  // replaces. The services live while installed or held.
  static std::shared_ptr<AnalyticsServices> Install(std::shared_ptr<AnalyticsServices> services);
  // The installed services, or a set that writes nothing when none is installed.
  static AnalyticsServices& Current();

 private:
  std::filesystem::path m_folder;
  AnalyticsJournal::ReportFlag m_failureReported;
  PlatformAnalytics m_platform;
  ProductAnalytics m_product;
  ProgressionAnalytics m_progression;
  AttributionService m_attribution;
  AppServicesPlatform m_appServices;
};

}  // namespace vials
