# The folders of src/, by layer, written once: the top-level build adds them
# in this order and the layer checks read the same lists.
#   engine    the run's subsystems, the host layer at the bottom
#   tools     the programs that ship beside the editions (tavcmd, tavplace,
#             the helpers, the self-extractor stub)
#   editions  the programs on top, each adding to the engine
set(TAV_ENGINE_FOLDERS platform text run store compiler process identify batch driver)
set(TAV_TOOL_FOLDERS shell tools sfx)
set(TAV_EDITION_FOLDERS editions/tav editions/tavfast editions/tavwin)

# tav_folder_library(OUT folder): the library a folder builds (tav_driver,
# tav_editions_tav).
function(tav_folder_library out folder)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} tav_${name} PARENT_SCOPE)
endfunction()
