# Installs the build tree BUILD_DIR stripped into the scratch prefix PREFIX
# and checks that the program lands in PREFIX/bin, runs, and is smaller than
# the built PROGRAM (the debug information is gone).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}${err}")
endif()
set(installed ${PREFIX}/bin/trellan)
if(NOT EXISTS ${installed})
  message(FATAL_ERROR "cmake --install put no trellan into ${PREFIX}/bin:\n${out}")
endif()
execute_process(COMMAND ${installed} --version RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^trellan ")
  message(FATAL_ERROR "the installed trellan --version gave status ${status} and '${version}'")
endif()
file(SIZE ${installed} installed_size)
file(SIZE ${PROGRAM} built_size)
if(NOT installed_size LESS built_size)
  message(FATAL_ERROR "--strip left the program at ${installed_size} bytes (built: ${built_size})")
endif()
file(REMOVE_RECURSE ${PREFIX})
