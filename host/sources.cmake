# The host library's sources: built as lumora_host here and as the Windows test host's SDK
# library (windows/CMakeLists.txt).
set(lumora_host_sources trace.cpp host_state.cpp sim_host.cpp xplm_host.cpp gl_state.cpp
    simulator_datarefs.cpp)
list(TRANSFORM lumora_host_sources PREPEND ${PROJECT_SOURCE_DIR}/host/)
