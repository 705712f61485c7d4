// The table of programs and the Debian packages that hold them (TAV.PKG,
// beside the program and its TAV.DAT): lines "PROGRAM package", ";" starts
// a remark. It names what to install when a program is missing.
#pragma once

#include <string_view>

#include "text/counted_string.h"

namespace tav {

inline constexpr std::string_view kProgramPackagesFile = "TAV.PKG";

// The package of program (its name compared without regard to case) in the
// table text; empty when the table does not name it or names no valid
// Debian package name (a text shown as a command to type).
Text PackageInTable(std::string_view table, std::string_view program);

// The same from the table file in directory (ends with the separator).
Text PackageForProgram(const Text& directory, const Text& program);

}  // namespace tav
