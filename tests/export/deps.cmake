# The download screens run on the browser's list screen: its fixture is shared.
set(test_extra_sources ${CMAKE_SOURCE_DIR}/tests/browser/browser_fixture.cpp)
