# The scripts are run from the source tree, as a sysop runs them.
set(test_definitions VELDRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
