// The user's own directories, as the host names them.
#pragma once

#include <string>

namespace tav {

// The user's configuration directory for TAV, ending with the separator:
// $XDG_CONFIG_HOME/tav/, else $HOME/.config/tav/ (an XDG_CONFIG_HOME that
// is not an absolute path is passed over, as the XDG rules say). Empty
// when neither names a directory. It need not exist.
std::string UserConfigurationDirectory();

// The environment variable that names the directory the configuration
// directory "tav" lies in: XDG_CONFIG_HOME on POSIX, APPDATA on Windows.
extern const char* const kUserConfigurationBase;

// Makes the user's configuration directory (mode 0700) and its missing
// parents; true when it exists afterwards.
bool MakeUserConfigurationDirectory();

// True when files can be created in the directory (path ends with the
// separator; empty is the current directory).
bool HostDirectoryWritable(const std::string& path);

}  // namespace tav
