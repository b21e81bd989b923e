/*
 * Turns analytics calls into JSON lines in one journal per service. Install points EventLogger's
 * sinks at a set of services, so a custom event reaches the platform service and then the product
 * one, while a progression reaches its own. Product and progression lines that arrive before
 * Initialize wait in memory with their own time, and Initialize flushes them in order. Attribution
 * must be initialised before Start. The dependency check runs on a worker thread that shares just
 * the journal with its service.
 */
#include "platform/services/analytics_services.h"

#include <unistd.h>

#include <exception>
#include <system_error>

#include "platform/base/data_folder.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"

namespace vials {

namespace {

// An empty folder must stay an empty path: joined with the file name it would become a relative
// path, and the journal would start writing in the working directory.
std::shared_ptr<AnalyticsJournal> JournalIn(const std::filesystem::path& folder, const char* file,
                                            const AnalyticsJournal::ReportFlag& failureReported) {
  return std::make_shared<AnalyticsJournal>(folder.empty() ? folder : folder / file, failureReported);
}

// Keeps the newest lines when the service is never initialised.
void Hold(std::vector<nlohmann::json>& pending, nlohmann::json line, std::size_t limit) {
  // At the limit the oldest line makes room: with 256 held, the 257th pushes out the first.
  // `limit` must be at least 1, since erasing from an empty vector is undefined.
  if (pending.size() >= limit) pending.erase(pending.begin());
  pending.push_back(std::move(line));
}

// The check proper, on the worker: make the folder if need be, then see that this user can write
// there.
DependencyStatus CheckFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return DependencyStatus::Available;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system) {
      return DependencyStatus::UnavailablePermission;
    }
    // Part of the path is absent, or something that is not a folder stands in its place.
    if (error == std::errc::not_a_directory || error == std::errc::no_such_file_or_directory ||
        error == std::errc::file_exists) {
      return DependencyStatus::UnavailableMissing;
    }
    return DependencyStatus::UnavailableOther;
  }
  // create_directories also succeeds for a folder that already exists, whatever its permissions.
  // Creating files in it takes both write and search permission, hence the two bits.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return DependencyStatus::UnavailablePermission;
  return DependencyStatus::Available;
}

std::shared_ptr<AnalyticsServices>& Installed() {
  static std::shared_ptr<AnalyticsServices> services;
  return services;
}

}  // namespace

std::filesystem::path DefaultAnalyticsFolder() {
  const std::filesystem::path folder = UserDataFolder();
  return folder.empty() ? folder : folder / "analytics";
}

// [SECTION] the platform's own analytics

void PlatformAnalytics::CustomEvent(const std::string& name, const nlohmann::json& parameters) {
  m_journal->Append({{"name", name}, {"params", parameters}});
}

// [SECTION] product analytics

ProductAnalytics::~ProductAnalytics() { EndSession(); }

// The flags and the session id are set before the first Write, which stamps that id on each line.
// Session tracking has to be switched on before this call for "session_start" to be recorded.
// After a refusal for an empty key the held events stay, so a later call with a key still writes
// them.
void ProductAnalytics::Initialize(const std::string& apiKey) {
  if (m_initialized) return;
  if (apiKey.empty()) {
    Say("no API key; the service stays off");
    return;
  }
  m_initialized = true;
  m_sessionOpen = true;
  m_sessionId = AnalyticsJournal::NowMilliseconds();
  Say(std::string("initialised (session events ") + (m_trackSessionEvents ? "on" : "off") + ")");
  if (m_trackSessionEvents) Write({{"event", "session_start"}});
  std::vector<nlohmann::json> pending = std::move(m_pending);
  m_pending.clear();
  for (nlohmann::json& line : pending) Write(std::move(line));
}

void ProductAnalytics::LogEvent(const std::string& name, const nlohmann::json& properties) {
  nlohmann::json line{{"event", name}, {"properties", properties}};
  if (!m_initialized) {
    // Stamped now, because the journal would otherwise give the line the time of the flush.
    line["time"] = AnalyticsJournal::NowMilliseconds();
    Hold(m_pending, std::move(line), MAX_PENDING);
    return;
  }
  Write(std::move(line));
}

// The open flag drops before the write, so the destructor's call after an explicit one adds no
// second "session_end". The service stays initialised, and events logged afterwards still carry
// the old session id.
void ProductAnalytics::EndSession() {
  if (!m_sessionOpen) return;
  m_sessionOpen = false;
  if (m_trackSessionEvents) Write({{"event", "session_end"}});
}

void ProductAnalytics::Write(nlohmann::json line) {
  // Held lines get their session id only here, as there was none when they were logged.
  line["session"] = m_sessionId;
  m_journal->Append(line);
}

void ProductAnalytics::Say(const std::string& message) const {
  if (m_logging) Log::Info("product analytics: " + message);
}

// [SECTION] game progression

void ProgressionAnalytics::Initialize() {
  if (m_initialized) return;
  m_initialized = true;
  std::vector<nlohmann::json> pending = std::move(m_pending);
  m_pending.clear();
  for (const nlohmann::json& line : pending) m_journal->Append(line);
}

void ProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
  nlohmann::json line{{"status", ProgressionStatusName(status)}, {"progression", progression}};
  if (!m_initialized) {
    line["time"] = AnalyticsJournal::NowMilliseconds();
    // Same limit as for product events, but counted in this service's own queue.
    Hold(m_pending, std::move(line), ProductAnalytics::MAX_PENDING);
    return;
  }
  m_journal->Append(line);
}

// [SECTION] install attribution

void AttributionService::Initialize(const std::string& devKey, const std::string& appId,
                                    Ref<ConversionDataListener> listener) {
  m_initialized = true;
  m_credentials = !devKey.empty() && !appId.empty();
  m_listener = listener;
}

void AttributionService::Start() {
  if (!m_initialized) {
    Log::Warning("attribution: started before it was initialised; nothing is reported");
    return;
  }
  if (m_started) return;
  // Set before the listener is called, so a listener that calls Start again returns at once. The
  // refusal above leaves it unset, and Start can still succeed after Initialize.
  m_started = true;
  // Has to be read before the append below, which itself puts a line in the file. With an empty
  // journal path HasLines is false, so each run then counts as a first launch.
  const bool firstLaunch = !m_journal->HasLines();
  m_journal->Append({{"op", "start"}, {"debug", m_debug}});
  if (m_debug) LogMessage("debug", std::string("started, ") + (firstLaunch ? "first launch" : "not the first launch"));

  ConversionDataListener* listener = m_listener.Get();
  if (!m_credentials) {
    m_journal->Append({{"op", "conversion"}, {"error", "missing developer key or app id"}});
    if (listener != nullptr) listener->OnConversionDataFail("missing developer key or app id");
    return;
  }
  const nlohmann::json data{{"install_status", "Organic"}, {"is_first_launch", firstLaunch}};
  m_journal->Append({{"op", "conversion"}, {"data", data}});
  if (listener != nullptr) listener->OnConversionDataSuccess(data.dump());
}

void AttributionService::LogMessage(const std::string& tag, const std::string& text) const {
  Log::Info("attribution: " + tag + ": " + text);
}

// [SECTION] the app-services platform

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "UnavailableOther";
}

// Waits for the check held now, because assigning over a joinable std::thread terminates the
// program. The move leaves `other` without a thread, so its destructor has nothing to wait for.
DependencyCheck& DependencyCheck::operator=(DependencyCheck&& other) noexcept {
  if (this != &other) {
    Wait();
    m_worker = std::move(other.m_worker);
  }
  return *this;
}

void DependencyCheck::Wait() {
  // A default-made, moved-from or already joined check has no thread, and joining it would throw.
  if (!m_worker.joinable()) return;
  // A handler that ends up destroying its own check cannot join itself; the thread ends anyway.
  if (m_worker.get_id() == std::this_thread::get_id()) {
    m_worker.detach();
    return;
  }
  m_worker.join();
}

DependencyCheck AppServicesPlatform::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  if (!done) throw ArgumentNullError("done");
  // Copies only: the worker never touches this object.
  auto work = [journal = m_journal, done = std::move(done)] {
    // An exception that leaves a thread's function ends the program, so whatever the check or
    // `done` throws is caught here.
    try {
      // The journal's parent is the analytics folder. A disabled journal has an empty path, whose
      // parent is empty too, and that counts as Available.
      const DependencyStatus status = CheckFolder(journal->Path().parent_path());
      journal->Append({{"op", "dependencies"}, {"status", DependencyStatusName(status)}});
      done(status);
    } catch (const std::exception& error) {
      Log::Error(std::string("app services: the dependency check failed: ") + error.what());
    } catch (...) {
      Log::Error("app services: the dependency check failed");
    }
  };
  try {
    // `work` is copied into the thread, not moved, so it is still whole for the fallback when no
    // thread can start.
    return DependencyCheck(std::thread(work));
  } catch (const std::system_error& error) {
    // No thread to be had: the check is short, so it runs here rather than not at all.
    Log::Warning(std::string("app services: no worker thread (") + error.what() + "); checking on this thread");
    // Here `done` runs on the caller's thread before this method returns, and the check handed
    // back is not pending.
    work();
    return {};
  }
}

const AppServicesApp& AppServicesPlatform::DefaultInstance() {
  // A function-local static is made once even when threads race to it.
  static const AppServicesApp app("[DEFAULT]");
  return app;
}

// [SECTION] the set of services

AnalyticsServices::AnalyticsServices(std::filesystem::path folder)
    : m_folder(std::move(folder)),
      m_failureReported(std::make_shared<std::atomic<bool>>(false)),
      m_platform(JournalIn(m_folder, PLATFORM_FILE, m_failureReported)),
      m_product(JournalIn(m_folder, PRODUCT_FILE, m_failureReported)),
      m_progression(JournalIn(m_folder, PROGRESSION_FILE, m_failureReported)),
      m_attribution(JournalIn(m_folder, ATTRIBUTION_FILE, m_failureReported)),
      m_appServices(JournalIn(m_folder, APP_SERVICES_FILE, m_failureReported)) {}

// Both sinks hold their own copy of the shared pointer, so the set stays alive for as long as
// EventLogger can call it.
std::shared_ptr<AnalyticsServices> AnalyticsServices::Install(std::shared_ptr<AnalyticsServices> services) {
  if (services) {
    EventLogger::SetSinks({
        .event =
            [services](const std::string& service, const std::string& name, const nlohmann::json& params) {
              // `service` is a std::string, so this compares the text and not the pointers; a name
              // that matches neither is dropped.
              if (service == EventLogger::PLATFORM_SERVICE) {
                services->Platform().CustomEvent(name, params);
              } else if (service == EventLogger::PRODUCT_SERVICE) {
                services->Product().LogEvent(name, params);
              }
            },
        .progression = [services](ProgressionStatus status,
                                  const std::string& name) { services->Progression().AddProgressionEvent(status, name); },
    });
  } else {
    EventLogger::SetSinks({});
  }
  // Moved from only now, after the sinks have taken their copies. The replaced set's product
  // session ends when its last holder lets go, unless it was closed before.
  return std::exchange(Installed(), std::move(services));
}

AnalyticsServices& AnalyticsServices::Current() {
  if (const auto& services = Installed()) return *services;
  // Made with an empty folder, so its journals are disabled. It is one object for the whole run:
  // settings made on it persist across calls.
  static AnalyticsServices writesNothing;
  return writesNothing;
}

}  // namespace vials
