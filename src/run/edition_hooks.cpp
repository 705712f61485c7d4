/*
 * Keeps the edition's hooks program-wide and sets the message prefixes by them.
 */
#include "run/edition_hooks.h"

namespace tav {
namespace {

EditionHooks& Installed() {
  static EditionHooks hooks;
  return hooks;
}

}  // namespace

void InstallEditionHooks(const EditionHooks& hooks) {
  Installed() = hooks;
  // Either branch assigns, so a later install can restore the prefixes.
  FailurePrefix = hooks.BareMessages ? std::string_view() : kFailurePrefix;
  SuccessPrefix = hooks.BareMessages ? std::string_view() : kSuccessPrefix;
}

const EditionHooks& InstalledEditionHooks() { return Installed(); }

}  // namespace tav
