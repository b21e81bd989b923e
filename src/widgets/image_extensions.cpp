#include "widgets/image_extensions.h"

#include "platform/base/math.h"
#include "platform/scene/time.h"
#include "platform/ui/image.h"

namespace vials {

Routine ImageExtensions::FadeTo(Image& image, float aValue, float aTime) {
  const Color start = image.Color();
  float t = 0.0F;
  image.SetColor(start);
  co_await NextFrame{};
  while (true) {
    // A non-positive duration would divide into infinity or NaN; it means "done".
    t = aTime > 0.0F ? t + Time::DeltaTime() / aTime : 1.0F;
    if (t >= 1.0F) co_return;
    image.SetColor({start.r, start.g, start.b, math::Lerp(start.a, aValue, t)});
    co_await NextFrame{};
  }
}

}  // namespace vials
