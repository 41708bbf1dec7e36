# The fuzz targets' bodies as a library of ordinary functions, shared by the libFuzzer
# programs (fuzz/CMakeLists.txt) and the test that replays the kept inputs with the normal
# compiler (tests/fuzz/CMakeLists.txt).
add_library(quillon_fuzz_targets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ChoppedStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncodingTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportTargets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FuzzCells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FuzzTargets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadTargets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScratchFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsTarget.cpp
)
target_include_directories(quillon_fuzz_targets PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quillon_fuzz_targets PUBLIC quillon_ui)
set_target_properties(quillon_fuzz_targets PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
