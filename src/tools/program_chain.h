// The words of a placement: DIR [-k] [-i] [-f] [-q] [-o NAME] [-s EXT] PROGRAM [ARGUMENTS...]
// [--or PROGRAM [ARGUMENTS...]]... Each program of the chain is tried in
// turn, each in a fresh directory of its own, until one has done the work.
// With -o the programs write one file to standard output, stored as NAME
// (a plain name, never a path). With -s they do the same, an archive's
// content, named after the archive, their last argument
// (tools/single_file_name.h); EXT is the compressor's own extension.
#pragma once

#include <string>
#include <vector>

namespace tav {

struct ChainStep {
  std::string Program;  // a path, or a bare name looked for along PATH
  std::vector<std::string> Arguments;
};

struct PlacementWords {
  bool Valid = false;
  std::string Target;
  bool Keep = false;      // -k
  bool CaseFree = false;  // -i
  bool Flat = false;      // -f: directories left empty are not placed
  bool Quiet = false;     // -q: the programs' messages (and output, without -o or -s) go nowhere
  std::string OutputName;           // -o
  bool SingleFile = false;          // -s
  std::string SingleFileExtension;  // its EXT
  std::vector<ChainStep> Steps;
};

// The separator between the programs of a chain.
inline constexpr const char* kChainSeparator = "--or";

// "--or" parts the chain only where a bare program name follows it (no
// directory part, no option): an argument of "--or" that outside text put
// there (a password) is followed by the archive's path or an option, and
// stays an argument, so no word of an archive's name can become a program
// to run.
PlacementWords ParsePlacementWords(const std::vector<std::string>& words);

// True for a program word that is looked for along PATH.
bool IsBareProgramName(const std::string& word);

}  // namespace tav
