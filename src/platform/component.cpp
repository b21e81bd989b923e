/*
 * Marks the shared life token dead on destruction, even if MarkDestroyed was never called.
 */
#include "platform/component.h"

namespace vials {

Component::~Component() { m_life->alive = false; }

}  // namespace vials
