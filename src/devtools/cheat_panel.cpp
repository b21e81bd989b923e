/*
 * Turns the text typed into the panel into a level jump or a cheat. Start hashes the cheat keys,
 * connects the buttons and the activation event, then hides the panel; OnDestroy undoes the
 * connections. OnValidateClick tries the text as a level number first and looks through the cheats
 * only if that fails.
 */
#include "devtools/cheat_panel.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/event_trace.h"

namespace vials {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::int32_t> CheatPanel::IsLevelCheat(std::string_view text) {
  text = Trimmed(text);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  // from_chars takes no sign of its own but a minus, so the sign is read here: "+5", "-5", not "--5"
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  // 64 bits wide so that "-2147483648" is accepted: its magnitude, 2147483648, does not fit a
  // 32-bit integer. The same digits without the minus fail the range test below, and digits too
  // long for 64 bits come back as an error.
  std::int64_t magnitude = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, magnitude);
  // Stopping before the end means trailing characters, so "12a" is no number.
  if (error != std::errc() || ptr != end) return std::nullopt;
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

void CheatPanel::Start() {
  // Until this runs each stored hash is 0, and OnValidateClick would pass over cheats whose real
  // hash differs.
  if (_cheatDb) _cheatDb->Init();
  if (Button* close = _close.Get()) close->Clicked.Subscribe<&CheatPanel::Hide>(this);
  if (Button* validate = _validate.Get()) validate->Clicked.Subscribe<&CheatPanel::OnValidateClick>(this);
  EventBus<ActivateCheatPanelEvent>::Subscribe<&CheatPanel::OnActivateRequest>(this);
  // Lets OnDestroy skip the bus when Start never ran.
  m_subscribed = true;
  Hide();
}

void CheatPanel::OnDestroy() {
  if (Button* close = _close.Get()) close->Clicked.Clear();
  if (Button* validate = _validate.Get()) validate->Clicked.Clear();
  if (m_subscribed) EventBus<ActivateCheatPanelEvent>::Unsubscribe<&CheatPanel::OnActivateRequest>(this);
  m_subscribed = false;
}

void CheatPanel::Hide() {
  if (SceneObject* root = _root.Get()) root->SetActive(false);
}

void CheatPanel::OnActivateRequest(ActivateCheatPanelEvent&) {
  if (SceneObject* root = _root.Get()) root->SetActive(true);
}

void CheatPanel::OnValidateClick() {
  const InputField* input = _input.Get();
  if (input == nullptr || input->GetText().empty()) return;
  const std::string text = input->GetText();

  // Numbers win over cheats, so a cheat whose key is "12" cannot be reached from here. The clamp
  // turns 0 into 1 and 700 into 599.
  if (const std::optional<std::int32_t> level = IsLevelCheat(text)) {
    // Levels are numbered from 1: the flow stores what it is sent, so nothing below goes out.
    SelectLevelEvent selected(std::clamp(*level, MIN_LEVEL, MAX_LEVEL));
    RaiseTraced(selected);
    Hide();
    return;
  }

  if (!_cheatDb) return;
  const std::int32_t hash = CheatHash(text);
  for (const auto& cheat : _cheatDb->Cheats()) {
    // Different texts can share a hash, so the key comparison decides. The text is not trimmed
    // here, unlike for levels: " win" does not run "win".
    if (cheat->Hash() == hash && cheat->Key() == text) {
      cheat->Use();
      Hide();
      // Stops at the first match, so a later cheat with the same key does not run as well.
      return;
    }
  }
}

}  // namespace vials
