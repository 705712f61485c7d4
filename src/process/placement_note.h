// What tavplace tells the run that started it, through a file the run
// names in the environment: the level that counts, how many files were put
// in place, and which program of the chain placed them. A run reads the
// note of its script's last placement.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// The file to write the note to; tavplace writes none without it.
inline constexpr std::string_view kPlacementNoteVariable = "TAVPLACE_NOTE";
// "1" when a program that ends with level 0 has done its work whatever it
// placed: masks were given, or the action unpacks nothing (a test, a view).
// Otherwise a program that placed no file has failed, and the next one of
// the chain is tried.
inline constexpr std::string_view kPlacementMasksVariable = "TAVPLACE_MASKS";

struct PlacementNote {
  bool Noted = false;
  int Level = 0;               // of the program whose files were placed, else of the first one
  long long Placed = 0;        // files (not directories) put in place or kept
  bool ByFirst = true;         // the chain's first program placed them
  std::string Program;         // the program that placed them, else the first one
};

// One line; the program's path last, so that it may hold blanks.
std::string FormatPlacementNote(const PlacementNote& note);
// The note of the last whole line; Noted false when there is none.
PlacementNote ParsePlacementNote(std::string_view text);

}  // namespace tav
