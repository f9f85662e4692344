# Asks the PyPy the module is built for (natively, or under the emulator) for
# its headers, extension suffix and platform site-packages.
if(NOT TARVO_PYPY)
  find_program(TARVO_PYPY pypy3 REQUIRED)
endif()

set(TARVO_PYPY_COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} "${TARVO_PYPY}")
execute_process(
  COMMAND ${TARVO_PYPY_COMMAND} -c
    "import sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX')); print(sysconfig.get_paths()['include']); print(sysconfig.get_paths()['platlib'])"
  OUTPUT_VARIABLE _tarvo_pypy_out
  RESULT_VARIABLE _tarvo_pypy_rc
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _tarvo_pypy_rc EQUAL 0)
  message(FATAL_ERROR "cannot run ${TARVO_PYPY_COMMAND}")
endif()
string(REPLACE "\n" ";" _tarvo_pypy_out "${_tarvo_pypy_out}")
list(GET _tarvo_pypy_out 0 TARVO_PYPY_EXT_SUFFIX)
list(GET _tarvo_pypy_out 1 TARVO_PYPY_INCLUDE)
list(GET _tarvo_pypy_out 2 TARVO_PYPY_PLATLIB)

if(CMAKE_CROSSCOMPILING)
  # The emulated interpreter reports paths below the sysroot already; its
  # headers must be the target's, never the host's (pointer sizes differ).
  set(TARVO_PYPY_INCLUDE "${TARVO_ARMHF_SYSROOT}/usr/include/pypy3.9")
endif()
if(NOT EXISTS "${TARVO_PYPY_INCLUDE}/Python.h")
  message(FATAL_ERROR "no Python.h in ${TARVO_PYPY_INCLUDE} (install pypy3-dev)")
endif()
message(STATUS "PyPy: ${TARVO_PYPY} suffix ${TARVO_PYPY_EXT_SUFFIX} headers ${TARVO_PYPY_INCLUDE}")
