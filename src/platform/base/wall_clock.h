#pragma once
// The wall clock: the local date and time, for names that say when something was made (a
// promotional screenshot). Tests and seeded scripts install a source of their own, so what they
// write does not depend on the day they run.

#include <functional>

namespace vials {

struct LocalDateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class WallClock {
 public:
  using Source = std::function<LocalDateTime()>;

  // The local time now, from the installed source or the system's clock and time zone.
  static LocalDateTime Now();
  // An empty source restores the system's clock.
  static void SetSource(Source source);
};

}  // namespace vials
