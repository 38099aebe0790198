set(test_libraries util)
