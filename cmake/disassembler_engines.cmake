# The two disassembler engines the plug-in carries, "olly.dll" and
# "BeaEngine.dll": stand-ins of our own backed by Capstone (32-bit x86). On
# Linux they are modules of the simulated platform, linked with Debian's
# libcapstone; on Windows PE32 DLLs with Capstone built from Debian's source
# package (unpacked by scripts/setup) and linked in statically, so that they
# import only system DLLs.
set(ENGINE_DIR ${CMAKE_SOURCE_DIR}/platform/testbed/engines)
if(WIN32)
  set(CAPSTONE_DIR ${CMAKE_SOURCE_DIR}/build/third_party/capstone)
  if(NOT EXISTS ${CAPSTONE_DIR}/cs.c)
    message(FATAL_ERROR "Capstone sources missing in ${CAPSTONE_DIR}: run scripts/setup")
  endif()
  add_library(capstone_x86 STATIC
    ${CAPSTONE_DIR}/cs.c ${CAPSTONE_DIR}/MCInst.c ${CAPSTONE_DIR}/MCInstrDesc.c ${CAPSTONE_DIR}/MCRegisterInfo.c
    ${CAPSTONE_DIR}/SStream.c ${CAPSTONE_DIR}/utils.c
    ${CAPSTONE_DIR}/arch/X86/X86Disassembler.c ${CAPSTONE_DIR}/arch/X86/X86DisassemblerDecoder.c
    ${CAPSTONE_DIR}/arch/X86/X86IntelInstPrinter.c ${CAPSTONE_DIR}/arch/X86/X86ATTInstPrinter.c
    ${CAPSTONE_DIR}/arch/X86/X86Mapping.c ${CAPSTONE_DIR}/arch/X86/X86Module.c)
  target_include_directories(capstone_x86 PUBLIC ${CAPSTONE_DIR}/include PRIVATE ${CAPSTONE_DIR})
  target_compile_definitions(capstone_x86 PUBLIC CAPSTONE_HAS_X86 CAPSTONE_USE_SYS_DYN_MEM)
  target_compile_options(capstone_x86 PRIVATE -w)
  target_link_libraries(capstone_x86 PRIVATE trv_shipped)
  set(CAPSTONE_LIBRARY capstone_x86)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(CAPSTONE REQUIRED IMPORTED_TARGET capstone)
  set(CAPSTONE_LIBRARY PkgConfig::CAPSTONE)
endif()

foreach(engine olly BeaEngine)
  string(TOLOWER ${engine} source_name)
  string(REPLACE "beaengine" "bea" source_name ${source_name})
  if(WIN32)
    add_library(${engine} SHARED ${ENGINE_DIR}/${source_name}_engine.cpp ${ENGINE_DIR}/capstone_text.cpp
      ${ENGINE_DIR}/${engine}.def)
    target_link_libraries(${engine} PRIVATE trv_shipped)
  else()
    add_library(${engine} MODULE ${ENGINE_DIR}/${source_name}_engine.cpp ${ENGINE_DIR}/capstone_text.cpp)
    target_compile_options(${engine} PRIVATE -fvisibility=hidden)
    # Only the types of the simulated windows.h: the engines call no system function.
    target_include_directories(${engine} PRIVATE platform/sim/include)
  endif()
  target_include_directories(${engine} PRIVATE platform/api)
  target_link_libraries(${engine} PRIVATE trv_warnings ${CAPSTONE_LIBRARY})
  set_target_properties(${engine} PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME ${engine}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/engines RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/engines)
endforeach()
