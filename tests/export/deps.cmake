# The download screens run on the browser's list screen: its fixture is shared.
target_sources(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/browser/browser_fixture.cpp)
