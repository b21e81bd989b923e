/*
 * Raises a SkipLevelEvent when the wired button is tapped; whoever listens for that event decides
 * what skipping a level means.
 */
#include "flow/skip_level.h"

#include "core/event_trace.h"

namespace vials {

void SkipLevel::Start() {
  if (vials::Button* button = _button.Get()) button->Clicked.Subscribe<&SkipLevel::SkipPressed>(this);
}

void SkipLevel::OnDestroy() {
  if (vials::Button* button = _button.Get()) button->Clicked.Clear();
}

void SkipLevel::SkipPressed() {
  SkipLevelEvent skip;
  RaiseTraced(skip);
}

}  // namespace vials
