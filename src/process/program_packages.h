// The table of programs and the Debian packages that hold them (TAV.PKG,
// beside the program and its TAV.DAT): lines "PROGRAM package", ";" starts
// a remark. It names what to install when a program is missing. On
// Windows the rest of a line says where to get the program.
#pragma once

#include <string_view>

#include <string>

#include "platform/host.h"
#include "text/counted_string.h"

namespace tav {

inline constexpr std::string_view kProgramPackagesFile = "TAV.PKG";

// The package of program (its name compared without regard to case) in the
// table text; empty when the table does not name it or names no valid
// Debian package name (a text shown as a command to type).
Text PackageInTable(std::string_view table, std::string_view program);

// The rest of program's line in the table text, blanks around it taken
// off: on Windows, where to get the program (a download page). Empty when
// the table does not name it.
Text WhereToGetInTable(std::string_view table, std::string_view program);

// From the table file in directory (ends with the separator): the package
// where the host's table names packages (PackageInTable), else where to get
// the program (WhereToGetInTable).
Text PackageForProgram(const Text& directory, const Text& program);

// The advice after a missing program's name: kMissingProgramAdvice and
// what the table says.
inline std::string MissingProgramAdvice(const Text& package) {
  return std::string(kMissingProgramAdvice) + std::string(package.View());
}

}  // namespace tav
