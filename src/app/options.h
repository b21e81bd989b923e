#pragma once
// The command line: `vials [COMMAND] [ARGS] [--OPTION VALUE]...`. Each command takes the
// positional arguments and options it understands; an option it does not know is an error.

#include <string>
#include <vector>

#include "game/session_options.h"

namespace vials {

// Throws UsageError with a one-line message.
Options ParseOptions(const std::vector<std::string>& args);

// Parses a whole 32-bit integer; throws UsageError naming `what`.
int ParseInt(const std::string& text, const std::string& what);

// The assets folder to use: --assets, else $VIALS_ASSETS, else the first that holds assets of
// ../share/vials beside the executable (an install) and the source tree the build came from.
// Throws UsageError naming the places searched when there is none.
std::string AssetsDir(const Options& options);
// One line for --help: the folder in use and why, or where none was found.
std::string AssetsReport();

int RunPlay(const Options& options);
int RunScript(const Options& options);
int RunGenerate(const Options& options);
int RunParams(const Options& options);
int RunSolve(const Options& options);
// The browser build's atlases of every picture (vials atlas DIR).
int RunAtlas(const Options& options);

}  // namespace vials
