# The Windows test bed: the toolkit stand-in as XCGUI.dll and the simulated
# IDE as tarvolin-sim.exe, built for real Win32 and run under Wine with the
# shipped Tarvolin.fne. It lands in build/windows/testbed, apart from the IDE
# folder a user installs.
set(TESTBED_DIR ${CMAKE_BINARY_DIR}/testbed)
# pugixml from Debian's source package, unpacked by scripts/setup.
set(PUGIXML_DIR ${CMAKE_SOURCE_DIR}/build/third_party/pugixml/src)
if(NOT EXISTS ${PUGIXML_DIR}/pugixml.cpp)
  message(FATAL_ERROR "pugixml sources missing in ${PUGIXML_DIR}: run scripts/setup")
endif()

# The test bed's modules share one C++ run-time library, as they share objects.
add_library(testbed_options INTERFACE)
target_link_libraries(testbed_options INTERFACE trv_warnings)
target_include_directories(testbed_options INTERFACE platform/api platform/testbed ${PUGIXML_DIR})

file(GLOB TOOLKIT_SOURCES CONFIGURE_DEPENDS platform/testbed/toolkit/*.cpp)
add_library(XCGUI SHARED ${TOOLKIT_SOURCES} ${PUGIXML_DIR}/pugixml.cpp platform/testbed/windows/text_and_files.cpp)
target_link_libraries(XCGUI PRIVATE testbed_options shlwapi)
target_compile_definitions(XCGUI PRIVATE TRV_BUILDING_TOOLKIT)
# Undecorated names, as the plug-in looks them up; the decorated ones for the IDE.
target_link_options(XCGUI PRIVATE -Wl,--add-stdcall-alias)
set_target_properties(XCGUI PROPERTIES PREFIX "" OUTPUT_NAME XCGUI
  RUNTIME_OUTPUT_DIRECTORY ${TESTBED_DIR} ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbed-lib)

# The web engine stand-in as node.dll, beside the IDE, where the plug-in
# finds it by name.
add_library(node SHARED platform/testbed/web_engine/web_engine.cpp platform/testbed/windows/text_and_files.cpp)
target_link_libraries(node PRIVATE testbed_options shlwapi)
target_compile_definitions(node PRIVATE TRV_BUILDING_WEB_ENGINE)
set_target_properties(node PROPERTIES PREFIX "" OUTPUT_NAME node
  RUNTIME_OUTPUT_DIRECTORY ${TESTBED_DIR} ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbed-lib)

# The simulated IDE: its windows and behaviours, the scenario player and the
# snapshot, with the Windows means of observing the IDE process.
file(GLOB IDE_SOURCES CONFIGURE_DEPENDS platform/testbed/ide/*.cpp)
file(GLOB WINDOWS_TESTBED_SOURCES CONFIGURE_DEPENDS platform/testbed/windows/*.cpp)
add_executable(tarvolin-sim ${IDE_SOURCES} apps/tarvolin-sim/main.cpp apps/tarvolin-sim/scenario.cpp
  ${DEMO_SCENARIO_SOURCE} ${WINDOWS_TESTBED_SOURCES} platform/testbed/windows/testbed.rc)
target_link_libraries(tarvolin-sim PRIVATE testbed_options trv_options XCGUI node shlwapi ole32 oleaut32 oleacc uuid)
target_include_directories(tarvolin-sim PRIVATE platform/testbed/ide src)
set_target_properties(tarvolin-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TESTBED_DIR})

# The C++ run-time DLLs the test bed's modules share.
foreach(runtime libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE runtime_path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(COPY ${runtime_path} DESTINATION ${TESTBED_DIR})
endforeach()

# The programs that stand in for Notepad, the debugged program (with a
# library it loads and frees) and the BlackMoon plug-in, in standins\.
set(STANDIN_DIR ${TESTBED_DIR}/standins)
add_executable(trv-notepad WIN32 platform/testbed/windows/standins/notepad.cpp)
# A program without a console, as the IDE's compiled programs are.
add_executable(trv-program WIN32 platform/testbed/windows/standins/debugged_program.cpp)
target_link_libraries(trv-program PRIVATE ntdll)
target_include_directories(trv-program PRIVATE platform/testbed)
# Another IDE with the plug-in, in a process of its own (second_ide.h).
add_executable(trv-second-ide WIN32 platform/testbed/windows/standins/second_ide.cpp)
target_include_directories(trv-second-ide PRIVATE platform/testbed)
add_library(trv-library SHARED platform/testbed/windows/standins/library.c)
add_library(BlackMoon SHARED platform/testbed/windows/standins/blackmoon.c)
foreach(library trv-library BlackMoon)
  target_link_options(${library} PRIVATE -nostdlib -Wl,--entry,_DllEntry@12)
endforeach()
target_link_libraries(BlackMoon PRIVATE kernel32)
set_target_properties(BlackMoon PROPERTIES SUFFIX ".fne")
foreach(standin trv-notepad trv-program trv-second-ide trv-library BlackMoon)
  target_link_libraries(${standin} PRIVATE trv_warnings)
  target_link_options(${standin} PRIVATE -static -static-libgcc -static-libstdc++)
  set_target_properties(${standin} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${STANDIN_DIR})
endforeach()
add_dependencies(tarvolin-sim trv-notepad trv-program trv-second-ide trv-library BlackMoon)

# The plug-in's platform-neutral tests (the hook engine's code for real entry
# sequences) and the toolkit stand-in's exports, with GoogleTest built from the
# sources Debian ships, run under Wine.
set(GTEST_SOURCE /usr/src/googletest/googletest)
add_library(wine_gtest STATIC ${GTEST_SOURCE}/src/gtest-all.cc ${GTEST_SOURCE}/src/gtest_main.cc)
target_include_directories(wine_gtest PUBLIC ${GTEST_SOURCE}/include PRIVATE ${GTEST_SOURCE})

add_executable(tarvolin-tests tests/host/instruction_length_test.cpp tests/host/hook_engine_code_test.cpp
  tests/host/hook_engine_system_test.cpp
  tests/testbed/toolkit_exports_test.cpp src/host/hook_engine.cpp src/host/instruction_length.cpp
  tests/testbed/disassembly_engines_test.cpp src/debug/disassembly_commands.cpp src/debug/readable_memory.cpp
  src/debug/trace_log.cpp src/host/carried_files.cpp ${CARRIED_SOURCE}
  tests/web/callback_adapter_test.cpp src/web/callback_adapter.cpp platform/testbed/ide/busy_callers.cpp)
target_include_directories(tarvolin-tests PRIVATE src tests/host platform/api platform/testbed/ide)
target_link_libraries(tarvolin-tests PRIVATE wine_gtest trv_options)
target_link_options(tarvolin-tests PRIVATE -static -static-libgcc -static-libstdc++)
set_target_properties(tarvolin-tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TESTBED_DIR})

# The benchmarks that weigh the plug-in's mirroring against the real Win32
# controls it mirrors, and the hook engine's on real code and real threads,
# with Google Benchmark built from the sources Debian
# ships (unpacked by scripts/setup). Run under Wine by scripts/wine-bench.
set(BENCHMARK_DIR ${CMAKE_SOURCE_DIR}/build/third_party/benchmark)
if(NOT EXISTS ${BENCHMARK_DIR}/src/benchmark.cc)
  message(FATAL_ERROR "Google Benchmark sources missing in ${BENCHMARK_DIR}: run scripts/setup")
endif()
file(GLOB BENCHMARK_SOURCES ${BENCHMARK_DIR}/src/*.cc)
add_library(wine_benchmark STATIC ${BENCHMARK_SOURCES})
target_compile_definitions(wine_benchmark PUBLIC BENCHMARK_STATIC_DEFINE PRIVATE HAVE_STD_REGEX)
target_include_directories(wine_benchmark PUBLIC ${BENCHMARK_DIR}/include)
target_link_libraries(wine_benchmark PUBLIC shlwapi)
add_executable(tarvolin-bench bench/project_tree_bench.cpp bench/hook_engine_bench.cpp src/host/hook_engine.cpp
  src/host/instruction_length.cpp ${IDE_SOURCES} ${WINDOWS_TESTBED_SOURCES} platform/testbed/windows/testbed.rc)
target_link_libraries(tarvolin-bench PRIVATE testbed_options trv_options XCGUI node wine_benchmark ole32 oleaut32 oleacc uuid)
target_include_directories(tarvolin-bench PRIVATE platform/testbed/ide src)
target_compile_definitions(tarvolin-bench PRIVATE TRV_IDE_DIR="${CMAKE_BINARY_DIR}/ide")
set_target_properties(tarvolin-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TESTBED_DIR})
add_dependencies(tarvolin-bench tarvolin-sim)
