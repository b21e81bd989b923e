#pragma once
// The language a session plays in: --locale CODE when given (a code of the locale tables in
// assets/locales), else the system's language for the window and English for scripts, so that
// scripts read the same words on every machine.

namespace vials {

struct Options;

// Loads the locale tables and selects the language; an unknown --locale is a UsageError naming
// the codes there are.
void InstallLocale(const Options& options, bool followSystem);

}  // namespace vials
