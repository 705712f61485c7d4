# The folders of src/, by layer, written once: the top-level build adds them
# in this order and the layer checks read the same lists.
#   engine    the run's subsystems, the text utilities at the bottom
#             and the host layer above them
#   tools     the programs that ship beside the editions (tavcmd, tavplace,
#             the helpers, the self-extractor stub)
#   editions  the programs on top, each adding to the engine
set(TAV_ENGINE_FOLDERS text platform run store compiler process identify batch driver)
set(TAV_TOOL_FOLDERS shell tools sfx)
set(TAV_EDITION_FOLDERS editions/tav editions/tavfast editions/tavwin)

# tav_folder_library(OUT folder): the library a folder builds (tav_driver,
# tav_editions_tav).
function(tav_folder_library out folder)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} tav_${name} PARENT_SCOPE)
endfunction()

# What the sources of each folder may include besides the folder's own
# headers; its tests may include testing/ as well. The folders name each
# other only downwards, so the graph of the libraries is a tree: text/ is a
# leaf, and no engine folder names an edition.
set(TAV_MAY_INCLUDE_text "")
set(TAV_MAY_INCLUDE_platform text)
set(TAV_MAY_INCLUDE_run text platform)
set(TAV_MAY_INCLUDE_store text platform run)
set(TAV_MAY_INCLUDE_compiler text platform run store)
set(TAV_MAY_INCLUDE_process text platform run)
set(TAV_MAY_INCLUDE_identify text platform run store)
set(TAV_MAY_INCLUDE_batch text platform run store process identify)
set(TAV_MAY_INCLUDE_driver text platform run store process identify batch)
set(TAV_MAY_INCLUDE_shell text platform tools)
set(TAV_MAY_INCLUDE_tools text platform process)
set(TAV_MAY_INCLUDE_sfx text platform)
set(TAV_MAY_INCLUDE_editions/tav text platform run store process identify batch driver compiler shell)
set(TAV_MAY_INCLUDE_editions/tavfast text platform run store process identify batch driver shell)
set(TAV_MAY_INCLUDE_editions/tavwin text platform run store process identify batch driver)
set(TAV_MAY_INCLUDE_testing text platform store batch)
