# 32-bit ARM Linux, hard-float: the module's real target. The sysroot holds
# Debian's armhf PyPy and C++ runtime (tools/armhf-sysroot.sh makes it).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

if(NOT TARVO_ARMHF_SYSROOT)
  set(TARVO_ARMHF_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../.cache/armhf-sysroot")
endif()
get_filename_component(TARVO_ARMHF_SYSROOT "${TARVO_ARMHF_SYSROOT}" ABSOLUTE)
set(TARVO_ARMHF_SYSROOT "${TARVO_ARMHF_SYSROOT}" CACHE PATH "armhf sysroot with PyPy")

set(CMAKE_C_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard")
set(CMAKE_CXX_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -L "${TARVO_ARMHF_SYSROOT}")
set(TARVO_PYPY "${TARVO_ARMHF_SYSROOT}/usr/bin/pypy3" CACHE FILEPATH "PyPy the module is built for")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
