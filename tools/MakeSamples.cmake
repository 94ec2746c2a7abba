# cmake -DHERSHEY2SHP=... -DCLI=... -DHERSHEY_DIR=... -DOUT_DIR=... -P MakeSamples.cmake
# Writes the sample fonts' .shp sources and compiles each into its .shx.
foreach(variable HERSHEY2SHP CLI HERSHEY_DIR OUT_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "MakeSamples.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(COMMAND ${HERSHEY2SHP} --samples ${HERSHEY_DIR} ${OUT_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "hershey2shp failed")
endif()
# The big fonts go in a folder of their own: the window refuses them, and
# the folder it opens should start with a font it shows.
file(MAKE_DIRECTORY ${OUT_DIR}/bigfont)
foreach(name hershey-bigfont hershey-extfont)
  file(RENAME ${OUT_DIR}/${name}.shp ${OUT_DIR}/bigfont/${name}.shp)
endforeach()
file(GLOB sources ${OUT_DIR}/*.shp ${OUT_DIR}/bigfont/*.shp)
foreach(source ${sources})
  string(REGEX REPLACE "\\.shp$" ".shx" compiled ${source})
  execute_process(COMMAND ${CLI} compile ${source} ${compiled} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "compiling ${source} failed")
  endif()
endforeach()
