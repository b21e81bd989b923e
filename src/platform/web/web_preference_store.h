#pragma once
// The preference store of the browser: the page's localStorage, one entry per key under the
// prefix "vials/", holding "i:<integer>" or "s:<text>". localStorage writes synchronously, so
// a value is committed before Set returns. A damaged entry (another program's, or cut short)
// reads as missing and is reported once; it is never overwritten unless the game sets that
// key, and never deleted.

#include <set>
#include <string>

#include "platform/services/preferences.h"

namespace vials {

class WebPreferenceStore : public PreferenceStore {
 public:
  // How an entry's text reads: none for a damaged one.
  static std::optional<PreferenceValue> Decode(const std::string& text);
  static std::string Encode(const PreferenceValue& value);

 protected:
  std::optional<PreferenceValue> Read(const std::string& key) const override;
  void Write(const std::string& key, const PreferenceValue& value) override;
  void Erase(const std::string& key) override;
  std::vector<PreferenceEntry> ReadAll() const override;

 private:
  mutable std::set<std::string> m_reported;  // damaged keys already reported
};

}  // namespace vials
