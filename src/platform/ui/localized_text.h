#pragma once
// LocalizedText: renders the selected locale's string for a key, with {0}-style arguments,
// into a text label. It renders each time it is enabled and whenever the selected locale
// changes while it is, so a caller refreshes it by disabling it, changing what its arguments
// read, and enabling it again.
//
// Arguments: a fixed list, then whatever the argument source appends (asked on every render,
// so a view can hand over its current state).

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/base/handler.h"
#include "platform/base/ref.h"
#include "platform/ui/text.h"

namespace vials {

class Localization;

class LocalizedText : public Component {
 public:
  using ArgumentSource = Handler<std::vector<std::string>&>;

  const std::string& Key() const { return m_key; }
  void SetKey(std::string key);
  const std::vector<std::string>& Arguments() const { return m_arguments; }
  void SetArguments(std::vector<std::string> arguments);
  void SetArgumentSource(const ArgumentSource& source);
  void ClearArgumentSource();

  // The label written to; none: the Text on this object.
  Text* Label() const;
  void SetLabel(Ref<Text> label);
  // The tables read; none: Localization::Current().
  void SetLocalization(Localization* localization);
  Localization& GetLocalization() const;

  // Renders the string into the label now.
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Follow();
  void Unfollow();

  std::string m_key;
  std::vector<std::string> m_arguments;
  std::optional<ArgumentSource> m_source;
  std::vector<std::string> m_resolved;  // reused between renders
  Ref<Text> m_label;
  Localization* m_localization = nullptr;
  Localization* m_subscribed = nullptr;  // the tables whose locale changes it follows
};

}  // namespace vials
