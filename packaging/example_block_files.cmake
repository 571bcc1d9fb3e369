# Writes the zip's block list files: the commented header of the files that korvane-run --init
# writes (every line before the first block), then the demo's block list file, all with CR LF.
#
#   cmake -DINIT_FOLDER=... -DDEMO_FOLDER=... -DOUT_FOLDER=... -P example_block_files.cmake
#
# INIT_FOLDER/Replacement holds what --init wrote, DEMO_FOLDER/Replacement the demo's files.
foreach(name ItemsToBeReplaced.txt Replacement.txt)
  file(READ ${INIT_FOLDER}/Replacement/${name} init)
  string(FIND "${init}" "UPDATE_BEGIN_" blockStart)
  if(blockStart LESS 0)
    message(FATAL_ERROR "${INIT_FOLDER}/Replacement/${name} holds no block")
  endif()
  string(SUBSTRING "${init}" 0 ${blockStart} header)
  file(READ ${DEMO_FOLDER}/Replacement/${name} demo)
  # file(READ) drops the CR of --init's CR LF; the demo's file has LF like every source file.
  string(REPLACE "\n" "\r\n" text "${header}${demo}")
  file(WRITE ${OUT_FOLDER}/${name} "${text}")
endforeach()
