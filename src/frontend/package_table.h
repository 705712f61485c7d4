// The table that names the Debian package of each configured program
// (TAV.PKG beside TAV.DAT): one program a line, "PROGRAM package", with ";"
// beginning a remark.
#pragma once

#include <string_view>

#include "text/counted_string.h"

namespace tav {

inline constexpr std::string_view kPackageTableName = "TAV.PKG";

// The package that table names for program (compared without regard to
// case); empty when it names none, or a text that is no Debian package
// name, since it is shown as part of a command to type.
Text PackageNamedIn(std::string_view table, std::string_view program);

// The same from the table files in directories (each ending with the
// separator): the first that names the program counts.
Text LookUpPackage(std::initializer_list<std::string_view> directories, std::string_view program);

}  // namespace tav
